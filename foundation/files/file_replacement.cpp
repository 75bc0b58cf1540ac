#include "foundation/files/file_replacement.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "foundation/random_guid.h"

namespace {

// Links followed before a chain counts as a loop (the kernel's own limit).
constexpr int kMaxLinkHops = 40;

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// The file a chain of symbolic links ends at (the path itself when it is no link, also when
// it does not exist yet); false for a loop or an unreadable link.
bool FollowLinks(std::string path, std::string& target) {
  for (int hop = 0; hop < kMaxLinkHops; ++hop) {
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
      target = path;
      return true;
    }
    std::vector<char> buffer(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 255) + 1);
    const ssize_t n = ::readlink(path.c_str(), buffer.data(), buffer.size());
    if (n <= 0 || static_cast<std::size_t>(n) >= buffer.size()) return false;
    const std::string link(buffer.data(), static_cast<std::size_t>(n));
    path = link[0] == '/' ? link : FolderOf(path) + link;
  }
  return false;
}

std::string HexWord(const GuidValue& guid) {
  static const char kDigits[] = "0123456789abcdef";
  std::string text;
  for (int k = 0; k < 4; ++k) {
    text += kDigits[guid.bytes[static_cast<std::size_t>(k)] >> 4];
    text += kDigits[guid.bytes[static_cast<std::size_t>(k)] & 15];
  }
  return text;
}

// "<target>.<pid>.<8 hex digits>.tmp": the process id of a name of this form, else 0.
pid_t SaveFileProcess(const std::string& name, const std::string& target) {
  const std::string prefix = target + ".";
  const std::string suffix = ".tmp";
  if (name.size() <= prefix.size() + suffix.size() || name.compare(0, prefix.size(), prefix) != 0 ||
      name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
    return 0;
  const std::string middle =
      name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
  const std::size_t dot = middle.find('.');
  if (dot == 0 || dot == std::string::npos || dot > 9 || middle.size() - dot - 1 != 8) return 0;
  long long pid = 0;
  for (std::size_t k = 0; k < dot; ++k) {
    if (middle[k] < '0' || middle[k] > '9') return 0;
    pid = pid * 10 + (middle[k] - '0');
  }
  for (std::size_t k = dot + 1; k < middle.size(); ++k) {
    const char c = middle[k];
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return 0;
  }
  return static_cast<pid_t>(pid);
}

bool ProcessIsGone(pid_t pid) { return ::kill(pid, 0) != 0 && errno == ESRCH; }

// Removes what saves of the target left behind when their process ended before the
// rename. A running save holds a lock on its file, which also covers a process that this
// one cannot see.
void RemoveDeadSaveFiles(int folderFd, const std::string& target) {
  const int listFd = ::dup(folderFd);
  if (listFd < 0) return;
  DIR* folder = ::fdopendir(listFd);
  if (!folder) {
    ::close(listFd);
    return;
  }
  std::vector<std::string> dead;
  while (const dirent* entry = ::readdir(folder)) {
    const std::string name = entry->d_name;
    const pid_t pid = SaveFileProcess(name, target);
    if (pid > 0 && pid != ::getpid() && ProcessIsGone(pid)) dead.push_back(name);
  }
  ::closedir(folder);
  for (const std::string& name : dead) {
    const int fd = ::openat(folderFd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat st;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0)
      ::unlinkat(folderFd, name.c_str(), 0);
    ::close(fd);
  }
}

}  // namespace

FileReplacement::~FileReplacement() { Discard(); }

void FileReplacement::Discard() {
  if (m_fd >= 0) {
    if (!m_committed) ::unlinkat(m_folderFd, m_temporaryName.c_str(), 0);
    ::close(m_fd);
    m_fd = -1;
  }
  if (m_folderFd >= 0) {
    ::close(m_folderFd);
    m_folderFd = -1;
  }
}

bool FileReplacement::Fail(int error) { return Fail(std::strerror(error)); }

bool FileReplacement::Fail(const char* reason) {
  m_problem = reason;
  return false;
}

