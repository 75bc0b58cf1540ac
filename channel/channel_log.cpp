/*
 * Sends channel messages to standard output and to a log file that is opened by the first write.
 * One stream, its path and a reported-once flag are shared by the whole process. The functions
 * that write lines, return the path or reset take the mutex and then work on that state.
 */
#include "channel/channel_log.h"

#include <cstdio>
#include <mutex>

#include "foundation/files/files_folders.h"

namespace {

// Process-wide log state; the mutex only keeps concurrent loud callers from tearing lines.
std::mutex g_logMutex;
std::string g_logFolder;
std::string g_logFilePath;
const char* const kLogFileName = "kt12.log";
FILE* g_logStream = nullptr;
bool g_problemReported = false;

void WriteLineUnlocked(const std::string& a_message) {
  // Tried again on each write while no stream is open, so logging to the file can start late.
  if (!g_logStream) BuildChannelLogPath();
  if (!g_logStream) return;
  std::fputs(a_message.c_str(), g_logStream);
  std::fputs("\r\n", g_logStream);
  std::fflush(g_logStream);
}

}  // namespace

int LogChannelMessage(const char* a_message, int /*a_style*/) {
  return ChannelLog(a_message ? std::string(a_message) : std::string());
}

int ChannelLog(const std::string& a_message) {
  std::lock_guard<std::mutex> lock(g_logMutex);
  std::fputs(a_message.c_str(), stdout);
  std::fputs("\n", stdout);
  std::fflush(stdout);
  WriteLineUnlocked(a_message);
  return 1;
}

void WriteChannelLogLine(const std::string& a_message) {
  std::lock_guard<std::mutex> lock(g_logMutex);
  WriteLineUnlocked(a_message);
}

// Takes no lock: WriteLineUnlocked calls it with the mutex already held, and locking a std::mutex
// twice in one thread is undefined.
void BuildChannelLogPath() {
  const std::string data = UserDataFolder();
  // Without a data folder the messages reach standard output only.
  if (data.empty()) return;
  g_logFolder = data + "Brenlow/KT12/";
  g_logFilePath = g_logFolder + kLogFileName;
  OpenChannelLogFile(g_logFilePath);
}

void OpenChannelLogFile(const std::string& a_path) {
  const std::size_t slash = a_path.find_last_of('/');
  if (slash != std::string::npos) MakeFolderLevels(a_path.substr(0, slash + 1));
  if (g_logStream) return;
  // Mode "wb" empties an existing log, also on the first write after ResetChannelLog.
  g_logStream = std::fopen(a_path.c_str(), "wb");
  // Reported once until a reset, since each later write retries the open.
  if (!g_logStream && !g_problemReported) {
    g_problemReported = true;
    std::fputs("There was a problem creating the log file ", stdout);
    std::fputs(a_path.c_str(), stdout);
    std::fputs(".  Please check the folder and file for write permissions.", stdout);
    std::fflush(stdout);
  }
}

std::string GetChannelLogFilePath() {
  std::lock_guard<std::mutex> lock(g_logMutex);
  return g_logFilePath;
}

void ResetChannelLog() {
  std::lock_guard<std::mutex> lock(g_logMutex);
  if (g_logStream) std::fclose(g_logStream);
  g_logStream = nullptr;
  g_logFolder.clear();
  g_logFilePath.clear();
  g_problemReported = false;
}
