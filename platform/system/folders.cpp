/*
 * Finds the user's folders from the environment and manages a private temporary folder for each
 * process. ProcessTempFolder gets a checked base from PrivateTempBase, makes a folder with the pid
 * in its name, writes a marker holding the same pid and caches the path in g_processFolder.
 * DeleteStaleProcessFolders later relies on both the name and the marker to decide what it may
 * remove, so the two sides must keep the same format. Folder paths are handed out with a final
 * '/', so callers can append a file name directly.
 */
#include "platform/system/folders.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <vector>

const char* const kProcessFolderMarker = ".qv7-owner";

namespace {

std::string g_processFolder;  // cached for the life of the process

const char kFolderPrefix[] = "KDTA_";
// Bounds the recursion of RemoveTreeAt, which keeps one descriptor open for each level it is in.
// Directories at this depth are left in place, and so are their parents.
constexpr int kMaxTreeDepth = 64;

std::string WithSlash(std::string path) {
  if (path.empty() || path.back() != '/') path += '/';
  return path;
}

// A lone "/" is kept, since stripping it would leave an empty path.
std::string WithoutSlash(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

bool IsDirectory(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string EnvValue(const char* name) {
  const char* v = std::getenv(name);
  return v != nullptr ? std::string(v) : std::string();
}

// The documents entry of the XDG user-dirs file: "$HOME/..." or an absolute path.
std::string DocumentsFromUserDirs(const std::string& home) {
  std::string config = EnvValue("XDG_CONFIG_HOME");
  // A relative value is ignored just like an unset one, so the result does not depend on the
  // current directory.
  if (config.empty() || config[0] != '/') config = home + "/.config";
  FILE* f = std::fopen((WithSlash(config) + "user-dirs.dirs").c_str(), "r");
  if (f == nullptr) return std::string();
  std::string result;
  char line[4096];
  while (std::fgets(line, sizeof line, f) != nullptr) {
    std::string s(line);
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.pop_back();
    std::size_t start = s.find_first_not_of(" \t");
    if (start == std::string::npos || s[start] == '#') continue;
    s = s.substr(start);
    static const char kKey[] = "XDG_DOCUMENTS_DIR=";
    // sizeof counts the terminating NUL of the array, hence the - 1 here and in the substr below.
    if (s.compare(0, sizeof kKey - 1, kKey) != 0) continue;
    std::string value = s.substr(sizeof kKey - 1);
    if (value.size() < 2 || value.front() != '"' || value.back() != '"') continue;
    value = value.substr(1, value.size() - 2);
    // With home "/home/u", the value "$HOME/Docs" becomes "/home/u/Docs". Other values must
    // already be absolute, or the line is skipped.
    if (value.compare(0, 5, "$HOME") == 0) {
      value = home + value.substr(5);
    } else if (value.empty() || value[0] != '/') {
      continue;
    }
    // The loop goes on after a match, so the last usable entry in the file wins.
    result = value;
  }
  std::fclose(f);
  return result;
}

// The base must be ours alone: a real directory (not a link), our uid, no group or
// other bits. Anything else could let another user plant or read our files.
bool CheckPrivateFolder(const std::string& folder, std::string& reason) {
  struct stat st;
  // A final '/' would make lstat look through a link, so test the bare name.
  if (::lstat(WithoutSlash(folder).c_str(), &st) != 0) {
    reason = folder + ": " + std::strerror(errno);
    return false;
  }
  if (S_ISLNK(st.st_mode)) {
    reason = folder + ": it is a symbolic link";
    return false;
  }
  if (!S_ISDIR(st.st_mode)) {
    reason = folder + ": it is not a directory";
    return false;
  }
  if (st.st_uid != ::geteuid()) {
    reason = folder + ": it belongs to another user";
    return false;
  }
  if ((st.st_mode & 077) != 0) {
    reason = folder + ": other users have access to it";
    return false;
  }
  return true;
}

bool BaseFolderPath(std::string& base, std::string& reason) {
  const std::string runtime = EnvValue("XDG_RUNTIME_DIR");
  if (!runtime.empty() && runtime[0] == '/') {
    struct stat st;
    // A runtime folder that is missing or owned by another user is no error; control falls through
    // to the system temporary folder.
    if (::stat(runtime.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid()) {
      base = WithSlash(runtime) + "qv7/";
      return true;
    }
  }
  try {
    // The temporary folder is shared between users, so the uid keeps their bases apart: uid 1000
    // with /tmp gives "/tmp/qv7-1000/".
    base = SystemTempFolder() + "qv7-" + std::to_string(::geteuid()) + "/";
  } catch (const std::exception& e) {
    reason = e.what();
    return false;
  }
  return true;
}

// The pid written in a process folder's name ("KDTA_<digits>..."), or 0.
pid_t PidFromFolderName(const char* name) {
  if (std::strncmp(name, kFolderPrefix, sizeof kFolderPrefix - 1) != 0) return 0;
  const char* p = name + sizeof kFolderPrefix - 1;
  long value = 0;
  int digits = 0;
  for (; *p >= '0' && *p <= '9'; ++p) {
    // Nine digits keep the value below 1,000,000,000, which fits a 32-bit pid_t without overflow.
    if (++digits > 9) return 0;
    value = value * 10 + (*p - '0');
  }
  // The number must be followed by the end or '_': "KDTA_123_ab" gives 123, while "KDTA_123x" and
  // "KDTA_" give 0.
  if (digits == 0 || (*p != '\0' && *p != '_')) return 0;
  return static_cast<pid_t>(value);
}

// True when the open folder holds our marker naming this pid.
bool HasMarker(int folderFd, pid_t pid) {
  const int fd = ::openat(folderFd, kProcessFolderMarker, O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return false;
  char buf[32] = {};
  // Reading one byte less than the zeroed buffer holds leaves a NUL at the end, which atol needs.
  const ssize_t n = ::read(fd, buf, sizeof buf - 1);
  ::close(fd);
  if (n <= 0) return false;
  return std::atol(buf) == static_cast<long>(pid);
}

// Removes an entry of the folder dirFd without following any link.
bool RemoveTreeAt(int dirFd, const char* name, int depth) {
  struct stat st;
  if (::fstatat(dirFd, name, &st, AT_SYMLINK_NOFOLLOW) != 0) return false;
  // Because of AT_SYMLINK_NOFOLLOW a link is not seen as a directory here, so the link itself is
  // unlinked and its target stays.
  if (!S_ISDIR(st.st_mode)) return ::unlinkat(dirFd, name, 0) == 0;
  if (depth >= kMaxTreeDepth) return false;
  const int fd = ::openat(dirFd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return false;
  DIR* dir = ::fdopendir(fd);
  if (dir == nullptr) {
    ::close(fd);
    return false;
  }
  // The names are collected before anything is deleted, so that removals do not change the
  // directory while readdir is walking it.
  std::vector<std::string> names;
  while (struct dirent* e = ::readdir(dir)) {
    if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0)
      names.push_back(e->d_name);
  }
  bool ok = true;
  // The recursive call stands left of && so that the remaining entries are still tried after one
  // has failed. fd now belongs to dir and stays valid until closedir.
  for (const std::string& n : names) ok = RemoveTreeAt(fd, n.c_str(), depth + 1) && ok;
  ::closedir(dir);
  return ::unlinkat(dirFd, name, AT_REMOVEDIR) == 0 && ok;
}

}  // namespace

bool MakeFolders(const std::string& path) {
  std::string partial;
  std::size_t pos = 0;
  while (pos != std::string::npos) {
    // Searching from pos + 1 skips a leading '/'. For "/a/b" the prefixes are "/a" and then
    // "/a/b", so each parent exists before its child is made.
    pos = path.find('/', pos + 1);
    partial = path.substr(0, pos);
    if (!partial.empty() && ::mkdir(partial.c_str(), 0777) != 0 && errno != EEXIST) return false;
  }
  // EEXIST is also reported for a plain file, so only this final test shows that the path is a
  // directory.
  return IsDirectory(path);
}

std::string ConfigFolder() {
  const std::string config = EnvValue("XDG_CONFIG_HOME");
  if (!config.empty() && config[0] == '/') return WithSlash(config);
  const std::string home = EnvValue("HOME");
  return home.empty() ? std::string() : WithSlash(home) + ".config/";
}

std::string ExecutableFolder() {
  std::vector<char> buf(4096);
  for (int attempt = 0; attempt < 6; ++attempt) {
    const ssize_t n = ::readlink("/proc/self/exe", buf.data(), buf.size());
    if (n < 0) return std::string();
    // readlink cuts a long path without an error, so a completely filled buffer may hold a
    // truncated one. It is then doubled and read again, from 4096 up to 131072 bytes over the six
    // attempts.
    if (static_cast<std::size_t>(n) < buf.size()) {
      const std::string path(buf.data(), static_cast<std::size_t>(n));
      const std::size_t slash = path.rfind('/');
      return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    }
    buf.resize(buf.size() * 2);
  }
  return std::string();
}

bool DocumentsFolder(std::string& folder) {
  const std::string home = EnvValue("HOME");
  if (home.empty() || home[0] != '/') return false;
  std::string docs = DocumentsFromUserDirs(home);
  if (docs.empty()) docs = WithSlash(home) + "Documents";
  while (docs.size() > 1 && docs.back() == '/') docs.pop_back();
  if (!MakeFolders(docs)) return false;
  folder = WithSlash(docs);
  return true;
}

std::string SystemTempFolder() {
  const std::string tmpdir = EnvValue("TMPDIR");
  if (!tmpdir.empty() && IsDirectory(tmpdir)) return WithSlash(tmpdir);
  if (IsDirectory("/tmp")) return "/tmp/";
  throw std::runtime_error("Could not get system temp path");
}

bool PrivateTempBase(std::string& base, std::string& reason) {
  std::string path;
  if (!BaseFolderPath(path, reason)) return false;
  // An existing entry is accepted at this point, whatever it is; CheckPrivateFolder below decides
  // whether it may be used. The caller's base is set only after that check has passed.
  if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) {
    reason = path + ": " + std::strerror(errno);
    return false;
  }
  if (!CheckPrivateFolder(path, reason)) return false;
  base = path;
  return true;
}

std::string PrivateTempBasePath() {
  std::string path, reason;
  return BaseFolderPath(path, reason) ? path : std::string();
}

bool ProcessTempFolder(std::string& folder, std::string& reason) {
  if (!g_processFolder.empty()) {
    folder = g_processFolder;
    return true;
  }
  std::string base;
  if (!PrivateTempBase(base, reason)) return false;
  std::string templ = base + kFolderPrefix + std::to_string(::getpid()) + "_XXXXXX";
  // mkdtemp replaces the six X characters in place, so it needs a writable, NUL-terminated copy.
  // For pid 123 the name starts with "KDTA_123_", the form PidFromFolderName reads back.
  std::vector<char> buf(templ.begin(), templ.end());
  buf.push_back('\0');
  if (::mkdtemp(buf.data()) == nullptr) {
    reason = templ + ": " + std::strerror(errno);
    return false;
  }
  const std::string made(buf.data());
  const std::string marker = made + "/" + kProcessFolderMarker;
  const int fd = ::open(marker.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  const std::string pidText = std::to_string(::getpid()) + "\n";
  const bool written = fd >= 0 && ::write(fd, pidText.data(), pidText.size()) ==
                                      static_cast<ssize_t>(pidText.size());
  // close may change errno, so the cause of a failed open or write is kept for the message.
  const int savedErrno = errno;
  if (fd >= 0) ::close(fd);
  if (!written) {
    reason = marker + ": " + std::strerror(savedErrno);
    ::unlink(marker.c_str());
    ::rmdir(made.c_str());
    return false;
  }
  // Cached only once the marker is written, so after a failure the next call starts again with a
  // new folder.
  g_processFolder = made + "/";
  folder = g_processFolder;
  return true;
}

void DeleteStaleProcessFolders() {
  std::string base, reason;
  // Uses BaseFolderPath rather than PrivateTempBase, so a cleanup does not create the base when
  // there is none.
  if (!BaseFolderPath(base, reason) || !CheckPrivateFolder(base, reason)) return;
  const int baseFd =
      ::open(WithoutSlash(base).c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (baseFd < 0) return;
  DIR* dir = ::fdopendir(baseFd);
  if (dir == nullptr) {
    ::close(baseFd);
    return;
  }
  std::vector<std::string> stale;
  while (struct dirent* e = ::readdir(dir)) {
    const pid_t pid = PidFromFolderName(e->d_name);
    if (pid <= 0 || pid == ::getpid()) continue;
    struct stat st;
    if (::fstatat(baseFd, e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
    if (!S_ISDIR(st.st_mode) || st.st_uid != ::geteuid()) continue;
    const int fd = ::openat(baseFd, e->d_name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) continue;
    // The pid in the marker must equal the one in the name; a folder that merely has a matching
    // name is left alone.
    const bool marked = HasMarker(fd, pid);
    ::close(fd);
    if (!marked) continue;
    // EPERM means the process exists under another user: it is alive.
    if (::kill(pid, 0) == 0 || errno != ESRCH) continue;
    stale.push_back(e->d_name);
  }
  // Deletion waits until the scan is over and works relative to baseFd, the folder that was
  // opened. This must come before closedir, which closes that descriptor.
  for (const std::string& name : stale) RemoveTreeAt(baseFd, name.c_str(), 0);
  ::closedir(dir);
}

// The folder on disk stays. Its name carries our own pid, so DeleteStaleProcessFolders skips it
// while this process runs.
void ResetProcessTempFolder() { g_processFolder.clear(); }
