#include "tools/report_program/report_program.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <ostream>
#include <sstream>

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

std::string NameOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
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

// The mode a new document gets, or the one the replaced document had.
mode_t DocumentMode(const std::string& path) {
  struct stat st;
  if (::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) return st.st_mode & 07777;
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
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
  std::string temp = folder + "/." + NameOf(target) + ".XXXXXX";
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) {
    err << kTag << "cannot write " << target << ": " << std::strerror(errno) << '\n';
    return kExitNotWritten;
  }
  warnings.clear();
  bool written = false;
  if (script.type == DocumentType::kDocx) {
    std::string document;
    written = BuildDocx(script, document, warnings, error);
    if (written && (!WriteAll(fd, document) || ::fsync(fd) != 0)) {
      error = std::strerror(errno);
      written = false;
    }
    if (::close(fd) != 0 && written) {
      error = std::strerror(errno);
      written = false;
    }
  } else {
    ::close(fd);
    written = WriteXlsx(script, temp, warnings, error);
  }
  for (const std::string& w : warnings) err << kTag << scriptPath << ": " << w << '\n';
  if (written && ::chmod(temp.c_str(), DocumentMode(target)) != 0) {
    error = std::strerror(errno);
    written = false;
  }
  if (written && ::rename(temp.c_str(), target.c_str()) != 0) {
    error = std::strerror(errno);
    written = false;
  }
  if (!written) {
    ::unlink(temp.c_str());  // our own partial file, never the document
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
