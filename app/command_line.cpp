#include "app/command_line.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <locale>
#include <sstream>

#include "app/batch_project.h"
#include "foundation/settings/analysis_options.h"
#include "foundation/settings/command_line_options.h"
#include "foundation/text/text_helpers.h"
#include "project/project_file_commands.h"
#include "reports/output_table_vector.h"

namespace {

// What a switch word sets besides its mode and silence.
enum class SwitchEffect {
  None,
  SuppressFileWarning,
  NoOverTopping,
  NoFlow,
  NoTailwater,
  LaunchTests
};

struct SwitchEntry {
  const char* word;
  // Interactive: no mode word.
  CommandLineMode mode;
  bool silent;
  SwitchEffect effect;
};

constexpr CommandLineMode kNoMode = CommandLineMode::Interactive;

// In table order: the first equal word decides.
const SwitchEntry kSwitches[] = {
    {"open_dlg", CommandLineMode::OpenDialog, true, SwitchEffect::None},
    {"suppressFileWarning", kNoMode, false, SwitchEffect::SuppressFileWarning},
    {"select_culvert_with_main_dlg", CommandLineMode::SelectCulvertWithMainDlg, true,
     SwitchEffect::None},
    {"open_dlg_guid", CommandLineMode::OpenDialogGuid, true, SwitchEffect::None},
    {"openrunsave", CommandLineMode::OpenRunSave, true, SwitchEffect::None},
    {"openrunsaveplots", CommandLineMode::OpenRunSavePlots, true, SwitchEffect::None},
    {"runsharedmemory", CommandLineMode::SharedMemory, true, SwitchEffect::None},
    {"buildfullreport", CommandLineMode::FullReport, true, SwitchEffect::None},
    {"buildflowtwtable", CommandLineMode::BuildFlowTable, true, SwitchEffect::None},
    {"buildhwtwtable", CommandLineMode::BuildHwTable, true, SwitchEffect::None},
    {"cmdTest", CommandLineMode::CmdTest, true, SwitchEffect::None},
    {"NoOverTopping", kNoMode, false, SwitchEffect::NoOverTopping},
    {"NoFlow", kNoMode, false, SwitchEffect::NoFlow},
    {"NoTailwater", kNoMode, false, SwitchEffect::NoTailwater},
    {"launch_tests", kNoMode, false, SwitchEffect::LaunchTests},
};

const SwitchEntry* FindSwitch(const std::string& a_word) {
  for (const SwitchEntry& entry : kSwitches) {
    if (IEquals(a_word, entry.word)) return &entry;
  }
  return nullptr;
}

std::string Upper(const std::string& a_text) {
  std::string out = a_text;
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return out;
}

// The keys of the keyword scans that take the next word as their value, in every mode.
const char* const kValueKeys[] = {
    "RISENUMDIVISIONS",
    "GUID",
    "CULVERT",
    "DIALOG",
    "units",
    "memoryname",
    "initialTimeout",
    "timeout",
    "FLOWCOEF",
    "FLOWCONST",
    "HWINC",
    "TWINC",
    "MAXELEVATIONFORTABLE",
    "MAXRECURSION",
    "MAXITERATION",
    "REPORTTYPE",
    "MINHWDEPTH",
};
// "open_dlg" takes the crossing, culvert and dialog indices after it.
constexpr int kDialogValueCount = 3;

// A key may be given with or without a leading '-' (a '/' word that is no switch word stays
// as it is, so it is no key).
bool IsValueKey(const std::string& a_raw) {
  const std::string word = !a_raw.empty() && a_raw[0] == '-' ? a_raw.substr(1) : a_raw;
  for (const char* key : kValueKeys) {
    if (IEquals(word, key)) return true;
  }
  return false;
}

// "-1", "-.5", "-1e308": a negative number, not a short switch, where a value is due.
bool IsNegativeNumber(const std::string& a_raw) {
  if (a_raw.size() < 2 || a_raw[0] != '-') return false;
  const auto digit = [](char c) { return c >= '0' && c <= '9'; };
  return digit(a_raw[1]) || (a_raw[1] == '.' && a_raw.size() > 2 && digit(a_raw[2]));
}

}  // namespace

