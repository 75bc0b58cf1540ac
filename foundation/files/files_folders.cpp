/*
 * Finds and builds the folders and file names the program works with, tells what a path names, and
 * splits path text into folder, name and base name. Two folder strings are the state here: the
 * program folder is private and filled on demand, while the manual folder is a global that the
 * help code reads and that must be set before the manual is looked up. Results are plain string
 * joins, so a folder must already end in a separator when a name is added to it.
 */
#include "foundation/files/files_folders.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <boost/uuid/random_generator.hpp>
#include <boost/uuid/uuid.hpp>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "foundation/text/text_helpers.h"
#include "platform/system/folders.h"
#include "platform/desktop/message_service.h"

std::string g_manualFolder;

namespace {

std::string g_programFolder;

std::string AsciiLower(std::string s) {
  for (char& c : s) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return s;
}

}  // namespace

// The order matters: the manual folder is copied after SetProgramFolder has added the separator.
// Being a copy, it does not follow a later SetProgramFolder.
void InitProgramFolders() {
  SetProgramFolder(ExecutableFolder());
  SetManualFolder(GetProgramFolder());
}

void SetManualFolder(const std::string& folder) { g_manualFolder = folder; }

std::string GetProgramFolder() {
  // Empty means not known yet, so after ResetFilesFolders the next call asks for the executable's
  // folder again.
  if (g_programFolder.empty()) g_programFolder = ExecutableFolder();
  return g_programFolder;
}

void SetProgramFolder(const std::string& folder) {
  g_programFolder = folder;
  // "/opt/app" becomes "/opt/app/". An empty folder stays empty, because adding the separator
  // would turn it into the root folder.
  if (!g_programFolder.empty() && g_programFolder.back() != '/' && g_programFolder.back() != '\\') {
    g_programFolder += '/';
  }
}

bool GetDocumentsFilePath(std::string& path, const std::string& fileName) {
  std::string folder;
  if (!DocumentsFolder(folder)) return false;
  path = folder + fileName;
  return true;
}

std::string GetSystemTempPath() { return SystemTempFolder(); }

bool GetProcessTempFolder(std::string& folder) {
  std::string reason;
  if (ProcessTempFolder(folder, reason)) return true;
  ShowMessage(3, "Could not prepare the private temporary folder " + reason + ".");
  return false;
}

void DeleteStaleTempFolders() { DeleteStaleProcessFolders(); }

int MakeDirectory(const std::string& path) {
  if (::mkdir(path.c_str(), 0777) == 0) return 0;
  switch (errno) {
    case EEXIST: return 1;
    case EACCES:
    case EPERM: return 2;
    case ENOSPC:
    case EDQUOT: return 3;
    case ENOENT: return 4;
    default: return errno;
  }
}

void MakeFolderLevels(const std::string& folder) {
  // Starting at 1 skips the root slash. "/a/b/c" makes "/a" and "/a/b" here and "/a/b/c" after the
  // loop. Levels that exist just return 1, which is ignored.
  for (std::size_t pos = folder.find('/', 1); pos != std::string::npos;
       pos = folder.find('/', pos + 1)) {
    MakeDirectory(folder.substr(0, pos));
  }
  if (!folder.empty() && folder.back() != '/') MakeDirectory(folder);
}

std::string UserDataFolder() {
  std::string folder;
  const char* xdg = std::getenv("XDG_DATA_HOME");
  const char* home = std::getenv("HOME");
  // A relative XDG_DATA_HOME is passed over in favour of HOME, so the result does not depend on
  // the current folder.
  if (xdg && xdg[0] == '/') {
    folder = xdg;
  } else if (home && home[0] != '\0') {
    folder = std::string(home) + "/.local/share";
  }
  if (!folder.empty() && folder.back() != '/') folder += '/';
  return folder;
}

PathKind GetPathKind(const std::string& path) {
  struct stat st;
  // Every stat failure counts as missing, including a parent folder that may not be searched.
  if (::stat(path.c_str(), &st) != 0) return PathKind::kMissing;
  if (S_ISREG(st.st_mode)) return PathKind::kRegularFile;
  if (S_ISDIR(st.st_mode)) return PathKind::kFolder;
  return PathKind::kOther;
}

bool FileExists(const std::string& path) {
  // The stat keeps pipes and devices from being opened at all; the fstat below then checks the
  // object that was really opened.
  if (GetPathKind(path) != PathKind::kRegularFile) return false;
  // Non-blocking in case the path was swapped for a pipe since the stat.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return false;
  struct stat st;
  const bool isFile = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  ::close(fd);
  return isFile;
}

std::string GetFileName(const std::string& path) {
  std::string p = path;
  ReplaceChar(p, '/', '\\');
  const std::size_t pos = p.rfind('\\');
  return pos == std::string::npos ? p : p.substr(pos + 1);
}

std::string GetDirectory(const std::string& path, int mode) {
  std::string p = path;
  std::size_t pos = std::string::npos;
  // For "a/b\c.txt" mode 0 gives "a/b\", mode 1 gives "a\b\" and mode 2 gives "a/b/".
  switch (mode) {
    case 0: pos = p.find_last_of("/\\"); break;
    case 1:
      ReplaceChar(p, '/', '\\');
      pos = p.rfind('\\');
      break;
    case 2:
      ReplaceChar(p, '\\', '/');
      pos = p.rfind('/');
      break;
    default: return std::string();
  }
  return pos == std::string::npos ? std::string() : p.substr(0, pos + 1);
}

std::string GetFileBaseName(const std::string& path) {
  static const char* const kKnownExtensions[] = {".qv7", ".hyd", ".docx", ".xlsx", ".pdf", ".txt"};
  const std::string name = GetFileName(path);
  // The lower-case copy is used for matching only, so "Site.PDF" gives "Site" with its case kept.
  // A name such as "v1.2" has no known extension and is returned whole.
  const std::string lower = AsciiLower(name);
  for (const char* ext : kKnownExtensions) {
    if (lower.find(ext) != std::string::npos) return name.substr(0, name.rfind('.'));
  }
  return name;
}

std::string RemoveKnownExtension(const std::string& path) {
  return GetDirectory(path, 0) + GetFileBaseName(path);
}

void ReplaceChar(std::string& text, char character, char replacement) {
  for (char& c : text) {
    if (c == character) c = replacement;
  }
}

std::string GuidToCString(const GuidValue& guid) { return GuidToString(guid); }

bool MakeUniqueTempFileName(const std::string& extension, std::string& name,
                            const std::string& folder) {
  std::string where = folder;
  if (where.empty() && !GetProcessTempFolder(where)) return false;
  // Kept between calls, so the generator is set up once and each call only draws the next id.
  static boost::uuids::random_generator generator;
  const boost::uuids::uuid id = generator();
  GuidValue guid;
  std::memcpy(guid.bytes.data(), id.data, guid.bytes.size());
  guid.valid = true;
  // No separator is inserted, so a folder passed in must end in one.
  name = where + GuidToCString(guid);
  if (!extension.empty()) {
    name += '.';
    name += extension[0] == '.' ? extension.substr(1) : extension;
  }
  return true;
}

void DebugTrace(const std::string& text) { (void)text; }

// The manual folder is not touched here; ResetHelpTopics clears that one.
void ResetFilesFolders() {
  g_programFolder.clear();
  ResetProcessTempFolder();
  ResetLaunchedProcesses();
}
