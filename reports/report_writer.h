#pragma once
// EReportWriter: the report script, tab-separated commands with CR LF line ends, that our
// report program turns into a .docx or .xlsx; with the labelled values, tables, worksheet
// blocks and grid exports through which every report section writes.

#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class CSpreadSheetZOLT;
class FileReplacement;

// File name of the report program in the program folder (one build-time constant).
extern const char* const kReportProgramName;

// A table row (cells) and a list of rows; the labelled-value writers collect
// (label, value, units) rows into such a list in collect-rows mode.
using ReportRow = std::vector<std::string>;
using ReportRows = std::vector<ReportRow>;

// Where BeginReport puts the script and its images folder.
enum class ScriptPlace {
  TempFolder,      // this process's private temporary folder, a new GUID name
  BesideDocument,  // <doc folder>/<doc base>/<doc base>.rpt
  // A new folder of this run's own beside the document, <doc folder>/.qv7-report-XXXXXX/
  // (mode 0700), holding report.rpt and images/; it goes with the temporary files. Two runs
  // for one document then never share a working file.
  RunFolder,
};

// A text as the report prints it: the shape database writes a degree as the ordinal sign
// (U+00BA), which the report prints as the degree sign.
std::string PrintedText(std::string text);
// A unit as the report prints it: powers as superscripts ("ft^2" is "ft²") and an SI flow
// as "m³/s" ("cms" is the conversion's key, not a printed unit). Others unchanged.
std::string PrintedUnit(const std::string& unit);
// A table header cell with each parenthesised unit printed so ("Flow (cms)" is "Flow (m³/s)").
std::string PrintedHeader(std::string cell);

// Report types.
constexpr int kReportWord = 0;   // .docx
constexpr int kReportExcel = 1;  // .xlsx

class EReportWriter {
 public:
  // The SI flag comes from the current unit system, the project path from the store.
  EReportWriter(std::string documentName, int reportType);
  ~EReportWriter();
  EReportWriter(const EReportWriter&) = delete;
  EReportWriter& operator=(const EReportWriter&) = delete;

  // ---- document and script ----
  // The document path without a known extension, plus the report type's extension.
  void SetOutputExtension();
  // What the save-file dialog is asked: the document's filter, default extension and the
  // proposed file (beside the project under its name, else the current document path).
  // Refreshes the SI flag and the project path; the document path becomes the proposal.
  struct OutputFileRequest {
    std::string title;
    std::string filter;            // "name|patterns||"
    std::string defaultExtension;  // ".docx" or ".xlsx"
    std::string proposedPath;
    bool confirmOverwrite = true;
  };
  OutputFileRequest ProposeOutputFile(const std::string& title);
  // The file chosen in the dialog becomes the document, with the report type's extension
  // forced; true when it can be written (otherwise the locked-file message was shown).
  bool AcceptOutputFile(const std::string& chosen);
  // The save-file dialog on the proposal; true when a writable file was chosen. Cancel
  // keeps the proposal as the document path.
  bool ChooseOutputFile(const std::string& title);
  bool CheckOutputWritable();
  // True when nothing exists at the path, or it opens for appending (nothing is written);
  // otherwise shows the locked-file message.
  bool CheckFileWritable(const std::string& path);
  // Opens the script and writes its header. False, with a message shown, when the script
  // cannot be written; every later write and EndReport then do nothing. Beside the document
  // nothing of the user's is replaced or written through: a link or a file in place of the
  // report folder or its images folder, an existing script, or (later, in AddPicture) an
  // existing picture of the same name abandons the report, and what it wrote is removed.
  // A document name that is not UTF-8 text (or holds a NUL) is refused: the report program
  // would write another file.
  bool BeginReport(ScriptPlace place);
  // Begins the script beside the document first when none was begun. A heading of level 1 or
  // more writes the held headings first.
  void WriteHeading(const std::string& text, int level);
  // A heading that waits for the first text, table or picture after it: a page turn or a
  // margin change written meanwhile goes before it, so it opens the page its part starts on.
  // Nothing after it at all: it is left out.
  void HoldHeading(const std::string& text, int level);
  // Reserves a picture file (an existing path as it is, else <images>/<base>.bmp, an empty
  // name numbered 0.bmp, 1.bmp, ...), writes its ADD_PICTURE line and returns the path.
  // width in inches; 0 or less writes no INCHES field.
  std::string AddPicture(std::string name, const double& width, const bool& trace);
  void WritePictureCommand(std::string path, const double& width);
  // A reserved picture that the drawing system could not save (a full disk): the report is
  // not made, and EndReport and CloseScript fail.
  void PictureNotSaved(const std::string& path);
  // The four values in the given order (the report program reads top, bottom, left,
  // right, in inches). From here on the script writes numbers fixed with two decimals.
  void ChangeMargin(const double& m1, const double& m2, const double& m3, const double& m4);
  void ChangeOrientation();
  // Writes END_REPORT, closes the script and only then puts it in its place (it is written
  // to a temporary file beside it): a script is there whole or not at all. A write failure
  // is shown and abandons the report.
  void CloseScript();
  // CloseScript, then RunReportProgram; nothing when no script was begun or it failed.
  // True when the report program wrote the document.
  bool EndReport();
  // Runs the report program on the closed script and waits; removes the temporary files, and
  // on success opens the document. False (message shown) when it failed.
  bool RunReportProgram();
  // When temporary files are deleted: exactly what this writer wrote, the script and its
  // pictures, then the images folder if this writer made it and it is empty now, and the
  // extra temporary folder. Nothing else in those folders is touched.
  void RemoveTemporaryFiles();

