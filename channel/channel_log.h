// The open-channel calculator's log: standard output and "kt12.log" under the user's data
// folder ($XDG_DATA_HOME, default ~/.local/share, then Brenlow/KT12/).
#pragma once

#include <string>

// The style (a message-box style of the caller) has no effect. Returns 1.
int LogChannelMessage(const char* a_message, int a_style);
// Writes the message and "\n" to standard output, then a line to the log file. Returns 1.
int ChannelLog(const std::string& a_message);
// Opens the log file on first use; a line ends in CR LF.
void WriteChannelLogLine(const std::string& a_message);
void BuildChannelLogPath();
void OpenChannelLogFile(const std::string& a_path);

// The path of the log file once it was built; empty before the first message.
std::string GetChannelLogFilePath();
// Closes the file and forgets its path, so the next message truncates it again (tests).
void ResetChannelLog();
