// Documents to PDF through LibreOffice, and the PDF's text and page sizes read back with
// poppler's tools: the end-to-end check of the documents suites.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "support/test_support.h"

extern char** environ;

namespace pdftext {

constexpr int kConvertSeconds = 120;  // LibreOffice's first start builds its profile

// Runs argv (no shell) with standard output into outFile; the exit status, or -1.
inline int RunTo(const std::vector<std::string>& argv, const std::string& outFile) {
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0600);
  pid_t pid = 0;
  const int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return -1;
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

inline bool OnPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::stringstream dirs(path ? path : "");
  for (std::string d; std::getline(dirs, d, ':');) {
    if (!d.empty() && ::access((d + "/" + program).c_str(), X_OK) == 0) return true;
  }
  return false;
}

// The documents to PDF in one LibreOffice run (its start dominates the time), its profile and
// output inside work (ending in '/'); then each PDF's text and its "pdfinfo" output. False
// (with a failure under CI) without LibreOffice.
inline bool ConvertToPdf(const std::vector<std::string>& documents, const std::string& work,
                         std::vector<std::string>& texts, std::vector<std::string>& infos) {
  using qv7test::ReadFileBytes;
  if (!OnPath("soffice") || !OnPath("pdftotext") || !OnPath("pdfinfo")) {
    if (qv7test::RunningUnderCI()) {
      ADD_FAILURE() << "LibreOffice (soffice) and poppler-utils are required under CI";
    }
    return false;
  }
  const std::string out = work + "pdf/";
  std::vector<std::string> argv = {
      "timeout",      std::to_string(kConvertSeconds),
      "soffice",      "--headless",
      "--norestore",  "-env:UserInstallation=file://" + work + "profile",
      "--convert-to", "pdf",
      "--outdir",     out};
  argv.insert(argv.end(), documents.begin(), documents.end());
  const std::string log = work + "soffice.txt";
  EXPECT_EQ(RunTo(argv, log), 0) << ReadFileBytes(log);
  for (const std::string& document : documents) {
    const std::string pdf = out + std::filesystem::path(document).stem().string() + ".pdf";
    EXPECT_TRUE(std::filesystem::exists(pdf)) << ReadFileBytes(log);
    EXPECT_EQ(RunTo({"pdftotext", "-layout", pdf, "-"}, work + "text.txt"), 0);
    EXPECT_EQ(RunTo({"pdfinfo", "-f", "1", "-l", "100", pdf}, work + "info.txt"), 0);
    texts.push_back(ReadFileBytes(work + "text.txt"));
    infos.push_back(ReadFileBytes(work + "info.txt"));
  }
  return true;
}

// What a poppler tool (argv, the PDF among its arguments) writes, or "" when it failed.
inline std::string ToolOutput(const std::vector<std::string>& argv, const std::string& work) {
  const std::string out = work + "tool.txt";
  if (RunTo(argv, out) != 0) return std::string();
  return qv7test::ReadFileBytes(out);
}

}  // namespace pdftext
