// The verification log "zrs_test_log.txt" in the per-user folder: a run that enters a
// test empties it, and a run without failures then appends " OK!", so an " OK!" there
// always belongs to the last run.
#pragma once

#include <string>

namespace zrs {

// The log's path; empty when the per-user folder cannot be made or is refused (reason
// then says why, when given).
std::string VerificationLogPath(std::string* a_reason = nullptr);
// Replaces the path (tests); an empty text returns to the per-user folder.
void SetVerificationLogPath(const std::string& a_path);

// Leaves an empty regular log at its name. Whatever stands there and cannot be emptied
// (a link, a pipe, a file the user may not write) is removed and the log made anew; a log
// in a refused per-user folder of ours is removed. False when no empty log could be left.
bool TruncateVerificationLog();
// False when the text could not be appended to a regular log.
bool AppendVerificationLog(const std::string& a_text);

// The first failure of the log writes since the last reset, with its reason; empty when
// every write succeeded. The run's tests never depend on the log, but its status does.
std::string VerificationLogProblem();
void ResetVerificationLogProblem();

}  // namespace zrs