bool IsSwitchWord(const std::string& a_word) {
  return FindSwitch(a_word) != nullptr || IEquals(a_word, "Automation");
}

void CQv7CommandLineInfo::ParseParam(const std::string& a_word, bool a_isSwitch, bool a_isLast) {
  (void)a_isLast;
  // The platform's share: the first plain word is the file name; "Automation" counts.
  if (a_isSwitch) {
    if (IEquals(a_word, "Automation")) m_bRunAutomated = true;
  } else if (m_strFileName.empty()) {
    m_strFileName = a_word;
  }

  m_argumentText += "\t";
  m_argumentText += a_word;

  if (!a_isSwitch) {
    if (m_bTestWordNext) m_testWord = a_word;
    m_bTestWordNext = false;
    return;
  }
  m_bTestWordNext = false;

  if (const SwitchEntry* entry = FindSwitch(a_word)) {
    if (entry->mode != kNoMode) m_modeWords |= ModeBit(entry->mode);
    if (entry->silent) m_bSilent = true;
    switch (entry->effect) {
      case SwitchEffect::None: break;
      case SwitchEffect::SuppressFileWarning: m_bSuppressFileWarning = true; break;
      case SwitchEffect::NoOverTopping: checks.noOverTopping = true; break;
      case SwitchEffect::NoFlow: checks.noFlow = true; break;
      case SwitchEffect::NoTailwater: checks.noTailwater = true; break;
      case SwitchEffect::LaunchTests:
        m_bRunTests = true;
        m_bTestWordNext = true;
        break;
    }
    return;
  }

  // A short switch, read character by character; an unknown character ends it.
  for (const char c : a_word) {
    if (c == '1' || c == '2' || c == '3') {
      m_testLevel = c - '0';
    } else if (c == 'S' || c == 's') {
      m_bSilent = true;
    } else if (c == 'T' || c == 't') {
      if (a_word.size() <= 2) {
        m_bRunTests = true;
        m_bTestWordNext = true;
      }
    } else {
      break;
    }
  }
}

namespace {

// A switch that sets nothing: neither a switch word, nor the platform's own, nor a short switch
// (whose first character must be one it reads: a later unknown one only ends it, as "-2x").
// The keys of the scans may carry a '-' as well.
bool IsUnknownSwitch(const std::string& a_word) {
  if (!a_word.empty() && a_word[0] == '-') return true;  // "--HWINC" is read as no key
  if (IsSwitchWord(a_word) || IEquals(a_word, "Embedding") || IsValueKey(a_word)) return false;
  for (const char* flag : {"SI", "US", "GENERATE", "NoFlattening"}) {
    if (IEquals(a_word, flag)) return false;
  }
  return a_word.empty() || std::string("123SsTt").find(a_word[0]) == std::string::npos;
}

// Walks the arguments after the program name through ParseParam. A first "--" ends the
// switches: every word after it is a plain word, so a project may start with '-'.
void ParseCommandLine(const std::vector<std::string>& a_args, CQv7CommandLineInfo& a_info) {
  int dialogValuesDue = 0;
  bool switchesEnded = false;
  size_t lastWord = a_args.size();
  for (size_t i = 0; i < a_args.size(); ++i) {
    const std::string& raw = a_args[i];
    if (switchesEnded) {
      a_info.ParseParam(raw, false, i + 1 == a_args.size());
      lastWord = i;
      continue;
    }
    if (raw == "--") {
      switchesEnded = true;
      continue;
    }
    if (raw == "--help" || raw == "-help" || raw == "-h") a_info.helpAsked = true;
    if (raw == "--version" || raw == "-version") a_info.versionAsked = true;
    lastWord = i;
    bool isSwitch = false;
    std::string word = raw;
    // A word where a value is due is that value, its sign included: "TWINC -1" must reach
    // the setting's own check rather than run as "TWINC 1".
    const bool valueDue = dialogValuesDue > 0 || (i > 0 && IsValueKey(a_args[i - 1]));
    if (dialogValuesDue > 0) --dialogValuesDue;
    if (valueDue && IsNegativeNumber(raw)) {
      // a plain word
    } else if (!raw.empty() && raw[0] == '-') {
      isSwitch = true;
      word = raw.substr(1);
    } else if (!raw.empty() && raw[0] == '/' && IsSwitchWord(raw.substr(1))) {
      isSwitch = true;
      word = raw.substr(1);
    }
    if (isSwitch && IEquals(word, "open_dlg")) dialogValuesDue = kDialogValueCount;
    if (isSwitch && a_info.unknownSwitch.empty() && IsUnknownSwitch(word))
      a_info.unknownSwitch = raw;
    a_info.ParseParam(word, isSwitch, i + 1 == a_args.size());
  }
  if (lastWord < a_args.size()) a_info.m_lastRawWord = a_args[lastWord];
}

}  // namespace

