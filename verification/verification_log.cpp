/*
 * Keeps the verification log as a regular file that is opened and closed within each operation, so
 * no descriptor is held between calls. Emptying and appending both resolve the path first and then
 * share one guarded open; a failure becomes a text in a process-wide slot that stays until it is
 * reset. The mutex covers that slot and the path override, not the file operations.
 */
#include "verification/verification_log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <mutex>

#include "platform/system/folders.h"

namespace zrs {
namespace {

const char kLogName[] = "zrs_test_log.txt";

std::mutex g_logMutex;
std::string g_logPathOverride;
std::string g_problem;

void NoteProblem(const std::string& a_text) {
  std::lock_guard<std::mutex> lock(g_logMutex);
  // The first failure is kept because later ones are often its consequence, such as an append
  // after a failed truncation.
  if (g_problem.empty()) g_problem = a_text;
}

std::string SystemReason(const std::string& a_path, int a_errno) {
  return a_path + ": " + std::strerror(a_errno);
}

// Opens an existing regular file for writing without following a link or waiting on a
// pipe; -1 (errno set) for anything else.
int OpenRegularForWrite(const std::string& a_path, int a_flags) {
  const int fd = ::open(a_path.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | a_flags);
  if (fd < 0) return -1;
  struct stat st {};
  // The check is made on the open descriptor, so it applies to the very file that will be written,
  // even if the name changes meanwhile.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    // Set after close, which may change errno; a successful fstat on a non-regular file leaves no
    // reason of its own.
    errno = EINVAL;
    return -1;
  }
  return fd;
}

bool WriteAll(int a_fd, const std::string& a_text) {
  const char* p = a_text.data();
  size_t left = a_text.size();
  while (left > 0) {
    const ssize_t n = ::write(a_fd, p, left);
    if (n < 0 && errno == EINTR) continue;
    // A return of zero counts as failure, since retrying it could loop forever.
    if (n <= 0) return false;
    p += n;
    left -= static_cast<size_t>(n);
  }
  return true;
}

// A log in a per-user folder that is refused (a mode that lets others in) would keep the
// last run's " OK!": remove it where the folder is ours and a real directory.
void RemoveLogInRefusedFolder() {
  const std::string base = PrivateTempBasePath();
  if (base.empty()) return;
  std::string folder = base;
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  // A trailing slash would make the system resolve a link before O_NOFOLLOW could refuse it, hence
  // the stripping above.
  const int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (dirFd < 0) return;
  struct stat st {};
  // Deleting relative to the descriptor keeps the removal in the folder whose owner was just
  // checked.
  if (::fstat(dirFd, &st) == 0 && st.st_uid == ::geteuid()) ::unlinkat(dirFd, kLogName, 0);
  ::close(dirFd);
}

}  // namespace

std::string VerificationLogPath(std::string* a_reason) {
  {
    std::lock_guard<std::mutex> lock(g_logMutex);
    if (!g_logPathOverride.empty()) return g_logPathOverride;
  }
  std::string base;
  std::string reason;
  if (!PrivateTempBase(base, reason)) {
    if (a_reason) *a_reason = reason;
    return std::string();
  }
  // No separator is added here, so the base has to end with one.
  return base + kLogName;
}

void SetVerificationLogPath(const std::string& a_path) {
  std::lock_guard<std::mutex> lock(g_logMutex);
  g_logPathOverride = a_path;
}

bool TruncateVerificationLog() {
  std::string reason;
  const std::string path = VerificationLogPath(&reason);
  if (path.empty()) {
    RemoveLogInRefusedFolder();
    NoteProblem(reason);
    return false;
  }
  int fd = OpenRegularForWrite(path, O_TRUNC);
  if (fd < 0 && errno != ENOENT) {
    // Not ours to empty in place: take the name back (unlink never follows a link).
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) {
      NoteProblem(SystemReason(path, errno));
      return false;
    }
  }
  if (fd < 0) {
    // O_EXCL makes the call fail if something has taken the name again since the removal.
    fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
      NoteProblem(SystemReason(path, errno));
      return false;
    }
  }
  ::close(fd);
  return true;
}

bool AppendVerificationLog(const std::string& a_text) {
  const std::string path = VerificationLogPath();
  // Without O_CREAT a missing log is an error, so TruncateVerificationLog has to come first.
  const int fd = path.empty() ? -1 : OpenRegularForWrite(path, O_APPEND);
  if (fd < 0) {
    NoteProblem(path.empty() ? std::string("the per-user folder is refused")
                             : SystemReason(path, errno));
    return false;
  }
  const bool written = WriteAll(fd, a_text);
  // close may overwrite the errno of a failed write, so it is saved before closing.
  const int savedErrno = errno;
  const bool closed = ::close(fd) == 0;
  if (!written || !closed) {
    NoteProblem(SystemReason(path, written ? errno : savedErrno));
    return false;
  }
  return true;
}

std::string VerificationLogProblem() {
  std::lock_guard<std::mutex> lock(g_logMutex);
  return g_problem;
}

void ResetVerificationLogProblem() {
  std::lock_guard<std::mutex> lock(g_logMutex);
  g_problem.clear();
}

}  // namespace zrs
