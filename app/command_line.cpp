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

// Walks the arguments after the program name through ParseParam.
void ParseCommandLine(const std::vector<std::string>& a_args, CQv7CommandLineInfo& a_info) {
  int dialogValuesDue = 0;
  for (size_t i = 0; i < a_args.size(); ++i) {
    const std::string& raw = a_args[i];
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
    a_info.ParseParam(word, isSwitch, i + 1 == a_args.size());
  }
  if (!a_args.empty()) a_info.m_lastRawWord = a_args.back();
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

void ScanDialogValues(const std::vector<std::string>& a_words, DialogRequest& a_dialog) {
  size_t at = 0;
  for (size_t i = 0; i < a_words.size(); ++i) {
    if (IEquals(a_words[i], "open_dlg")) at = i;
  }
  // A value the command line does not reach keeps its default.
  if (at + 1 < a_words.size()) a_dialog.crossingIndex = LeadingInteger(a_words[at + 1]);
  if (at + 2 < a_words.size()) a_dialog.culvertIndex = LeadingInteger(a_words[at + 2]);
  if (at + 3 < a_words.size()) a_dialog.dialog = LeadingInteger(a_words[at + 3]);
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
    } else if (key == "DIALOG") {
      a_info.dialog.dialog = LeadingInteger(a_words[i + 1]);
    } else if (IEquals(a_words[i], "units")) {
      ReadInteger(a_words[i + 1], a_info.units);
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
    } else if (key == "MAXITERATION") {
      a_info.limits.maxIteration = LeadingInteger(value);
    } else if (key == "REPORTTYPE") {
      table.reportType = LeadingInteger(value) != 0 ? 1 : 0;
    } else {
      matched = false;
      for (const DecimalKey& d : decimals) {
        if (key == d.key) {
          *d.value = LeadingNumber(value);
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
      ++i;
    }
  }

  a_info.scan = SelectScan(a_info, words.size());
  switch (a_info.scan) {
    case KeywordScan::None: break;
    case KeywordScan::Dialog: ScanDialogValues(words, a_info.dialog); break;
    case KeywordScan::Guid: ScanGuidValues(words, a_info); break;
    case KeywordScan::Host: ScanHostValues(words, a_info); break;
    case KeywordScan::Table: ScanTableValues(words, a_info); break;
    case KeywordScan::TestLevel: ReadInteger(words.back(), a_info.m_testLevel); break;
  }
  a_info.mode = ResolveMode(a_info);
  a_info.refusal = RefusalBeforeReading(a_info);
}

}  // namespace

const char* const kNoProjectNamedText = "No project file was named on the command line";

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
  g_initialTimeoutText = a_info.host.initialTimeoutText;
  g_timeoutText = a_info.host.timeoutText;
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

// Here rather than with the start-up, so that the windowed start shares it without the batch
// modes.
std::string CommandLineProjectPath(const CQv7CommandLineInfo& a_info) {
  if (GaveHostMode(a_info)) {
    const std::vector<std::string> words = SplitArgumentText(a_info.m_argumentText);
    return words.empty() ? std::string() : words.back();
  }
  return a_info.m_lastRawWord;
}