std::vector<std::string> SplitArgumentText(const std::string& a_text) {
  std::vector<std::string> words;
  std::string current;
  bool quoted = false;
  for (const char c : a_text) {
    if (c == '"') quoted = !quoted;
    if (c == '\t' && !quoted) {
      if (!current.empty()) words.push_back(current);
      current.clear();
    } else {
      current += c;
    }
  }
  if (!current.empty()) words.push_back(current);
  return words;
}

bool ReadInteger(const std::string& a_word, int& a_value) {
  std::istringstream in(a_word);
  in.imbue(std::locale::classic());
  int value = 0;
  if (!(in >> value)) return false;
  a_value = value;
  return true;
}

bool LevelFromTestWord(const std::string& a_word, int& a_level) {
  std::string token;
  if (!a_word.empty() && a_word[0] == '"') {
    const size_t close = a_word.find('"', 1);
    token = a_word.substr(1, close == std::string::npos ? std::string::npos : close - 1);
  } else {
    token = a_word.substr(0, a_word.find_first_of(" ,\t\r\n"));
  }
  std::istringstream in(token);
  in.imbue(std::locale::classic());
  double value = 0;
  if (!(in >> value) || !std::isfinite(value)) return false;
  const double truncated = std::trunc(value);
  if (truncated < static_cast<double>(std::numeric_limits<int>::min()) ||
      truncated > static_cast<double>(std::numeric_limits<int>::max())) {
    return false;
  }
  a_level = static_cast<int>(truncated);
  return true;
}

int LeadingInteger(const std::string& a_word) {
  int value = 0;
  return ReadInteger(a_word, value) ? value : 0;
}

double LeadingNumber(const std::string& a_word) {
  std::istringstream in(a_word);
  in.imbue(std::locale::classic());
  double value = 0;
  if (!(in >> value) || !std::isfinite(value)) return 0.0;
  return value;
}

