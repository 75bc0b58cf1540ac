#pragma once
// The result files a host reads after an open-run-save run: the result tables (".rst"),
// one record per culvert and flow (".rsql") and the profile plot series (".plt"), with
// the profile bitmaps on request. Every line ends in CR LF; doubles are written with six
// significant digits in the classic locale.

#include <string>
#include <vector>

class ECrossing;

extern std::string g_resultTableFileName;
extern std::string g_resultRecordFileName;
extern std::string g_resultPlotFileName;
extern std::vector<std::string> g_resultPictureFiles;
extern bool g_writeResultPictures;

// The project path without a trailing ".qv7" in any case (the whole path when it has
// none); the result files and bitmaps share this stem.
std::string ResultFileStem(const std::string& projectPath);

// What the open-run-save writer ended with.
struct HostResultStatus {
  bool tableFileOpened = false;   // false: nothing was written
  bool allWritten = false;        // every file and bitmap was written and closed
  std::string error;              // why not, for standard error
};

// The open-run-save pass: opens the three named files (replacing them), then for every
// crossing the framing lines, the analysis, the plot switch and WriteResults. Nothing
// but the truncation happens when the ".rst" file does not open.
HostResultStatus WriteHostResultFiles(std::vector<ECrossing>& crossings, bool plots);

// Names and switches back to empty (test fixtures).
void ResetHostResultFiles();