bool FileReplacement::Begin(const std::string& path) {
  Discard();
  m_committed = false;
  m_writeFailed = false;
  m_problem.clear();
  std::string target;
  if (path.empty()) return Fail(ENOENT);
  if (!FollowLinks(path, target)) return Fail(ELOOP);
  m_folder = FolderOf(target);
  m_targetName = target.substr(m_folder.size());
  if (m_targetName.empty()) return Fail(EISDIR);

  struct stat old;
  const bool exists = ::stat(target.c_str(), &old) == 0;
  if (!exists && errno != ENOENT) return Fail(errno);
  if (exists && S_ISDIR(old.st_mode)) return Fail(EISDIR);
  if (exists && !S_ISREG(old.st_mode)) return Fail("not a regular file");
  if (exists && ::access(target.c_str(), W_OK) != 0) return Fail(errno);

  const std::string folder = m_folder.empty() ? std::string(".") : m_folder;
  m_folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (m_folderFd < 0) return Fail(errno);
  RemoveDeadSaveFiles(m_folderFd, m_targetName);

  GuidValue guid;
  try {
    GenerateRandomGuid(guid);
  } catch (...) {
    return Fail("no random number for the temporary file's name");
  }
  m_temporaryName = m_targetName + "." + std::to_string(::getpid()) + "." + HexWord(guid) + ".tmp";
  m_temporaryPath = m_folder + m_temporaryName;
  // A new file gets the mode a plain create would give it; a replacement the old one's.
  m_fd = ::openat(m_folderFd, m_temporaryName.c_str(),
                  O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, exists ? 0600 : 0666);
  if (m_fd < 0) return Fail(errno);
  // Held until the rename: a later save sees that this file is still being written.
  ::flock(m_fd, LOCK_EX);
  if (exists) {
    // Owner and group only where permitted (a user may give a file a group of his own).
    if (::fchown(m_fd, old.st_uid, old.st_gid) != 0) {
      const int groupOnly = ::fchown(m_fd, static_cast<uid_t>(-1), old.st_gid);
      (void)groupOnly;
    }
    if (::fchmod(m_fd, old.st_mode & 07777) != 0) {
      const int error = errno;
      Discard();
      return Fail(error);
    }
  }
  return true;
}

bool FileReplacement::Write(const char* a_bytes, std::size_t a_count) {
  if (m_fd < 0 || m_committed) m_writeFailed = true;
  if (a_count > 0) m_flushed = false;
  while (!m_writeFailed && a_count > 0) {
    const ssize_t n = ::write(m_fd, a_bytes, a_count);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      m_writeFailed = true;
      Fail(n < 0 ? errno : ENOSPC);
      break;
    }
    a_bytes += n;
    a_count -= static_cast<std::size_t>(n);
  }
  return !m_writeFailed;
}

void FileReplacement::StartFlush() {
  if (m_fd < 0 || m_committed || m_writeFailed) return;
  // Only a head start: Flush still waits for the data, whatever this answered.
  (void)::sync_file_range(m_fd, 0, 0, SYNC_FILE_RANGE_WRITE);
}

bool FileReplacement::Flush() {
  if (m_fd < 0 || m_committed || m_writeFailed) return m_problem.empty() ? Fail(EBADF) : false;
  if (::fsync(m_fd) != 0) return Fail(errno);
  m_flushed = true;
  return true;
}

bool FileReplacement::Commit(bool flushFolder) {
  if (m_fd < 0 || m_committed || m_writeFailed) return m_problem.empty() ? Fail(EBADF) : false;
  if (!m_flushed && ::fsync(m_fd) != 0) return Fail(errno);
  if (::renameat(m_folderFd, m_temporaryName.c_str(), m_folderFd, m_targetName.c_str()) != 0)
    return Fail(errno);
  m_committed = true;
  // The rename itself reaches the disk with the folder; some file systems cannot flush a
  // folder, and the data are already safe.
  if (flushFolder) ::fsync(m_folderFd);
  Discard();
  return true;
}

ReplacementStreamBuf::ReplacementStreamBuf(FileReplacement& replacement)
    : m_replacement(replacement) {
  setp(m_buffer, m_buffer + sizeof m_buffer);
}

bool ReplacementStreamBuf::WriteBuffer() {
  const std::size_t count = static_cast<std::size_t>(pptr() - pbase());
  const bool written = count == 0 || m_replacement.Write(pbase(), count);
  setp(m_buffer, m_buffer + sizeof m_buffer);
  return written;
}

ReplacementStreamBuf::int_type ReplacementStreamBuf::overflow(int_type c) {
  if (!WriteBuffer()) return traits_type::eof();
  if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
  *pptr() = traits_type::to_char_type(c);
  pbump(1);
  return c;
}

int ReplacementStreamBuf::sync() { return WriteBuffer() ? 0 : -1; }
