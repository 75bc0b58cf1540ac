#include "tools/report_program/report_program.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <ostream>
#include <sstream>

#include "foundation/file_replacement.h"
#include "tools/report_program/report_documents.h"
#include "tools/report_program/report_script.h"

namespace report_program {

namespace {

const char* const kTag = QV7_REPORT_PROGRAM_NAME ": ";

bool ReadWholeFile(const std::string& path, std::string& bytes, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = std::strerror(errno);
    return false;
  }
  std::ostringstream all;
  all << in.rdbuf();
  if (in.bad()) {
    error = "read error";
    return false;
  }
  bytes = all.str();
  return true;
}

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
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
  // Written beside the target and renamed over it: a failure leaves the old document.
  FileReplacement replacement;
  if (!replacement.Begin(target)) {
    err << kTag << "cannot write " << target << ": " << std::strerror(errno) << '\n';
    return kExitNotWritten;
  }
  warnings.clear();
  bool written = false;
  if (script.type == DocumentType::kDocx) {
    std::string document;
    written = BuildDocx(script, document, warnings, error);
    if (written && !WriteAll(replacement.Descriptor(), document)) {
      error = std::strerror(errno);
      written = false;
    }
  } else {
    // The library writes the temporary file by its name.
    written = WriteXlsx(script, replacement.TemporaryPath(), warnings, error);
  }
  for (const std::string& w : warnings) err << kTag << scriptPath << ": " << w << '\n';
  if (written && !replacement.Commit()) {
    error = std::strerror(errno);
    written = false;
  }
  if (!written) {  // the temporary file goes with the replacement, never the document
    err << kTag << "cannot write " << target << ": " << error << '\n';
    return kExitNotWritten;
  }
  return kExitWritten;
}

int RunReportProgram(const std::vector<std::string>& args, std::ostream& err) {
  if (args.size() != 2 || args[0] != "-filename" || args[1].empty()) {
    err << kTag << "usage: " QV7_REPORT_PROGRAM_NAME " -filename <report script>\n";
    return kExitBadScript;
  }
  return WriteReportDocument(args[1], err);
}

}  // namespace report_program
