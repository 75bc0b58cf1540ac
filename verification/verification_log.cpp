#include "verification/verification_log.h"

#include <fcntl.h>
#include <unistd.h>

#include <mutex>

#include "platform/system/folders.h"

namespace zrs {
namespace {

std::mutex g_logMutex;
std::string g_logPathOverride;

// Never through a symbolic link, and readable by the user alone.
void WriteLog(const std::string& a_text, int a_modeFlag) {
  const std::string path = VerificationLogPath();
  if (path.empty()) return;
  const int fd =
      ::open(path.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC | a_modeFlag, 0600);
  if (fd < 0) return;
  const char* p = a_text.data();
  size_t left = a_text.size();
  while (left > 0) {
    const ssize_t n = ::write(fd, p, left);
    if (n <= 0) break;
    p += n;
    left -= static_cast<size_t>(n);
  }
  ::close(fd);
}

}  // namespace

std::string VerificationLogPath() {
  {
    std::lock_guard<std::mutex> lock(g_logMutex);
    if (!g_logPathOverride.empty()) return g_logPathOverride;
  }
  std::string base;
  std::string reason;
  if (!PrivateTempBase(base, reason)) return std::string();
  return base + "zrs_test_log.txt";
}

void SetVerificationLogPath(const std::string& a_path) {
  std::lock_guard<std::mutex> lock(g_logMutex);
  g_logPathOverride = a_path;
}

void TruncateVerificationLog() { WriteLog(std::string(), O_TRUNC); }

void AppendVerificationLog(const std::string& a_text) { WriteLog(a_text, O_APPEND); }

}  // namespace zrs
