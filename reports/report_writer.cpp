// The report script's lifecycle: where it goes, its header and page commands, closing it
// and running the report program on it.

#include "reports/report_writer.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iomanip>
#include <iostream>
#include <locale>
#include <system_error>

#include "foundation/analysis_options.h"
#include "foundation/files_folders.h"
#include "platform/main_frame_link.h"
#include "platform/message_service.h"
#include "platform/process.h"
#include "project/project_store.h"

const char* const kReportProgramName = QV7_REPORT_PROGRAM_NAME;

namespace {

// The script was a text-mode file on the original platform: every line ends in CR LF.
const char* const kEol = "\r\n";

const char* const kLockedMessage =
    "The file is locked. Please check if the file is being used by another program before "
    "generating the report.";
const char* const kProgramFailedMessage = "There was an error in generating the report.";

}  // namespace

EReportWriter::EReportWriter(std::string documentName, int reportType)
    : m_projectPath(GetProjectFileName()),
      m_reportType(reportType),
      m_siUnits(IsSIUnits() != 0),
      m_documentPath(std::move(documentName)) {
  m_script.imbue(std::locale::classic());
}

EReportWriter::~EReportWriter() = default;

void EReportWriter::SetOutputExtension() {
  m_documentPath = RemoveKnownExtension(m_documentPath);
  if (m_reportType == kReportWord) {
    m_documentPath += ".docx";
  } else if (m_reportType == kReportExcel) {
    m_documentPath += ".xlsx";
  }
}

bool EReportWriter::CheckOutputWritable() { return CheckFileWritable(m_documentPath); }

bool EReportWriter::CheckFileWritable(const std::string& path) {
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) return true;
  if (std::FILE* f = std::fopen(path.c_str(), "a+")) {
    std::fclose(f);
    return true;
  }
  ShowMessage(2, kLockedMessage);
  return false;
}

bool EReportWriter::MakeFolder(const std::string& folder) {
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) {
    ShowMessage(3, "Could not create the folder " + folder + ": " + ec.message());
    return false;
  }
  return true;
}

bool EReportWriter::BeginReport(ScriptPlace place) {
  SetOutputExtension();
  // The report program runs in the program folder: a relative document path would be
  // written there and opened from here.
  if (!m_documentPath.empty()) {
    std::error_code ec;
    const std::filesystem::path absolute = std::filesystem::absolute(m_documentPath, ec);
    if (!ec) m_documentPath = absolute.string();
  }
  m_state = ScriptState::kFailed;
  m_scriptPath.clear();
  m_imagesFolder.clear();

  if (place == ScriptPlace::TempFolder) {
    // Shows its own message when the private folder cannot be made.
    if (!MakeUniqueTempFileName(".rpt", m_scriptPath)) return false;
  } else {
    const std::string base = GetFileBaseName(m_documentPath);
    const std::string folder = GetDirectory(m_documentPath, 0) + base + "/";
    m_scriptPath = folder + base + ".rpt";
    if (!MakeFolder(folder)) return false;
  }

  m_script.close();
  m_script.clear();
  m_script.open(m_scriptPath, std::ios::out | std::ios::trunc | std::ios::binary);
  if (!m_script.is_open()) {
    ShowMessage(3, "Could not write the report script " + m_scriptPath);
    return false;
  }
  m_state = ScriptState::kOpen;
  m_pictureCounter = 0;
  m_imagesFolder = GetDirectory(m_scriptPath, 0) + "images/";
  // Without the folder the pictures cannot be saved; the report program then puts a
  // placeholder in their place, so the rest of the report is still written.
  MakeFolder(m_imagesFolder);
  WriteHeader();
  return true;
}

void EReportWriter::WriteHeader() {
  m_script.unsetf(std::ios::floatfield);
  m_script.precision(m_precisionOffset + 2);
  m_script << "KDTA Report 1.1" << kEol << kEol;
  m_script << "REPORT_FILENAME\t\"" << m_documentPath << '"' << kEol;
  if (m_reportType == kReportWord) m_script << "TYPE\tdocx" << kEol << kEol;
  if (m_lineSpacing > 0) m_script << "DEFAULT_LINESPACING\t" << m_lineSpacing << kEol << kEol;
  if (m_spaceBefore >= 0) m_script << "DEFAULT_SPACE_BEFORE\t" << m_spaceBefore << kEol << kEol;
  if (m_spaceAfter >= 0) m_script << "DEFAULT_SPACE_AFTER\t" << m_spaceAfter << kEol << kEol;
  if (m_reportType == kReportExcel) m_script << "TYPE\txlsx" << kEol << kEol;
  m_script << "BEGIN_REPORT" << kEol;
}