namespace {

// The whole word as one whole number or one finite number: "0.5" is no unit system and "x" no
// increment, though the scans read them as 0 (the value that reaches the mode stays the scan's;
// the start-up refuses the word).
bool IsWholeInteger(const std::string& a_word) {
  std::istringstream in(a_word);
  in.imbue(std::locale::classic());
  int value = 0;
  return static_cast<bool>(in >> value) && in.peek() == std::char_traits<char>::eof();
}

bool IsWholeNumber(const std::string& a_word) {
  std::istringstream in(a_word);
  in.imbue(std::locale::classic());
  double value = 0;
  return static_cast<bool>(in >> value) && in.peek() == std::char_traits<char>::eof() &&
         std::isfinite(value);
}

// Keeps the first value problem of the scan.
void NoteValueProblem(CQv7CommandLineInfo& a_info, const std::string& a_problem) {
  if (a_info.valueProblem.empty()) a_info.valueProblem = a_problem;
}

void CheckInteger(CQv7CommandLineInfo& a_info, const std::string& a_key,
                  const std::string& a_value) {
  if (!IsWholeInteger(a_value))
    NoteValueProblem(a_info, a_key + " " + a_value + " is refused: a whole number is due");
}

void CheckNumber(CQv7CommandLineInfo& a_info, const std::string& a_key,
                 const std::string& a_value) {
  if (!IsWholeNumber(a_value))
    NoteValueProblem(a_info, a_key + " " + a_value + " is refused: a number is due");
}

// 0 U.S. customary, 1 (or more) SI; -1 is the program's own "keep the units", not a choice.
void CheckUnits(CQv7CommandLineInfo& a_info, const std::string& a_value) {
  int units = -1;
  if (!IsWholeInteger(a_value) || !ReadInteger(a_value, units) || units < 0)
    NoteValueProblem(
        a_info, "units " + a_value + " is refused: give units 0 (U.S. customary) or units 1 (SI)");
}

void ScanDialogValues(const std::vector<std::string>& a_words, CQv7CommandLineInfo& a_info) {
  DialogRequest& dialog = a_info.dialog;
  size_t at = 0;
  for (size_t i = 0; i < a_words.size(); ++i) {
    if (IEquals(a_words[i], "open_dlg")) at = i;
  }
  // A value the command line does not reach keeps its default.
  int* const values[kDialogValueCount] = {&dialog.crossingIndex, &dialog.culvertIndex,
                                          &dialog.dialog};
  const char* const names[kDialogValueCount] = {"crossing", "culvert", "dialog"};
  for (int k = 0; k < kDialogValueCount; ++k) {
    const size_t w = at + 1 + static_cast<size_t>(k);
    if (w >= a_words.size()) break;
    *values[k] = LeadingInteger(a_words[w]);
    if (!IsWholeInteger(a_words[w]))
      NoteValueProblem(a_info, std::string("-open_dlg takes the crossing, culvert and dialog "
                                           "numbers: the ") +
                                   names[k] + " number " + a_words[w] + " is no whole number");
  }
}

void ScanGuidValues(const std::vector<std::string>& a_words, CQv7CommandLineInfo& a_info) {
  for (size_t i = 0; i < a_words.size(); ++i) {
    const std::string key = Upper(a_words[i]);
    const bool hasValue = i + 1 < a_words.size();
    if (key == "GUID") {
      a_info.dialog.guidText = hasValue ? a_words[i + 1] : std::string();
    } else if (!hasValue) {
      break;
    } else if (key == "CULVERT") {
      a_info.dialog.culvertIndex = LeadingInteger(a_words[i + 1]);
      CheckInteger(a_info, "CULVERT", a_words[i + 1]);
    } else if (key == "DIALOG") {
      a_info.dialog.dialog = LeadingInteger(a_words[i + 1]);
      CheckInteger(a_info, "DIALOG", a_words[i + 1]);
    } else if (IEquals(a_words[i], "units")) {
      ReadInteger(a_words[i + 1], a_info.units);
      CheckUnits(a_info, a_words[i + 1]);
    } else {
      continue;
    }
    ++i;
  }
}

void ScanHostValues(const std::vector<std::string>& a_words, CQv7CommandLineInfo& a_info) {
  HostLinkSettings& host = a_info.host;
  for (size_t i = 0; i + 1 < a_words.size(); ++i) {
    const std::string& key = a_words[i];
    const std::string& value = a_words[i + 1];
    if (IEquals(key, "memoryname")) {
      host.memoryName = value;
    } else if (IEquals(key, "units")) {
      if (ReadInteger(value, a_info.units)) a_info.unitsReadByHostScan = true;
      CheckUnits(a_info, value);
    } else if (IEquals(key, "initialTimeout")) {
      ReadInteger(value, host.initialTimeout);
      host.initialTimeoutText = value;
    } else if (IEquals(key, "timeout")) {
      ReadInteger(value, host.timeout);
      host.timeoutText = value;
    } else {
      continue;
    }
    ++i;
  }
}

void ScanTableValues(const std::vector<std::string>& a_words, CQv7CommandLineInfo& a_info) {
  TableModeSettings& table = a_info.table;
  struct DecimalKey {
    const char* key;
    double* value;
  };
  const DecimalKey decimals[] = {
      {"FLOWCOEF", &table.flowCoefficient},
      {"FLOWCONST", &table.flowConstant},
      {"HWINC", &table.headwaterIncrement},
      {"TWINC", &table.tailwaterIncrement},
      {"MAXELEVATIONFORTABLE", &table.maxElevationForTable},
      {"MINHWDEPTH", &table.minHeadwaterDepth},
  };
  for (size_t i = 0; i < a_words.size(); ++i) {
    const std::string key = Upper(a_words[i]);
    // The keys without a value count anywhere.
    if (key == "SI") {
      table.siUnits = true;
      continue;
    }
    if (key == "US") {
      table.siUnits = false;
      continue;
    }
    if (key == "GENERATE") {
      table.runReportProgram = true;
      continue;
    }
    if (IEquals(a_words[i], "NoFlattening")) {
      a_info.noFlattening = true;
      continue;
    }
    if (i + 1 >= a_words.size()) break;
    const std::string& value = a_words[i + 1];
    bool matched = true;
    if (key == "MAXRECURSION") {
      a_info.limits.maxRecursion = LeadingInteger(value);
      CheckInteger(a_info, key, value);
    } else if (key == "MAXITERATION") {
      a_info.limits.maxIteration = LeadingInteger(value);
      CheckInteger(a_info, key, value);
    } else if (key == "REPORTTYPE") {
      table.reportType = LeadingInteger(value) != 0 ? 1 : 0;
      CheckInteger(a_info, key, value);
    } else {
      matched = false;
      for (const DecimalKey& d : decimals) {
        if (key == d.key) {
          *d.value = LeadingNumber(value);
          CheckNumber(a_info, key, value);
          matched = true;
          break;
        }
      }
    }
    if (matched) ++i;
  }
}

// Exactly one scan, chosen in this order by the words given (not by the mode that runs: an
// "open_dlg" word with its values beside a table word still reads the dialog values).
KeywordScan SelectScan(const CQv7CommandLineInfo& a_info, size_t a_wordCount) {
  using M = CommandLineMode;
  const auto gave = [&a_info](std::initializer_list<M> a_modes) {
    for (const M m : a_modes) {
      if (a_info.Gave(m)) return true;
    }
    return false;
  };
  if (gave({M::OpenDialog}) && !gave({M::OpenRunSave, M::OpenRunSavePlots}) && a_wordCount >= 5)
    return KeywordScan::Dialog;
  if (gave({M::OpenDialogGuid, M::SelectCulvertWithMainDlg})) return KeywordScan::Guid;
  if (gave({M::OpenRunSave, M::OpenRunSavePlots, M::SharedMemory})) return KeywordScan::Host;
  if (gave({M::FullReport, M::BuildFlowTable, M::BuildHwTable})) return KeywordScan::Table;
  if (a_info.m_bRunTests && a_wordCount > 0) return KeywordScan::TestLevel;
  return KeywordScan::None;
}

CommandLineMode ResolveMode(const CQv7CommandLineInfo& a_info) {
  if (a_info.m_bRunAutomated || a_info.m_bRunTests) return CommandLineMode::Verification;
  for (int m = static_cast<int>(CommandLineMode::BuildHwTable);
       m < static_cast<int>(CommandLineMode::Interactive); ++m) {
    if (a_info.Gave(static_cast<CommandLineMode>(m))) return static_cast<CommandLineMode>(m);
  }
  return CommandLineMode::Interactive;
}

// The checks each mode makes first, before it reads the project, in the mode's own order.
CommandLineRefusal RefusalBeforeReading(const CQv7CommandLineInfo& a_info) {
  std::string problem;
  int status = 0;
  switch (a_info.mode) {
    case CommandLineMode::OpenDialog:
    case CommandLineMode::OpenDialogGuid:
      problem = DialogNumberProblem(a_info.dialog.dialog);
      status = kExitBadDialogNumber;
      break;
    case CommandLineMode::SharedMemory:
      problem = HostTimeoutProblem(a_info.host);
      status = kExitBadTableSetting;
      [[fallthrough]];
    case CommandLineMode::BuildHwTable:
    case CommandLineMode::BuildFlowTable:
    case CommandLineMode::FullReport:
    case CommandLineMode::OpenRunSavePlots:
    case CommandLineMode::OpenRunSave:
      // Without any plain word the last word is the mode word itself.
      if (problem.empty() && a_info.m_strFileName.empty()) {
        problem = kNoProjectNamedText;
        status = kExitProjectUnreadable;
      }
      break;
    default: break;
  }
  if (problem.empty()) return CommandLineRefusal();
  return CommandLineRefusal{status, problem};
}

// The level the verification run would take: a digit switch, then the word after the test
// switch; "Automation" gives 1.
int VerificationLevel(const CQv7CommandLineInfo& a_info) {
  if (a_info.m_bRunAutomated) return 1;
  int level = -1;
  if (a_info.m_testLevel >= 1) level = a_info.m_testLevel;
  if (a_info.m_bRunTests) LevelFromTestWord(a_info.m_testWord, level);
  return level;
}

// Mistakes in the words, in the order a reader meets them: the switch, then its values.
CommandLineRefusal UsageRefusal(const CQv7CommandLineInfo& a_info) {
  const auto refuse = [](const std::string& a_message) {
    return CommandLineRefusal{kExitUsage, a_message + " (see qv7 --help)"};
  };
  if (!a_info.unknownSwitch.empty())
    return refuse("qv7: unknown switch \"" + a_info.unknownSwitch + "\"");
  if (!a_info.valueProblem.empty()) return refuse(a_info.valueProblem);
  if (a_info.mode == CommandLineMode::Verification && !a_info.m_bRunAutomated) {
    const int level = VerificationLevel(a_info);
    // A word that gave no level would otherwise run every suite.
    if (level == -1 && !a_info.m_testWord.empty())
      return refuse("The test level " + a_info.m_testWord + " is no number");
    if (!IsKnownTestLevel(level))
      return refuse("The test level " + std::to_string(level) + " is not one of 0 to 6 and 8");
  }
  if (a_info.mode == CommandLineMode::SharedMemory && a_info.host.memoryName.empty())
    return refuse("-runsharedmemory needs memoryname <name>, the shared memory the host created");
  return CommandLineRefusal();
}

bool GaveHostMode(const CQv7CommandLineInfo& a_info) {
  return a_info.Gave(CommandLineMode::OpenRunSave) ||
         a_info.Gave(CommandLineMode::OpenRunSavePlots) ||
         a_info.Gave(CommandLineMode::SharedMemory);
}

// RISENUMDIVISIONS in every case, then the scan the mode words select; then the mode that runs.
void ScanKeywords(CQv7CommandLineInfo& a_info) {
  const std::vector<std::string> words = SplitArgumentText(a_info.m_argumentText);
  for (size_t i = 0; i + 1 < words.size(); ++i) {
    if (Upper(words[i]) == "RISENUMDIVISIONS") {
      ReadInteger(words[i + 1], a_info.limits.riseNumDivisions);
      CheckInteger(a_info, "RISENUMDIVISIONS", words[i + 1]);
      ++i;
    }
  }

  a_info.scan = SelectScan(a_info, words.size());
  switch (a_info.scan) {
    case KeywordScan::None: break;
    case KeywordScan::Dialog: ScanDialogValues(words, a_info); break;
    case KeywordScan::Guid: ScanGuidValues(words, a_info); break;
    case KeywordScan::Host: ScanHostValues(words, a_info); break;
    case KeywordScan::Table: ScanTableValues(words, a_info); break;
    case KeywordScan::TestLevel: ReadInteger(words.back(), a_info.m_testLevel); break;
  }
  a_info.mode = ResolveMode(a_info);
  a_info.refusal = RefusalBeforeReading(a_info);
  a_info.usage = UsageRefusal(a_info);
}

}  // namespace