  // ---- unit labels in the report's system ----
  std::string GetAreaUnits() const;
  std::string GetFlowUnits() const;
  std::string GetLengthUnits() const;
  std::string GetStressUnits() const;
  std::string GetSlopeUnits() const;
  std::string GetSmallLengthUnits() const;
  // A barrel size or embedment: whole millimetres, as a drawing gives them; ft and in at 2.
  static int SizeDecimals(const std::string& units) { return units == "mm" ? 0 : 2; }
  std::string GetVelocityUnits() const;

  // ---- values (U.S. customary in; decimals written = decimals + precision offset) ----
  std::string FormatFlow(const double& value, int decimals) const;    // cfs
  std::string FormatLength(const double& value, int decimals) const;  // ft
  // Collect-rows mode with a row list: appends (label, value, units). Otherwise one
  // paragraph "label[: value][ units]", written unchanged.
  void WriteParagraph(const std::string& label, const std::string& valueText,
                      const std::string& units, ReportRows* rows = nullptr,
                      const std::string& style = std::string());
  void WriteValue(const std::string& label, const double& value, const std::string& units,
                  int decimals, ReportRows* rows = nullptr,
                  const std::string& style = std::string());
  // SI: converted from one unit to the other and written with the second; else as given.
  void WriteConvertedValue(const std::string& label, const double& value,
                           const std::string& fromUnit, const std::string& toUnit, int decimals,
                           ReportRows* rows = nullptr, const std::string& style = std::string());
  void WriteInteger(const std::string& label, const int& value, const std::string& units,
                    ReportRows* rows = nullptr, const std::string& style = std::string());
  void WriteArea(const std::string& label, const double& value, int decimals,  // ft^2
                 ReportRows* rows = nullptr, const std::string& style = std::string());
  void WriteFlow(const std::string& label, const double& value, int decimals,  // cfs
                 ReportRows* rows = nullptr, const std::string& style = std::string());
  void WriteLength(const std::string& label, const double& value, int decimals,  // ft
                   ReportRows* rows = nullptr, const std::string& style = std::string());
  void WriteStress(const std::string& label, const double& value, int decimals,  // lb/ft^2
                   ReportRows* rows = nullptr, const std::string& style = std::string());
  void WriteSmallLength(const std::string& label, const double& value, int decimals,  // in
                        ReportRows* rows = nullptr, const std::string& style = std::string());
  void WriteVelocity(const std::string& label, const double& value, int decimals,  // ft/s
                     ReportRows* rows = nullptr, const std::string& style = std::string());
  // Never converted: only the label follows the unit system.
  void WriteSlope(const std::string& label, const double& value, int decimals,  // ft/ft
                  ReportRows* rows = nullptr, const std::string& style = std::string());

