#include "tools/report_program/report_program.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ostream>
#include <sstream>

#include "foundation/files/file_replacement.h"
#include "tools/report_program/report_documents.h"
#include "tools/report_program/report_script.h"

namespace report_program {

namespace {

const char* const kTag = QV7_REPORT_PROGRAM_NAME ": ";

// A script far beyond any report's (a full report of a large project is a few MB).
constexpr off_t kMaxScriptBytes = 256 * 1024 * 1024;

// Only a regular file is read, and at most kMaxScriptBytes of it: a pipe or a device would
// block or never end.
bool ReadWholeFile(const std::string& path, std::string& bytes, std::string& error) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) {
    error = std::strerror(errno);
    return false;
  }
  if (!S_ISREG(st.st_mode)) {
    error = S_ISDIR(st.st_mode) ? "it is a folder" : "it is not a regular file";
    return false;
  }
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    error = std::strerror(errno);
    return false;
  }
  bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  if (!ok) error = "it is not a regular file";
  if (ok && st.st_size > kMaxScriptBytes) {
    error = "it is larger than " + std::to_string(kMaxScriptBytes / (1024 * 1024)) + " MB";
    ok = false;
  }
  if (ok) {
    bytes.resize(static_cast<std::size_t>(st.st_size) + 1);  // one more: growth is seen
    std::size_t done = 0;
    while (done < bytes.size()) {
      const ssize_t n = ::read(fd, &bytes[done], bytes.size() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        error = std::strerror(errno);
        ok = false;
      }
      if (n <= 0) break;
      done += static_cast<std::size_t>(n);
    }
    if (ok && done > static_cast<std::size_t>(st.st_size)) {
      error = "it changed while it was read";
      ok = false;
    }
    bytes.resize(done);
  }
  ::close(fd);
  return ok;
}

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// The same file, however it is named (links, "..", another spelling).
bool SameFile(const struct stat& a, const std::string& path) {
  struct stat b;
  return ::stat(path.c_str(), &b) == 0 && a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Why the document may not take the place of what is there now; empty when it may.
std::string TargetRefusal(const std::string& target, const std::string& scriptPath,
                          const ReportScript& script, bool& scriptFault) {
  struct stat st;
  if (::stat(target.c_str(), &st) != 0) return std::string();  // a new file
  scriptFault = true;
  if (SameFile(st, scriptPath)) return "it is the script itself";
  for (const ScriptCommand& c : script.commands) {
    if (c.kind == CommandKind::kPicture && !c.text.empty() && SameFile(st, c.text)) {
      return "it is one of the script's pictures (" + c.text + ")";
    }
  }
  scriptFault = false;
  if (S_ISDIR(st.st_mode)) return "it is a folder";
  if (!S_ISREG(st.st_mode)) return "it is not a regular file";
  if (::access(target.c_str(), W_OK) != 0) return std::strerror(errno);
  return std::string();
}

bool WriteAll(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

int WriteReportDocument(const std::string& scriptPath, std::ostream& err) {
  std::string bytes;
  std::string error;
  if (!ReadWholeFile(scriptPath, bytes, error)) {
    err << kTag << "cannot read the script " << scriptPath << ": " << error << '\n';
    return kExitBadScript;
  }
  ReportScript script;
  std::vector<std::string> warnings;
  const bool parsed = ParseReportScript(bytes, script, error, warnings);
  for (const std::string& w : warnings) err << kTag << scriptPath << ": " << w << '\n';
  if (!parsed) {
    err << kTag << scriptPath << ": " << error << '\n';
    return kExitBadScript;
  }

  const std::string& target = script.documentPath;
  const std::string folder = FolderOf(target);
  struct stat st;
  if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
    err << kTag << "cannot write " << target << ": the folder " << folder << " does not exist\n";
    return kExitNotWritten;
  }
  bool scriptFault = false;
  const std::string refusal = TargetRefusal(target, scriptPath, script, scriptFault);
  if (!refusal.empty()) {
    err << kTag << "cannot write " << target << ": " << refusal << '\n';
    return scriptFault ? kExitBadScript : kExitNotWritten;
  }
  // Written beside the target and renamed over it: a failure leaves the old document.
  FileReplacement replacement;
  errno = 0;
  if (!replacement.Begin(target)) {
    err << kTag << "cannot write " << target << ": "
        << (errno != 0 ? std::strerror(errno) : "the file cannot be replaced") << '\n';
    return kExitNotWritten;
  }
  warnings.clear();
  bool written = false;
  DocumentGaps gaps;
  if (script.type == DocumentType::kDocx) {
    std::string document;
    written = BuildDocx(script, document, warnings, error, gaps);
    if (written && gaps.missingPictures.empty() && !WriteAll(replacement.Descriptor(), document)) {
      error = std::strerror(errno);
      written = false;
    }
  } else {
    // The library writes the temporary file by its name.
    written = WriteXlsx(script, replacement.TemporaryPath(), warnings, error, gaps);
  }
  for (const std::string& w : warnings) err << kTag << scriptPath << ": " << w << '\n';
  // Without one of its pictures the document would pass for whole: it does not take the
  // earlier one's place (the temporary file goes with the replacement).
  if (written && !gaps.missingPictures.empty()) {
    err << kTag << target << " was not written: " << gaps.missingPictures.size() << " of the "
        << "script's pictures could not be read (the first " << gaps.missingPictures.front()
        << "); an earlier document was left as it is\n";
    return kExitIncomplete;
  }
  if (written && !replacement.Commit()) {
    error = std::strerror(errno);
    written = false;
  }
  if (!written) {  // the temporary file goes with the replacement, never the document
    err << kTag << "cannot write " << target << ": " << error << '\n';
    return kExitNotWritten;
  }
  if (gaps.leftOut) {
    err << kTag << target << " was written without some of the script's content\n";
    return kExitIncomplete;
  }
  return kExitWritten;
}

int RunReportProgram(const std::vector<std::string>& args, std::ostream& err) {
  if (args.size() != 2 || args[0] != "-filename" || args[1].empty()) {
    err << kTag << "usage: " QV7_REPORT_PROGRAM_NAME " -filename <report script>\n";
    return kExitBadScript;
  }
  // Out of memory or any other failure: the temporary file goes with the stack, and the
  // status says the document was not written.
  try {
    return WriteReportDocument(args[1], err);
  } catch (const std::exception& ex) {
    err << kTag << "the document was not written: " << ex.what() << '\n';
  } catch (...) {
    err << kTag << "the document was not written\n";
  }
  return kExitNotWritten;
}

}  // namespace report_program