const char* const kNoProjectNamedText = "No project file was named on the command line";
const char* const kDialogValuesMissingText =
    "-open_dlg takes the crossing, culvert and dialog numbers and then the project file; "
    "nothing was shown";

bool IsKnownTestLevel(int a_level) { return (a_level >= -1 && a_level <= 6) || a_level == 8; }

std::string DialogNumberProblem(int a_dialog) {
  if (a_dialog >= 0 && a_dialog <= 3) return std::string();
  return "The dialog number " + std::to_string(a_dialog) +
         " is not one of 0 (input data), 1 (irregular tailwater channel), 2 (tailwater rating curve)"
         " and 3 (analysis results); nothing was shown or written";
}

std::string HostTimeoutProblem(const HostLinkSettings& a_host) {
  const struct {
    const char* key;
    const std::string* text;
  } timeouts[] = {{"initialTimeout", &a_host.initialTimeoutText}, {"timeout", &a_host.timeoutText}};
  for (const auto& t : timeouts) {
    if (t.text->empty()) continue;
    // The whole word, as a whole number: "1e400" is no number of seconds, not 1.
    const char* begin = t.text->c_str();
    char* end = nullptr;
    errno = 0;
    const long long seconds = std::strtoll(begin, &end, 10);
    if (end == begin || *end != '\0' || errno == ERANGE || seconds < 1 ||
        seconds > kMaxHostTimeoutSeconds)
      return std::string(t.key) + " " + *t.text + " is not a whole number of seconds from 1 to " +
             std::to_string(kMaxHostTimeoutSeconds) + "; the host link was not started";
  }
  return std::string();
}

