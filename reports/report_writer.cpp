// The report script's lifecycle: where it goes, its header and page commands, closing it
// and running the report program on it.

#include "reports/report_writer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <locale>
#include <system_error>

#include "foundation/settings/analysis_options.h"
#include "foundation/files/file_replacement.h"
#include "foundation/files/files_folders.h"
#include "foundation/text/script_text.h"
#include "foundation/text/text_encoding.h"
#include "platform/desktop/main_frame_link.h"
#include "platform/desktop/message_service.h"
#include "platform/system/process.h"
#include "project/project_store.h"

const char* const kReportProgramName = QV7_REPORT_PROGRAM_NAME;

namespace {

// The script was a text-mode file on the original platform: every line ends in CR LF.
const char* const kEol = "\r\n";

const char* const kLockedMessage =
    "The file is locked. Please check if the file is being used by another program before "
    "generating the report.";
const char* const kProgramFailedMessage = "There was an error in generating the report.";
const char* const kScriptHeader = "KDTA Report 1.1";
// In an images folder the writer made: its pictures are the writer's to replace.
const char* const kImagesFolderMark = ".qv7-report-pictures";
// The start of a run folder's name (ScriptPlace::RunFolder); mkdtemp adds six characters.
const char* const kRunFolderPrefix = ".qv7-report-";

// A quoted field of the script.
std::string ScriptQuoted(const std::string& text) { return '"' + EncodeScriptText(text) + '"'; }

// An entry (a link too) at the path.
bool ReportEntryExists(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0 || errno != ENOENT;
}

std::string WithoutTrailingSlash(const std::string& folder) {
  return folder.size() > 1 && folder.back() == '/' ? folder.substr(0, folder.size() - 1) : folder;
}

}  // namespace

EReportWriter::EReportWriter(std::string documentName, int reportType)
    : m_projectPath(GetProjectFileName()),
      m_reportType(reportType),
      m_siUnits(IsSIUnits() != 0),
      m_documentPath(std::move(documentName)) {
  m_script.imbue(std::locale::classic());
}

// An unfinished script's temporary file goes with the writer.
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

EReportWriter::FolderState EReportWriter::MakeOwnFolder(const std::string& folder) {
  const std::string path = WithoutTrailingSlash(folder);
  struct stat st;
  if (::lstat(path.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) return FolderState::kReady;
    ShowMessage(
        3, "Could not create the folder " + folder + ": " +
               (S_ISLNK(st.st_mode) ? "a symbolic link" : "a file") +
               " of that name is in the way and was left as it is; the report was not written.");
    return FolderState::kInTheWay;
  }
  std::error_code ec;
  const std::filesystem::path parent = std::filesystem::path(path).parent_path();
  if (!parent.empty()) std::filesystem::create_directories(parent, ec);
  if (!ec && ::mkdir(path.c_str(), 0777) != 0) ec = std::error_code(errno, std::generic_category());
  if (ec) {
    ShowMessage(3, "Could not create the folder " + folder + ": " + ec.message());
    return FolderState::kNotMade;
  }
  m_madeFolders.push_back(folder);
  return FolderState::kReady;
}

void EReportWriter::Abandon() {
  m_script.close();
  m_scriptFile.reset();
  for (const std::string& picture : m_pictures) ::unlink(picture.c_str());
  m_pictures.clear();
  if (!m_imagesFolder.empty() &&
      std::find(m_madeFolders.begin(), m_madeFolders.end(), m_imagesFolder) != m_madeFolders.end())
    ::unlink((m_imagesFolder + kImagesFolderMark).c_str());
  // A folder that holds anything but what this writer put there stays.
  for (auto folder = m_madeFolders.rbegin(); folder != m_madeFolders.rend(); ++folder)
    ::rmdir(WithoutTrailingSlash(*folder).c_str());
  m_madeFolders.clear();
  m_state = ScriptState::kFailed;
}

