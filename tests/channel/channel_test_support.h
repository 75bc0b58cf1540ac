// Shared fixture of the channel suites: the log goes to a private data folder and standard
// output is captured, so each test sees exactly the messages it caused.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "channel/channel_log.h"
#include "channel/profile_database.h"
#include "foundation/text/card_format.h"
#include "foundation/files/files_folders.h"
#include "support/test_support.h"

namespace channeltest {

class LogCapture {
 public:
  LogCapture() : m_env("XDG_DATA_HOME", m_dir.path().c_str()) {
    ResetChannelLog();
    testing::internal::CaptureStdout();
  }
  ~LogCapture() {
    if (m_capturing) testing::internal::GetCapturedStdout();
    ResetChannelLog();
  }
  // Standard output since construction (ends the capture).
  std::string Output() {
    if (m_capturing) {
      m_output = testing::internal::GetCapturedStdout();
      m_capturing = false;
    }
    return m_output;
  }
  // The lines written to standard output.
  std::vector<std::string> Lines() {
    std::vector<std::string> lines;
    std::istringstream in(Output());
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  std::string LogPath() const { return m_dir.path() + "Brenlow/KT12/kt12.log"; }
  const std::string& DataFolder() const { return m_dir.path(); }

 private:
  qv7test::ScopedTempDir m_dir;
  qv7test::ScopedEnv m_env;
  bool m_capturing = true;
  std::string m_output;
};

// A private data folder for the settings database, loaded afresh on first use; neither the
// folder nor its parent exists at first.
class DatabaseHome {
 public:
  DatabaseHome() : m_env("XDG_DATA_HOME", DataFolder().c_str()) { ResetProfileDatabase(); }
  ~DatabaseHome() { ResetProfileDatabase(); }
  std::string DataFolder() const { return m_dir.path() + "home/data/"; }
  std::string DatabaseFolder() const { return DataFolder() + "Brenlow/QV7/"; }
  std::string DatabasePath() const { return DatabaseFolder() + "DatabaseQV.qdb"; }
  // Writes a file into the database folder, made first.
  void Put(const std::string& a_name, const std::string& a_bytes) const {
    MakeFolderLevels(DatabaseFolder());
    qv7test::WriteFileBytes(DatabaseFolder() + a_name, a_bytes);
  }

 private:
  qv7test::ScopedTempDir m_dir;
  qv7test::ScopedEnv m_env;
};

// Writes a card file at the path through the writer (which must succeed); gives its bytes.
template <typename Writer>
std::string WriteCards(const std::string& a_path, Writer a_writer) {
  FILE* f = OpenCardFileForWrite(a_path);
  EXPECT_NE(f, nullptr);
  if (!f) return std::string();
  EXPECT_TRUE(a_writer(f));
  std::fclose(f);
  return qv7test::ReadFileBytes(a_path);
}

// Runs a reader over the bytes as a card file; returns the reader's result.
template <typename Reader>
bool ReadCards(const std::string& a_bytes, Reader a_reader) {
  qv7test::ScopedTempDir dir;
  const std::string path = dir.path() + "cards.txt";
  qv7test::WriteFileBytes(path, a_bytes);
  CardFilePtr f(OpenCardFileForRead(path));
  EXPECT_TRUE(f);
  return a_reader(f.get());
}

// Independent hand hydraulics (U.S. customary).
inline double ManningQ(double n, double area, double perimeter, double slope) {
  return 1.486 / n * area * std::pow(area / perimeter, 2.0 / 3.0) * std::sqrt(slope);
}

}  // namespace channeltest
