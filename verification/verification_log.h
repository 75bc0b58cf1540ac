// The verification log "zrs_test_log.txt" in the per-user folder: a run that enters a
// test truncates it, and a run without failures then appends " OK!".
#pragma once

#include <string>

namespace zrs {

// The log's path; empty when the per-user folder cannot be made.
std::string VerificationLogPath();
// Replaces the path (tests); an empty text returns to the per-user folder.
void SetVerificationLogPath(const std::string& a_path);

// Both pass over any failure: the run's result never depends on the log.
void TruncateVerificationLog();
void AppendVerificationLog(const std::string& a_text);

}  // namespace zrs