const char* CommandLineModeName(CommandLineMode a_mode) {
  switch (a_mode) {
    case CommandLineMode::Verification: return "verification";
    case CommandLineMode::BuildHwTable: return "buildhwtwtable";
    case CommandLineMode::BuildFlowTable: return "buildflowtwtable";
    case CommandLineMode::FullReport: return "buildfullreport";
    case CommandLineMode::SharedMemory: return "runsharedmemory";
    case CommandLineMode::OpenRunSavePlots: return "openrunsaveplots";
    case CommandLineMode::OpenRunSave: return "openrunsave";
    case CommandLineMode::OpenDialogGuid: return "open_dlg_guid";
    case CommandLineMode::OpenDialog: return "open_dlg";
    case CommandLineMode::SelectCulvertWithMainDlg: return "select_culvert_with_main_dlg";
    case CommandLineMode::CmdTest:
    case CommandLineMode::Interactive: return "interactive start";
  }
  return "unknown mode";
}

CQv7CommandLineInfo ParseArguments(const std::vector<std::string>& a_args) {
  CQv7CommandLineInfo info;
  ParseCommandLine(a_args, info);
  ScanKeywords(info);
  return info;
}

void InstallCommandLine(const CQv7CommandLineInfo& a_info) {
  using M = CommandLineMode;
  g_modeOpenRunSavePlots = a_info.Gave(M::OpenRunSavePlots);
  g_modeOpenRunSave = g_modeOpenRunSavePlots || a_info.Gave(M::OpenRunSave);
  // The open-run-save words open the crossing as "open_dlg" does.
  g_modeOpenDialog = g_modeOpenRunSave || a_info.Gave(M::OpenDialog);
  g_modeOpenDialogGuid = a_info.Gave(M::OpenDialogGuid);
  g_modeSelectCulvertWithMainDlg = a_info.Gave(M::SelectCulvertWithMainDlg);
  g_modeSharedMemory = a_info.Gave(M::SharedMemory);
  g_modeFullReport = a_info.Gave(M::FullReport);
  g_modeBuildFlowTable = a_info.Gave(M::BuildFlowTable);
  g_modeBuildHwTable = a_info.Gave(M::BuildHwTable);

  g_optNoOverTopping = a_info.checks.noOverTopping;
  g_optNoFlow = a_info.checks.noFlow;
  g_optNoTailwater = a_info.checks.noTailwater;
  g_optNoFlattening = a_info.noFlattening;
  // File Open reads project files quietly from then on; the switch only ever sets it.
  if (a_info.m_bSuppressFileWarning) SetSuppressFileWarning(true);

  g_cmdCrossingIndex = a_info.dialog.crossingIndex;
  g_cmdCulvertIndex = a_info.dialog.culvertIndex;
  g_cmdDialog = a_info.dialog.dialog;
  g_cmdGuidText = a_info.dialog.guidText;
  g_cmdUnits = a_info.units;
  if (a_info.unitsReadByHostScan) SetUnitSystemFlag(a_info.units >= 1 ? 1 : 0);

  g_memoryName = a_info.host.memoryName;
  g_initialTimeout = a_info.host.initialTimeout;
  g_timeout = a_info.host.timeout;
  if (a_info.scan == KeywordScan::Host) {
    const std::vector<std::string> words = SplitArgumentText(a_info.m_argumentText);
    if (!words.empty()) EOutputTableVector::SetResultFileNames(words.back());
  }

  const TableModeSettings& table = a_info.table;
  g_tableUnitsSI = table.siUnits;
  g_reportGenerate = table.runReportProgram;
  g_reportType = table.reportType != 0;
  g_flowCoef = table.flowCoefficient;
  g_flowConst = table.flowConstant;
  g_hwInc = table.headwaterIncrement;
  g_twInc = table.tailwaterIncrement;
  g_maxElevationForTable = table.maxElevationForTable;
  g_minHwDepth = table.minHeadwaterDepth;

  g_riseNumDivisions = a_info.limits.riseNumDivisions;
  g_maxRecursion = a_info.limits.maxRecursion;
  g_maxIteration = a_info.limits.maxIteration;
}

CloseModes CloseModesOf(const CQv7CommandLineInfo& info) {
  using M = CommandLineMode;
  CloseModes modes;
  modes.selectMode = info.Gave(M::SelectCulvertWithMainDlg);
  modes.hostMode = info.Gave(M::SharedMemory) || info.Gave(M::FullReport) ||
                   info.Gave(M::BuildFlowTable) || info.Gave(M::BuildHwTable);
  return modes;
}

NewerVersionNotice NewerVersionNoticeOf(const CQv7CommandLineInfo& info) {
  return info.Gave(CommandLineMode::SharedMemory) ? NewerVersionNotice::kStandardOutput
                                                  : NewerVersionNotice::kMessage;
}

// Here rather than with the start-up, so that the windowed start shares it without the batch
// modes.
std::string CommandLineProjectPath(const CQv7CommandLineInfo& a_info) {
  if (GaveHostMode(a_info)) {
    const std::vector<std::string> words = SplitArgumentText(a_info.m_argumentText);
    return words.empty() ? std::string() : words.back();
  }
  return a_info.m_lastRawWord;
}
