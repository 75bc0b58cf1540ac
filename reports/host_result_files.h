#pragma once
// The result files a host reads after an open-run-save run: the result tables (".rst"),
// one record per culvert and flow (".rsql") and the profile plot series (".plt"), with
// the profile bitmaps on request. Every line ends in CR LF; doubles are written with six
// significant digits in the classic locale.

#include <functional>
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
  bool tableFileOpened = false;  // false: nothing was written
  bool allWritten = false;       // every file and bitmap was written and closed
  std::string error;             // why not, for standard error
  int crossingsNotComputed = 0;  // refused by the check, or declined by the analysis
};

// Decides before the analysis whether a crossing is computed (false: its input has errors,
// which the check reports itself).
using CrossingRunCheck = std::function<bool(ECrossing&)>;

// The open-run-save pass: begins the three named files (each a temporary file beside it; a
// name that is a folder, a pipe or not writable refuses the run before anything is computed),
// then for every crossing the framing lines, the check, the analysis, the plot switch and
// WriteResults. A crossing the check refuses gets only its framing lines. The three files
// replace the earlier ones together, only when all are whole and every picture was saved;
// otherwise the earlier ones stay and error gives the file and the reason ("No space left on
// device"). A failed write ends the pass at its crossing. Prints nothing on standard output:
// the caller announces the success.
// The profile pictures are <stem>--Culvert<c>--WaterProfile<i>.bmp for a project of one
// crossing and <stem>--Crossing<k>--Culvert<c>--WaterProfile<i>.bmp (k from 0, in project
// order) for every crossing of a project of more.
HostResultStatus WriteHostResultFiles(std::vector<ECrossing>& crossings, bool plots,
                                      const CrossingRunCheck& check = nullptr);

// The line a host waits for, "QV-7 Has Run and written its files successfully!", once per
// crossing written.
void AnnounceResultsWritten(size_t crossings);

// Names and switches back to empty (test fixtures).
void ResetHostResultFiles();