void EReportWriter::WriteHeading(const std::string& text, int level) {
  if (m_state == ScriptState::kNotBegun) BeginReport(ScriptPlace::BesideDocument);
  if (!IsScriptOpen()) return;
  std::string line = text;
  ReplaceChar(line, '\n', ' ');
  m_script << "WRITE_HEADING\t\"" << line << "\"\t" << level << kEol;
}

std::string EReportWriter::AddPicture(std::string name, const double& width, const bool& trace) {
  std::error_code ec;
  std::string path;
  if (!name.empty() && std::filesystem::exists(name, ec)) {
    path = name;
  } else if (name.empty()) {
    path = m_imagesFolder + std::to_string(m_pictureCounter++) + ".bmp";
  } else {
    path = m_imagesFolder + GetFileBaseName(name) + ".bmp";
  }
  if (trace) DebugTrace(path);
  WritePictureCommand(path, width);
  return path;
}

void EReportWriter::WritePictureCommand(std::string path, const double& width) {
  if (!IsScriptOpen()) return;
  m_script << "ADD_PICTURE\t\"" << path << '"';
  if (width > 0) m_script << "\tINCHES\t" << width;
  m_script << kEol;
}

void EReportWriter::ChangeMargin(const double& m1, const double& m2, const double& m3,
                                 const double& m4) {
  if (!IsScriptOpen()) return;
  m_script << std::fixed << std::setprecision(2);
  m_script << "CHANGE_MARGIN " << m1 << ' ' << m2 << ' ' << m3 << ' ' << m4 << kEol;
}

void EReportWriter::ChangeOrientation() {
  if (!IsScriptOpen()) return;
  m_script << "CHANGE_ORIENTATION" << kEol;
}

void EReportWriter::CloseScript() {
  if (!IsScriptOpen()) return;
  m_script << "END_REPORT" << kEol;
  m_script.close();
  if (m_script.fail()) {
    ShowMessage(3, "Could not write the report script " + m_scriptPath);
    m_state = ScriptState::kFailed;
    return;
  }
  m_state = ScriptState::kClosed;
}

bool EReportWriter::EndReport() {
  CloseScript();
  if (m_state != ScriptState::kClosed) return false;
  return RunReportProgram();
}

bool EReportWriter::RunReportProgram() {
  if (m_state != ScriptState::kClosed) return false;
  const std::string folder = GetProgramFolder();
  const std::string program = folder + kReportProgramName;
  int exitCode = 1;
  // An empty program folder would turn the name into a PATH search.
  const bool started = !folder.empty() &&
                       LaunchProcess({program, "-filename", m_scriptPath}, folder, true, false,
                                     &exitCode);
  if (MainFrameLink* link = GetMainFrameLink()) link->RestoreMainWindow();
  if (!started) {
    const char* cause = "it could not be started";
    if (folder.empty()) {
      cause = "the program folder is not known";
    } else if (::access(program.c_str(), X_OK) != 0) {
      cause = std::strerror(errno);
    }
    std::cerr << "Report program " << program << ": " << cause << '\n';
    exitCode = 1;
  }
  if (exitCode != 0) {
    ShowMessage(3, kProgramFailedMessage);
    return false;
  }
  RemoveTemporaryFiles();
  OpenDocument();
  return true;
}

void EReportWriter::RemoveTemporaryFiles() {
  if (!m_deleteTemporaryFiles) return;
  std::string failed;
  auto remove = [&failed](const std::string& path, bool tree) {
    if (path.empty()) return;
    std::error_code ec;
    if (tree) {
      std::filesystem::remove_all(path, ec);
    } else {
      std::filesystem::remove(path, ec);
    }
    if (ec) failed += "\n" + path + ": " + ec.message();
  };
  remove(m_scriptPath, false);
  remove(m_imagesFolder, true);
  remove(m_extraTempFolder, true);
  if (!failed.empty()) ShowMessage(2, "Could not remove the temporary report files:" + failed);
}
