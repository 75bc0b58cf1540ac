#include "channel/channel_log.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>

#include "foundation/files_folders.h"

namespace {

// Process-wide log state; the mutex only keeps concurrent loud callers from tearing lines.
std::mutex g_logMutex;
std::string g_logFolder;
std::string g_logFilePath;
const char* const kLogFileName = "kt12.log";
FILE* g_logStream = nullptr;
bool g_problemReported = false;

// $XDG_DATA_HOME when it is an absolute path, else $HOME/.local/share; empty when neither.
std::string UserDataFolder() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && xdg[0] == '/') return xdg;
  const char* home = std::getenv("HOME");
  if (home && home[0] != '\0') return std::string(home) + "/.local/share";
  return std::string();
}

// Every missing level of the folder is made; failures show when the file is opened.
void MakeFolderLevels(const std::string& a_folder) {
  for (std::size_t pos = a_folder.find('/', 1); pos != std::string::npos;
       pos = a_folder.find('/', pos + 1)) {
    MakeDirectory(a_folder.substr(0, pos));
  }
  if (!a_folder.empty() && a_folder.back() != '/') MakeDirectory(a_folder);
}

void WriteLineUnlocked(const std::string& a_message) {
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

void BuildChannelLogPath() {
  const std::string data = UserDataFolder();
  // Without a data folder the messages reach standard output only.
  if (data.empty()) return;
  g_logFolder = data;
  if (g_logFolder.back() != '/') g_logFolder += '/';
  g_logFolder += "Brenlow/KT12/";
  g_logFilePath = g_logFolder + kLogFileName;
  OpenChannelLogFile(g_logFilePath);
}

void OpenChannelLogFile(const std::string& a_path) {
  const std::size_t slash = a_path.find_last_of('/');
  if (slash != std::string::npos) MakeFolderLevels(a_path.substr(0, slash + 1));
  if (g_logStream) return;
  g_logStream = std::fopen(a_path.c_str(), "wb");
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
