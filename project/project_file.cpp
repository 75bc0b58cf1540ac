#include "project/project_file.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <new>

#include "foundation/settings/analysis_options.h"
#include "foundation/text/card_format.h"
#include "foundation/settings/command_line_options.h"
#include "foundation/files/files_folders.h"
#include "foundation/text/text_helpers.h"
#include "platform/desktop/busy_hook.h"
#include "platform/desktop/main_frame_link.h"
#include "platform/desktop/message_service.h"
#include "project/crossing_block.h"
#include "project/culvert_block.h"
#include "project/project_store.h"

std::string g_projectTitle;
std::string g_projectDesigner;
std::string g_projectNotes;
ProjectDate g_projectDate;

namespace {

const char* const kNewerVersionText =
    "The file being read in was created by a newer version of QV-7.  Be aware that some information may "
    "not have been read in correctly and any information lost will not be written out when saved.  Please "
    "update your version of QV-7.";

ProjectOutputOpener g_outputOpener = nullptr;

// --- Automation dates ------------------------------------------------------------------------

constexpr long long kBaseDayFromCivil = -25569;  // 30 December 1899, counted from 1 January 1970
constexpr int kSecondsPerDay = 86400;

// Days from 1 January 1970 of a proleptic Gregorian date.
long long DaysFromCivil(long long y, unsigned m, unsigned d) {
  y -= m <= 2;
  const long long era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<long long>(doe) - 719468;
}

void CivilFromDays(long long z, int& year, int& month, int& day) {
  z += 719468;
  const long long era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const long long y = static_cast<long long>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  year = static_cast<int>(y + (month <= 2));
}

bool IsValidDate(const ProjectDate& d) {
  if (d.year < 1400 || d.year > 9999 || d.month < 1 || d.month > 12 || d.day < 1 || d.day > 31)
    return false;
  if (d.hour < 0 || d.hour > 23 || d.minute < 0 || d.minute > 59 || d.second < 0 || d.second > 59)
    return false;
  int y = 0, m = 0, day = 0;
  CivilFromDays(DaysFromCivil(d.year, static_cast<unsigned>(d.month), static_cast<unsigned>(d.day)),
                y, m, day);
  return y == d.year && m == d.month && day == d.day;  // no 31 April
}

// --- Text of the project cards -----------------------------------------------------------------

// One line: every line break becomes one blank.
std::string OneLine(const std::string& text) {
  std::string s = text;
  ReplaceAll(s, "\r\n", " ");
  ReplaceAll(s, "\r", " ");
  ReplaceAll(s, "\n", " ");
  return s;
}

std::string Trimmed(const std::string& text) {
  std::string s = text;
  TrimChars(s, kWhiteSpaceChars);
  return s;
}

// Every line break as one LF, which the card writer turns into CR LF. A line that the reader
// would take for the end of the notes is written in lower case, so that the rest of the notes
// and every card after them read back as they were. The first line stands behind the card's
// padding, so its blanks at either end cannot be read back: it is written without them.
std::string NotesForFile(const std::string& text) {
  std::string s = text;
  ReplaceAll(s, "\r\n", "\n");
  ReplaceAll(s, "\r", "\n");
  std::string out;
  std::size_t start = 0;
  while (start <= s.size()) {
    const std::size_t end = std::min(s.find('\n', start), s.size());
    std::string line = s.substr(start, end - start);
    if (start == 0) line = Trimmed(UnquotedCardValue(line));
    if (Trimmed(line) == "ENDPROJNOTES") {
      for (char& c : line) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    out += line;
    if (end < s.size()) out += '\n';
    start = end + 1;
  }
  return out;
}

std::string ReadProjectNotes(const std::string& rest, FILE* file) {
  std::string notes = Trimmed(rest);
  std::string line;
  // The later lines as they stand, blanks included, so that they read back as typed.
  while (ReadFileLine(line, file)) {
    if (Trimmed(line) == "ENDPROJNOTES") break;
    notes += "\r\n";
    notes += line;
  }
  return notes;
}

void ShowNewerVersionText(NewerVersionNotice notice) {
  if (notice == NewerVersionNotice::kStandardOutput) {
    std::fputs(kNewerVersionText, stdout);
    std::fflush(stdout);
  } else {
    ShowMessage(2, kNewerVersionText);
  }
}

constexpr size_t kHeaderWordLength = 14;  // "QV7PROJECTFILE"

struct ProjectCardIo {
  FILE* file;
  const std::string& path;            // writing: the project's path, which names its image
  std::vector<ECrossing>* crossings;  // writing
  bool withImage;                     // writing
  int* announcedCrossings;            // reading: NUMCROSSINGS
};

using ProjectCard = ProjectCardRow<ProjectCardIo>;

void ReadOption(std::string& rest, void (*set)(int), void (*notify)(int)) {
  int v = 0;
  if (!ReadIntField(rest, v)) return;
  set(v);
  notify(v);
}

// In write order. The header forms and the end card are the reading loop's own.
constexpr ProjectCard kProjectCards[] = {
    {PC_HEADER_OLDEST, "QV7PROJECTFILE", "QV7PROJECTFILE%d\n", nullptr, nullptr,
     [](ProjectCardIo& io, const ProjectCard& row) {
       CardPrintf(io.file, row.format, static_cast<int>(g_projectFileVersion));
     }},
    {PC_UNITS, "UNITS", "%-20s %-d\n", nullptr,
     [](ProjectCardIo&, std::string& rest) {
       int v = 0;
       if (!ReadIntField(rest, v)) return;
       SetUnitSystemFlag(v == 1 ? 1 : 0);
       NotifyUnitsLoaded(v);
     },
     [](ProjectCardIo& io, const ProjectCard& row) {
       CardPrintf(io.file, row.format, row.keyword, GetUnitSystemFlag() ? 1 : 0);
     }},
    // Without the image, the plan view's picture is neither asked for nor written.
    {PC_IMAGENAME, "IMAGENAME", "%-20s \"%s\"\n", nullptr,
     [](ProjectCardIo& io, std::string& rest) {
       const std::string image = ReadTextCardValue(rest, io.file);
       if (MainFrameLink* frame = GetMainFrameLink()) frame->SetImageFile(image);
     },
     [](ProjectCardIo& io, const ProjectCard& row) {
       MainFrameLink* frame = io.withImage ? GetMainFrameLink() : nullptr;
       if (!frame || !frame->QueryHasImage()) return;
       const std::string image = GetDirectory(io.path, 0) + GetFileBaseName(io.path) + ".bmp";
       if (frame->QueryImageName(image))
         CardPrintf(io.file, row.format, row.keyword, image.c_str());
     }},
    {PC_WSPOPTION, "WSPOPTION", "%-20s %-d\n", nullptr,
     [](ProjectCardIo&, std::string& rest) {
       ReadOption(rest, SetOutletControlOptionValue, NotifyOutletOptionLoaded);
     },
     [](ProjectCardIo& io, const ProjectCard& row) {
       CardPrintf(io.file, row.format, row.keyword, GetOutletControlOptionValue());
     }},
    {PC_EXITLOSSOPTION, "EXITLOSSOPTION", "%-20s %-d\n", nullptr,
     [](ProjectCardIo&, std::string& rest) {
       ReadOption(rest, SetExitLossOptionValue, NotifyExitLossLoaded);
     },
     [](ProjectCardIo& io, const ProjectCard& row) {
       CardPrintf(io.file, row.format, row.keyword, GetExitLossOptionValue());
     }},
    // A line break would end the card: written as a blank, the card stays one line.
    {PC_PROJTITLE, "PROJTITLE", "%-20s %-s\n", nullptr,
     [](ProjectCardIo&, std::string& rest) { g_projectTitle = rest; },
     [](ProjectCardIo& io, const ProjectCard& row) {
       CardPrintf(io.file, row.format, row.keyword,
                  UnquotedCardValue(OneLine(g_projectTitle)).c_str());
     }},
    {PC_PROJDESIGNER, "PROJDESIGNER", "%-20s %-s\n", nullptr,
     [](ProjectCardIo&, std::string& rest) { g_projectDesigner = rest; },
     [](ProjectCardIo& io, const ProjectCard& row) {
       CardPrintf(io.file, row.format, row.keyword,
                  UnquotedCardValue(OneLine(g_projectDesigner)).c_str());
     }},
    {PC_STARTPROJNOTES, "STARTPROJNOTES", "%-20s %-s\n", nullptr,
     [](ProjectCardIo& io, std::string& rest) { g_projectNotes = ReadProjectNotes(rest, io.file); },
     [](ProjectCardIo& io, const ProjectCard& row) {
       CardPrintf(io.file, row.format, row.keyword, NotesForFile(g_projectNotes).c_str());
       CardPrintf(io.file, "ENDPROJNOTES\n");
     }},
    // An automation date; 0 for none.
    {PC_PROJDATE, "PROJDATE", "%-20s %-lf\n", nullptr,
     [](ProjectCardIo&, std::string& rest) {
       double v = 0.0;
       if (!StringToDouble(rest, v) || !AutomationDateToProjectDate(v, g_projectDate))
         g_projectDate = ProjectDate();
     },
     [](ProjectCardIo& io, const ProjectCard& row) {
       double date = 0.0;
       if (!ProjectDateToAutomationDate(g_projectDate, date)) date = 0.0;
       CardPrintf(io.file, row.format, row.keyword, date);
     }},
    // The count, then the blocks it counts.
    {PC_NUMCROSSINGS, "NUMCROSSINGS", "%-20s %-d\n", nullptr,
     [](ProjectCardIo& io, std::string& rest) {
       int v = 0;
       if (ReadIntField(rest, v)) *io.announcedCrossings = v;
     },
     [](ProjectCardIo& io, const ProjectCard& row) {
       CardPrintf(io.file, row.format, row.keyword, static_cast<int>(io.crossings->size()));
       for (ECrossing& crossing : *io.crossings) WriteCrossingBlock(io.file, crossing);
     }},
    // The file ends without a line end.
    {PC_ENDPROJECTFILE, "ENDPROJECTFILE", "%s", nullptr, nullptr,
     [](ProjectCardIo& io, const ProjectCard& row) {
       CardPrintf(io.file, row.format, row.keyword);
     }},
};

// The whole file; false when the handle reports an error.
bool WriteProjectContent(FILE* file, const std::string& path, std::vector<ECrossing>& crossings,
                         bool withImage = true) {
  ProjectCardIo io{file, path, &crossings, withImage, nullptr};
  WriteCardRows(kProjectCards, io, file);
  return std::ferror(file) == 0;
}

}  // namespace

bool ProjectDateToAutomationDate(const ProjectDate& date, double& value) {
  if (!date.valid || !IsValidDate(date)) return false;
  const long long days =
      DaysFromCivil(date.year, static_cast<unsigned>(date.month), static_cast<unsigned>(date.day)) -
      kBaseDayFromCivil;
  const double time = (date.hour * 3600.0 + date.minute * 60.0 + date.second) / kSecondsPerDay;
  value = days < 0 ? static_cast<double>(days) - time : static_cast<double>(days) + time;
  return true;
}

bool AutomationDateToProjectDate(double value, ProjectDate& date) {
  date = ProjectDate();
  // Beyond the years 1400 .. 9999 on either side.
  if (!std::isfinite(value) || value < -200000.0 || value > 3000000.0) return false;
  long long days = static_cast<long long>(std::trunc(value));
  long long seconds = std::llround(std::fabs(value - static_cast<double>(days)) * kSecondsPerDay);
  if (seconds >= kSecondsPerDay) {
    // The time rounded up to midnight: the next day on the calendar.
    seconds -= kSecondsPerDay;
    days += 1;
  }
  ProjectDate d;
  CivilFromDays(days + kBaseDayFromCivil, d.year, d.month, d.day);
  d.hour = static_cast<int>(seconds / 3600);
  d.minute = static_cast<int>(seconds / 60 % 60);
  d.second = static_cast<int>(seconds % 60);
  d.valid = true;
  if (!IsValidDate(d)) return false;
  date = d;
  return true;
}

ProjectCardToken ClassifyProjectCard(const std::string& word, double& version) {
  if (word.size() > kHeaderWordLength &&
      IEquals(word.substr(0, kHeaderWordLength), "QV7PROJECTFILE")) {
    const std::string number = word.substr(kHeaderWordLength);
    double v = 0.0;
    int i = 0;
    if (StringToDouble(number, v)) {
      version = v;
    } else if (StringToInt(number, i)) {
      version = i;
    } else {
      return PC_OTHER;
    }
    if (number == "71") return PC_HEADER_71;
    if (number == "73") return PC_HEADER_73;
    if (number == "74") return PC_HEADER_74;
    return PC_HEADER_NUMBERED;
  }
  ProjectCardToken token = FindCardToken(kProjectCards, word, PC_OTHER);
  if (token == PC_OTHER) token = FindCrossingCard(word);
  if (token == PC_OTHER) token = FindCulvertCard(word);
  return token;
}

void ResetProjectCards() {
  g_projectTitle.clear();
  g_projectDesigner.clear();
  g_projectNotes.clear();
  g_projectDate = ProjectDate();
  g_outputOpener = nullptr;
}

void SetProjectOutputOpener(ProjectOutputOpener opener) { g_outputOpener = opener; }

int LineEndingAtPosition(FILE* file) {
  const long position = file ? std::ftell(file) : -1;
  if (position <= 0) return 1;
  std::rewind(file);
  int lines = 0;
  int last = '\n';
  for (long i = 0; i < position; ++i) {
    const int c = getc_unlocked(file);
    if (c == EOF) break;
    if (c == '\n') ++lines;
    last = c;
  }
  return last == '\n' ? lines : lines + 1;
}

void NoteOversizeList(ProjectReaderState& state, FILE* file, const char* keyword, int cap) {
  if (!state.damage.empty()) return;
  state.damageLine = LineEndingAtPosition(file);
  state.damage = std::string("the ") + keyword + " card at line " +
                 std::to_string(state.damageLine) + " asks for more than the " +
                 std::to_string(cap) + " entries its list may hold";
}

namespace {

bool IsHeaderToken(ProjectCardToken token) {
  return token == PC_HEADER_OLDEST || token == PC_HEADER_71 || token == PC_HEADER_73 ||
         token == PC_HEADER_74 || token == PC_HEADER_NUMBERED;
}

// The number of lines of the open file (a last line without LF counts); the file is
// read again from its start.
int CountFileLines(FILE* file) {
  std::rewind(file);
  int lines = 0;
  int last = '\n';
  int c;
  while ((c = getc_unlocked(file)) != EOF) {
    if (c == '\n') ++lines;
    last = c;
  }
  return last == '\n' ? lines : lines + 1;
}

std::string Quoted(const std::string& name) { return "\"" + name + "\""; }

// The sub-readers consume the end cards of the blocks they read, and the culvert and crossing
// readers track their open blocks: an end card that reaches the reading loop otherwise closes
// a block that was never opened. Read as a close, it would add a phantom culvert or crossing.
bool IsStrayClosingCard(const std::string& word, const ProjectReaderState& state) {
  if (IEquals(word, "ENDCULVERT")) return !state.inCulvert;
  if (IEquals(word, "ENDCROSSING")) return !state.inCrossing;
  return IEquals(word, "ENDENERGYDISS") || IEquals(word, "ENDEMBEDGEOMETRY") ||
         IEquals(word, "ENDAOP");
}

// A path that names no regular file is refused before it is opened, with a message that
// says what it names.
bool RefusePath(const std::string& path, ProjectReadResult& result) {
  switch (GetPathKind(path)) {
    case PathKind::kRegularFile: return false;
    case PathKind::kMissing:
      result.problem = "The file " + path + " does not exist and cannot be read!";
      break;
    case PathKind::kFolder:
      result.problem = "The path " + path + " is a folder, not a project file, and cannot be read!";
      break;
    case PathKind::kOther:
      result.problem = "The path " + path + " is not a regular file and cannot be read!";
      break;
  }
  ShowMessage(3, result.problem);
  return true;
}

}  // namespace

namespace {

ProjectReadResult ReadWholeProjectFile(const std::string& path, bool quiet,
                                       NewerVersionNotice notice);

}  // namespace

NewerVersionNotice InstalledNewerVersionNotice() {
  return g_modeSharedMemory ? NewerVersionNotice::kStandardOutput : NewerVersionNotice::kMessage;
}

ProjectReadResult ReadProjectFile(const std::string& path, bool quiet, NewerVersionNotice notice) {
  const size_t before = g_crossings.size();
  try {
    return ReadWholeProjectFile(path, quiet, notice);
  } catch (const std::bad_alloc&) {
    // What this read added goes: a project read in part must not pass for the file.
    g_crossings.erase(g_crossings.begin() + static_cast<std::ptrdiff_t>(before), g_crossings.end());
    ProjectReadResult result;
    result.problem = "The file " + path + " is too large to be held in memory and was not read";
    ShowMessage(3, result.problem);
    return result;
  }
}

namespace {

ProjectReadResult ReadWholeProjectFile(const std::string& path, bool quiet,
                                       NewerVersionNotice notice) {
  ScopedBusyCursor busy;
  ProjectReadResult result;
  // Only a regular file is opened: a folder, a pipe or a device is refused before any read.
  if (RefusePath(path, result)) return result;
  CardFilePtr file(OpenCardFileForRead(path));
  if (!file) {
    result.problem = "Could not open the file " + path;
    ShowMessage(3, result.problem);
    return result;
  }
  FILE* f = file.get();

  ProjectReaderState state;
  ECrossing crossing(false);
  EQV7CulvertCalcs culvert;
  bool warned = false;
  bool headerSeen = false;
  bool endCardRead = false;
  int announcedCrossings = -1;  // NUMCROSSINGS, when the file has one
  int crossingsStarted = 0;

  std::string line;
  for (;;) {
    if (state.hasPendingLine) {
      line = state.pendingLine;
      state.hasPendingLine = false;
      state.pendingLine.clear();
    } else if (!ReadFileLine(line, f)) {
      break;
    }
    std::string rest = line;
    std::string word;
    if (!ReadField(rest, word)) continue;
    const ProjectCardToken token = ClassifyProjectCard(word, state.version);
    if (!headerSeen) {
      // A project file opens with its header; anything else is not read at all.
      if (!IsHeaderToken(token)) break;
      headerSeen = true;
      // The file's project cards replace the project's; a card the file lacks leaves its
      // value empty.
      g_projectTitle.clear();
      g_projectDesigner.clear();
      g_projectNotes.clear();
      g_projectDate = ProjectDate();
    }
    if (IsStrayClosingCard(word, state)) {
      state.damageLine = LineEndingAtPosition(f);
      state.damage = "the " + word + " card at line " + std::to_string(state.damageLine) +
                     " closes a block that was never opened";
      break;
    }
    if (IsCulvertCardToken(token)) {
      ReadCulvertCard(token, rest, f, crossing, culvert, state);
      continue;
    }
    switch (token) {
      case PC_HEADER_OLDEST: state.oldestFormat = true; break;
      case PC_HEADER_71: break;
      case PC_HEADER_73: state.quotedText = true; break;
      case PC_HEADER_74:
        state.quotedText = true;
        state.newerLayout = true;
        break;
      case PC_HEADER_NUMBERED:
        state.quotedText = true;
        state.newerLayout = true;
        if (!quiet && !warned && state.version > g_projectFileVersion) {
          warned = true;
          ShowNewerVersionText(notice);
        }
        break;
      case PC_ENDPROJECTFILE: endCardRead = true; break;
      case PC_OTHER: break;
      default:
        if (const ProjectCard* row = FindCardRow(kProjectCards, token)) {
          ProjectCardIo io{f, path, nullptr, false, &announcedCrossings};
          ReadCardRow(*row, io, rest, f, CardFieldRule::kStays);
          break;
        }
        if (token == PC_STARTCROSSING) ++crossingsStarted;
        if (ReadCrossingCard(token, rest, f, crossing, state)) ++result.crossingsAdded;
        break;
    }
    if (endCardRead) break;
  }

  if (!headerSeen) {
    result.end = ProjectReadEnd::kNotProjectFile;
    result.problem = "The file " + path +
                     " is not a QV-7 project file: it does not begin with a QV7PROJECTFILE line";
    ShowMessage(3, result.problem);
    return result;
  }
  if (!state.damage.empty()) {
    result.end = ProjectReadEnd::kDamaged;
    result.endLine = state.damageLine;
    result.problem = "The file " + path + " is damaged: " + state.damage + "; " +
                     std::to_string(result.crossingsAdded) + " crossing" +
                     (result.crossingsAdded == 1 ? " was" : "s were") + " read";
    NotifyProjectLoaded();
    SetProjectFileName(path);
    return result;
  }
  // Without its end card a file is whole only when it stopped between blocks after every
  // crossing it announced.
  const bool inBlock = state.inCrossing || state.inCulvert;
  const bool allAnnounced = announcedCrossings >= 0 && result.crossingsAdded == announcedCrossings;
  if (endCardRead || (!inBlock && allAnnounced)) {
    result.end = ProjectReadEnd::kComplete;
  } else {
    result.end = ProjectReadEnd::kEndedEarly;
    result.endLine = CountFileLines(f);
    std::string where;
    const std::string crossingText =
        "crossing " + std::to_string(crossingsStarted) + " (" + Quoted(crossing.m_name) + ")";
    if (state.inCulvert) {
      where = "inside culvert " + std::to_string(state.culvertCounter + 1) + " (" +
              Quoted(culvert.m_name) + ") of " + crossingText;
    } else if (state.inCrossing) {
      where = "inside " + crossingText;
    } else if (announcedCrossings >= 0) {
      where = "after " + std::to_string(result.crossingsAdded) + " of the " +
              std::to_string(announcedCrossings) + " crossings it announces";
    } else {
      where = "before its crossing count";
    }
    result.problem = "The file " + path + " ended early, " + where + ", at line " +
                     std::to_string(result.endLine) + "; " + std::to_string(result.crossingsAdded) +
                     " crossing" + (result.crossingsAdded == 1 ? " was" : "s were") + " read";
  }
  NotifyProjectLoaded();
  SetProjectFileName(path);
  return result;
}

}  // namespace

bool daReadQV7ProjectFile(const std::string& path, bool quiet) {
  return ReadProjectFile(path, quiet).Opened();
}

bool daWriteQV7ProjectFile(const std::string& path) { return WriteProjectFile(path, g_crossings); }

std::string ProjectContentText() {
  // The writer evens out some records (a constant roadway's points): it works on a copy.
  std::vector<ECrossing> crossings = g_crossings;
  char* buffer = nullptr;
  std::size_t size = 0;
  FILE* memory = open_memstream(&buffer, &size);
  if (memory == nullptr) return std::string();
  WriteProjectContent(memory, std::string(), crossings, false);
  std::fclose(memory);
  std::string text(buffer, size);
  std::free(buffer);
  return text;
}

bool WriteProjectFile(const std::string& path, std::vector<ECrossing>& crossings) {
  ScopedBusyCursor busy;
  const auto content = [&](FILE* file) { return WriteProjectContent(file, path, crossings); };
  std::string problem;
  if (!WriteCardFileReplacing(path, content, g_outputOpener, &problem)) {
    ShowMessage(3, problem);
    return false;
  }
  SetProjectFileName(path);
  return true;
}