  // ---- tables ----
  // Word table: the data rows, then WRITE_TABLE with the header. No rows: nothing but
  // the style. Double quotes in cells are written as the byte 0x87.
  void WriteTable(const ReportRow& header, ReportRows rows, const std::string& style);
  // Excel block at a 1-based worksheet cell; an empty header puts the first row on DATA.
  void WriteSheet(const ReportRow& header, ReportRows rows, const int& firstRow,
                  const int& firstColumn, const std::string& style);
  // The grid's row 0 as the header and the other rows as data, under the title (level 0)
  // and the subtitle; begins the script beside the document when none was begun.
  void WriteGrid(const CSpreadSheetZOLT& grid, const std::string& title,
                 const std::string& subtitle);

  // ---- state ----
  const std::string& GetDocumentPath() const { return m_documentPath; }
  void SetDocumentPath(std::string path) { m_documentPath = std::move(path); }
  const std::string& GetScriptPath() const { return m_scriptPath; }
  const std::string& GetImagesFolder() const { return m_imagesFolder; }  // ends in '/'
  bool IsScriptOpen() const { return m_state == ScriptState::kOpen; }
  // Ended with END_REPORT and written whole.
  bool IsScriptClosed() const { return m_state == ScriptState::kClosed; }

  // Settings a caller may change before BeginReport (the collect-rows switch and the
  // precision offset at any time).
  std::string m_extraTempFolder;   // removed with the temporary files
  std::string m_projectPath;       // the project file (GetProjectFileName)
  int m_precisionOffset = 0;       // added to every requested number of decimals
  int m_headingOffset = 0;         // added to every heading level from 1 (a section nested deeper)
  int m_reportType = kReportWord;  // kReportWord or kReportExcel
  double m_lineSpacing = -1.0;     // DEFAULT_LINESPACING when > 0 (times single spacing)
  double m_spaceBefore = -1.0;     // DEFAULT_SPACE_BEFORE when >= 0 (pt)
  double m_spaceAfter = -1.0;      // DEFAULT_SPACE_AFTER when >= 0 (pt)
  bool m_siUnits = false;          // the report shows SI units
  bool m_deleteTemporaryFiles = true;
  bool m_collectRows = false;  // labelled values go into row lists (table mode)

 protected:
  // While set, writes leave the held headings waiting (the report's title goes above them).
  bool m_keepHeadingsHeld = false;

 private:
  enum class ScriptState { kNotBegun, kOpen, kFailed, kClosed };

  void WriteHeader();
  void WriteCells(const char* keyword, const ReportRow& cells);
  void WriteTableStyle(const std::string& style);
  std::string FormatNumber(double value, int decimals) const;
  enum class FolderState { kReady, kInTheWay, kNotMade };
  // A real folder at the path (ending in '/'), made when missing (and then remembered as
  // this writer's); kInTheWay (message shown) when a link or a file stands there.
  FolderState MakeOwnFolder(const std::string& folder);
  // The report cannot go on: the unfinished script, the pictures and the empty folders this
  // writer made are removed.
  void Abandon();
  // The document opener on the written document; its failure is shown.
  void OpenDocument();

  // A run that ends before its clean-up (a kill) leaves its script and pictures: the script is
  // known by its header, the pictures by this mark in the images folder the writer made, and
  // the next report replaces them. The user's own files carry neither and stay protected.
  bool IsOwnScript(const std::string& path) const;
  bool IsOwnImagesFolder() const;

  void WriteHeldHeadings();

  std::vector<std::pair<std::string, int>> m_heldHeadings;
  int m_pictureCounter = 0;
  std::string m_failedPicture;  // the first picture that could not be saved
  std::string m_documentPath;
  std::string m_scriptPath;
  std::string m_imagesFolder;
  std::string m_runFolder;  // ends in '/'; only for ScriptPlace::RunFolder
  std::ofstream m_script;
  std::unique_ptr<FileReplacement> m_scriptFile;  // the script's temporary file until it is closed
  std::vector<std::string> m_pictures;            // picture files reserved in the images folder
  std::vector<std::string> m_madeFolders;         // folders this writer made, in order
  bool m_keepOthersFiles = false;                 // beside the document: refuse what is in the way
  ScriptState m_state = ScriptState::kNotBegun;
};