bool EReportWriter::IsOwnScript(const std::string& path) const {
  struct stat st;
  if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  std::ifstream in(path, std::ios::binary);
  std::string first;
  std::getline(in, first);
  return first == std::string(kScriptHeader) + "\r";
}

bool EReportWriter::IsOwnImagesFolder() const {
  struct stat st;
  return !m_imagesFolder.empty() &&
         ::lstat((m_imagesFolder + kImagesFolderMark).c_str(), &st) == 0 && S_ISREG(st.st_mode);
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
  m_script.close();
  m_scriptFile.reset();
  m_pictures.clear();
  m_madeFolders.clear();
  m_failedPicture.clear();
  m_state = ScriptState::kFailed;
  m_scriptPath.clear();
  m_imagesFolder.clear();
  m_runFolder.clear();
  m_keepOthersFiles = place == ScriptPlace::BesideDocument;

  // The report program reads the script's texts as UTF-8 (else Windows-1252): another
  // name would become another file.
  if (!IsValidUtf8(m_documentPath) || m_documentPath.find('\0') != std::string::npos) {
    ShowMessage(3, "Could not write the report script for the document " + m_documentPath +
                       ": its name is not UTF-8 text, which the report script cannot carry.");
    return false;
  }

  if (place == ScriptPlace::TempFolder) {
    // Shows its own message when the private folder cannot be made.
    if (!MakeUniqueTempFileName(".rpt", m_scriptPath)) return false;
  } else if (place == ScriptPlace::RunFolder) {
    std::string pattern = GetDirectory(m_documentPath, 0) + kRunFolderPrefix + "XXXXXX";
    if (::mkdtemp(&pattern[0]) == nullptr) {
      ShowMessage(3, "Could not create a working folder for the report beside " + m_documentPath +
                         ": " + std::strerror(errno) + "; the report was not written.");
      Abandon();
      return false;
    }
    m_runFolder = pattern + "/";
    m_madeFolders.push_back(m_runFolder);
    m_scriptPath = m_runFolder + "report.rpt";
  } else {
    const std::string base = GetFileBaseName(m_documentPath);
    const std::string folder = GetDirectory(m_documentPath, 0) + base + "/";
    m_scriptPath = folder + base + ".rpt";
    if (MakeOwnFolder(folder) != FolderState::kReady) {
      Abandon();
      return false;
    }
    if (ReportEntryExists(m_scriptPath) && !IsOwnScript(m_scriptPath)) {
      ShowMessage(
          3, "Could not write the report script " + m_scriptPath +
                 ": a file of that name is in the way and was left as it is. Move it away and make "
                 "the report again.");
      Abandon();
      return false;
    }
  }
  m_imagesFolder = GetDirectory(m_scriptPath, 0) + "images/";
  // Without the folder the pictures cannot be saved; the report program then puts a
  // placeholder in their place, so the rest of the report is still written. Something of
  // the user's in its place is left alone, and the report is not made.
  const size_t madeBefore = m_madeFolders.size();
  const FolderState images = MakeOwnFolder(m_imagesFolder);
  if (images == FolderState::kInTheWay) {
    Abandon();
    return false;
  }
  if (images == FolderState::kReady) {
    // An images folder an earlier run made and left is this writer's again.
    if (m_madeFolders.size() == madeBefore && IsOwnImagesFolder())
      m_madeFolders.push_back(m_imagesFolder);
    if (m_madeFolders.size() > madeBefore) {
      const int mark = ::open((m_imagesFolder + kImagesFolderMark).c_str(),
                              O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
      if (mark >= 0) ::close(mark);
    }
  }

  m_scriptFile = std::make_unique<FileReplacement>();
  if (m_scriptFile->Begin(m_scriptPath)) {
    m_script.clear();
    m_script.open(m_scriptFile->TemporaryPath(),
                  std::ios::out | std::ios::trunc | std::ios::binary);
  }
  if (!m_script.is_open()) {
    const std::string reason =
        m_scriptFile->Problem().empty() ? std::string() : ": " + m_scriptFile->Problem();
    ShowMessage(3, "Could not write the report script " + m_scriptPath + reason);
    Abandon();
    return false;
  }
  m_state = ScriptState::kOpen;
  m_pictureCounter = 0;
  WriteHeader();
  return true;
}

std::string PrintedText(std::string text) {
  static const std::string kOrdinal = "\xC2\xBA";
  static const std::string kDegree = "\xC2\xB0";
  for (std::size_t at = text.find(kOrdinal); at != std::string::npos;
       at = text.find(kOrdinal, at + kDegree.size()))
    text.replace(at, kOrdinal.size(), kDegree);
  return text;
}

void EReportWriter::WriteHeader() {
  m_script.unsetf(std::ios::floatfield);
  m_script.precision(m_precisionOffset + 2);
  m_script << kScriptHeader << kEol << kEol;
  m_script << "REPORT_FILENAME\t" << ScriptQuoted(m_documentPath) << kEol;
  if (m_reportType == kReportWord) m_script << "TYPE\tdocx" << kEol << kEol;
  if (m_lineSpacing > 0) m_script << "DEFAULT_LINESPACING\t" << m_lineSpacing << kEol << kEol;
  if (m_spaceBefore >= 0) m_script << "DEFAULT_SPACE_BEFORE\t" << m_spaceBefore << kEol << kEol;
  if (m_spaceAfter >= 0) m_script << "DEFAULT_SPACE_AFTER\t" << m_spaceAfter << kEol << kEol;
  if (m_reportType == kReportExcel) m_script << "TYPE\txlsx" << kEol << kEol;
  m_script << "BEGIN_REPORT" << kEol;
}

void EReportWriter::HoldHeading(const std::string& text, int level) {
  if (m_state == ScriptState::kNotBegun) BeginReport(ScriptPlace::BesideDocument);
  // Nested where it was held, wherever it is written.
  if (IsScriptOpen())
    m_heldHeadings.emplace_back(text, level >= 1 ? level + m_headingOffset : level);
}

void EReportWriter::WriteHeldHeadings() {
  if (m_keepHeadingsHeld || m_heldHeadings.empty()) return;
  std::vector<std::pair<std::string, int>> held;
  held.swap(m_heldHeadings);
  const int offset = m_headingOffset;
  m_headingOffset = 0;
  for (const auto& heading : held) WriteHeading(heading.first, heading.second);
  m_headingOffset = offset;
}

void EReportWriter::WriteHeading(const std::string& text, int level) {
  if (m_state == ScriptState::kNotBegun) BeginReport(ScriptPlace::BesideDocument);
  if (!IsScriptOpen()) return;
  if (level >= 1) WriteHeldHeadings();
  std::string line = PrintedText(text);
  ReplaceChar(line, '\n', ' ');
  m_script << "WRITE_HEADING\t" << ScriptQuoted(line) << '\t'
           << (level >= 1 ? level + m_headingOffset : level) << kEol;
}

std::string EReportWriter::AddPicture(std::string name, const double& width, const bool& trace) {
  std::error_code ec;
  std::string path;
  if (!name.empty() && std::filesystem::exists(name, ec)) {
    path = name;
  } else {
    path = m_imagesFolder +
           (name.empty() ? std::to_string(m_pictureCounter++) : GetFileBaseName(name)) + ".bmp";
    if (IsScriptOpen() &&
        std::find(m_pictures.begin(), m_pictures.end(), path) == m_pictures.end()) {
      if (m_keepOthersFiles && ReportEntryExists(path) && !IsOwnImagesFolder()) {
        ShowMessage(
            3, "Could not write the picture " + path +
                   ": a file of that name is in the way and was left as it is; the report was not "
                   "written. Move it away and make the report again.");
        Abandon();
        return path;
      }
      m_pictures.push_back(path);
    }
  }
  if (trace) DebugTrace(path);
  WritePictureCommand(path, width);
  return path;
}

void EReportWriter::WritePictureCommand(std::string path, const double& width) {
  if (!IsScriptOpen()) return;
  WriteHeldHeadings();
  m_script << "ADD_PICTURE\t" << ScriptQuoted(path);
  if (width > 0) m_script << "\tINCHES\t" << width;
  m_script << kEol;
}

void EReportWriter::PictureNotSaved(const std::string& path) {
  if (m_failedPicture.empty()) m_failedPicture = path;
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
  // A report without one of its pictures would pass for whole.
  if (!m_failedPicture.empty()) {
    ShowMessage(3, "Could not write the picture " + m_failedPicture +
                       "; the report was not made and an earlier document was left as it is.");
    Abandon();
    return;
  }
  // A heading with nothing after it would stand bare.
  m_keepHeadingsHeld = false;
  m_heldHeadings.clear();
  m_script << "END_REPORT" << kEol;
  m_script.close();
  if (m_script.fail() || !m_scriptFile || !m_scriptFile->Commit()) {
    const std::string reason = m_scriptFile && !m_scriptFile->Problem().empty()
                                   ? ": " + m_scriptFile->Problem()
                                   : std::string();
    ShowMessage(3, "Could not write the report script " + m_scriptPath + reason);
    Abandon();
    return;
  }
  m_scriptFile.reset();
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
  const bool started = !folder.empty() && LaunchProcess({program, "-filename", m_scriptPath},
                                                        folder, true, false, &exitCode);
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
  // The script and pictures go on every path: left, they would be in the way of the next run.
  RemoveTemporaryFiles();
  if (exitCode != 0) {
    ShowMessage(3, kProgramFailedMessage);
    return false;
  }
  OpenDocument();
  return true;
}

void EReportWriter::RemoveTemporaryFiles() {
  if (!m_deleteTemporaryFiles) return;
  std::string failed;
  auto note = [&failed](const std::string& path, int error) {
    failed += "\n" + path + ": " + std::strerror(error);
  };
  // Only the script this writer put in place: one of the user's is never in its place.
  if (m_state == ScriptState::kClosed && !m_scriptPath.empty() &&
      ::unlink(m_scriptPath.c_str()) != 0 && errno != ENOENT)
    note(m_scriptPath, errno);
  // A picture that could not be saved is not there.
  for (const std::string& picture : m_pictures)
    if (::unlink(picture.c_str()) != 0 && errno != ENOENT) note(picture, errno);
  m_pictures.clear();
  // The images folder goes only when this writer made it and nothing else is in it; the
  // folder named after the document stays.
  const bool madeImages =
      !m_imagesFolder.empty() &&
      std::find(m_madeFolders.begin(), m_madeFolders.end(), m_imagesFolder) != m_madeFolders.end();
  if (madeImages) ::unlink((m_imagesFolder + kImagesFolderMark).c_str());
  if (madeImages && ::rmdir(WithoutTrailingSlash(m_imagesFolder).c_str()) != 0 && errno != ENOENT &&
      errno != ENOTEMPTY && errno != EEXIST)
    note(m_imagesFolder, errno);
  // A run folder is the run's alone: it goes whole once its files are gone.
  if (!m_runFolder.empty() && ::rmdir(WithoutTrailingSlash(m_runFolder).c_str()) != 0 &&
      errno != ENOENT)
    note(m_runFolder, errno);
  if (!m_extraTempFolder.empty()) {
    std::error_code ec;
    std::filesystem::remove_all(m_extraTempFolder, ec);
    if (ec) failed += "\n" + m_extraTempFolder + ": " + ec.message();
  }
  if (!failed.empty()) ShowMessage(2, "Could not remove the temporary report files:" + failed);
}
