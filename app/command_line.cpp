#include "app/command_line.h"

#include <cmath>
#include <limits>
#include <locale>
#include <sstream>

#include "foundation/settings/analysis_options.h"
#include "foundation/settings/command_line_options.h"
#include "foundation/text/text_helpers.h"
#include "project/project_file_commands.h"
#include "reports/output_table_vector.h"

namespace {

enum class SwitchWord {
  OpenDialog,
  SuppressFileWarning,
  SelectCulvertWithMainDlg,
  OpenDialogGuid,
  OpenRunSave,
  OpenRunSavePlots,
  RunSharedMemory,
  BuildFullReport,
  BuildFlowTable,
  BuildHwTable,
  CmdTest,
  NoOverTopping,
  NoFlow,
  NoTailwater,
  LaunchTests,
};

struct SwitchEntry {
  const char* word;
  SwitchWord id;
};

// In table order: the first equal word decides.
const SwitchEntry kSwitches[] = {
    {"open_dlg", SwitchWord::OpenDialog},
    {"suppressFileWarning", SwitchWord::SuppressFileWarning},
    {"select_culvert_with_main_dlg", SwitchWord::SelectCulvertWithMainDlg},
    {"open_dlg_guid", SwitchWord::OpenDialogGuid},
    {"openrunsave", SwitchWord::OpenRunSave},
    {"openrunsaveplots", SwitchWord::OpenRunSavePlots},
    {"runsharedmemory", SwitchWord::RunSharedMemory},
    {"buildfullreport", SwitchWord::BuildFullReport},
    {"buildflowtwtable", SwitchWord::BuildFlowTable},
    {"buildhwtwtable", SwitchWord::BuildHwTable},
    {"cmdTest", SwitchWord::CmdTest},
    {"NoOverTopping", SwitchWord::NoOverTopping},
    {"NoFlow", SwitchWord::NoFlow},
    {"NoTailwater", SwitchWord::NoTailwater},
    {"launch_tests", SwitchWord::LaunchTests},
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
    "RISENUMDIVISIONS", "GUID", "CULVERT", "DIALOG", "units", "memoryname", "initialTimeout",
    "timeout", "FLOWCOEF", "FLOWCONST", "HWINC", "TWINC", "MAXELEVATIONFORTABLE", "MAXRECURSION",
    "MAXITERATION", "REPORTTYPE", "MINHWDEPTH",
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
    switch (entry->id) {
      case SwitchWord::OpenDialog:
        m_bSilent = true;
        g_modeOpenDialog = true;
        m_modeWordGiven = true;
        break;
      case SwitchWord::SuppressFileWarning:
        m_bSuppressFileWarning = true;
        SetSuppressFileWarning(true);
        break;
      case SwitchWord::SelectCulvertWithMainDlg:
        m_bSilent = true;
        g_modeSelectCulvertWithMainDlg = true;
        m_modeWordGiven = true;
        break;
      case SwitchWord::OpenDialogGuid:
        m_bSilent = true;
        g_modeOpenDialogGuid = true;
        m_modeWordGiven = true;
        break;
      case SwitchWord::OpenRunSave:
        m_bSilent = true;
        g_modeOpenRunSave = true;
        g_modeOpenDialog = true;
        m_modeWordGiven = true;
        break;
      case SwitchWord::OpenRunSavePlots:
        m_bSilent = true;
        g_modeOpenRunSave = true;
        g_modeOpenRunSavePlots = true;
        g_modeOpenDialog = true;
        m_modeWordGiven = true;
        break;
      case SwitchWord::RunSharedMemory:
        m_bSilent = true;
        g_modeSharedMemory = true;
        m_modeWordGiven = true;
        break;
      case SwitchWord::BuildFullReport:
        m_bSilent = true;
        g_modeFullReport = true;
        m_modeWordGiven = true;
        break;
      case SwitchWord::BuildFlowTable:
        m_bSilent = true;
        g_modeBuildFlowTable = true;
        m_modeWordGiven = true;
        break;
      case SwitchWord::BuildHwTable:
        m_bSilent = true;
        g_modeBuildHwTable = true;
        m_modeWordGiven = true;
        break;
      case SwitchWord::CmdTest:
        m_bSilent = true;
        m_modeWordGiven = true;
        break;
      case SwitchWord::NoOverTopping:
        g_optNoOverTopping = true;
        break;
      case SwitchWord::NoFlow:
        g_optNoFlow = true;
        break;
      case SwitchWord::NoTailwater:
        g_optNoTailwater = true;
        break;
      case SwitchWord::LaunchTests:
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

void ScanDialogValues(const std::vector<std::string>& a_words) {
  size_t at = 0;
  for (size_t i = 0; i < a_words.size(); ++i) {
    if (IEquals(a_words[i], "open_dlg")) at = i;
  }
  // A value the command line does not reach keeps its default.
  if (at + 1 < a_words.size()) g_cmdCrossingIndex = LeadingInteger(a_words[at + 1]);
  if (at + 2 < a_words.size()) g_cmdCulvertIndex = LeadingInteger(a_words[at + 2]);
  if (at + 3 < a_words.size()) g_cmdDialog = LeadingInteger(a_words[at + 3]);
}

void ScanGuidValues(const std::vector<std::string>& a_words) {
  for (size_t i = 0; i < a_words.size(); ++i) {
    const std::string key = Upper(a_words[i]);
    const bool hasValue = i + 1 < a_words.size();
    if (key == "GUID") {
      g_cmdGuidText = hasValue ? a_words[i + 1] : std::string();
    } else if (!hasValue) {
      break;
    } else if (key == "CULVERT") {
      g_cmdCulvertIndex = LeadingInteger(a_words[i + 1]);
    } else if (key == "DIALOG") {
      g_cmdDialog = LeadingInteger(a_words[i + 1]);
    } else if (IEquals(a_words[i], "units")) {
      ReadInteger(a_words[i + 1], g_cmdUnits);
    } else {
      continue;
    }
    ++i;
  }
}

void ScanHostValues(const std::vector<std::string>& a_words) {
  for (size_t i = 0; i + 1 < a_words.size(); ++i) {
    const std::string& key = a_words[i];
    const std::string& value = a_words[i + 1];
    if (IEquals(key, "memoryname")) {
      g_memoryName = value;
    } else if (IEquals(key, "units")) {
      if (ReadInteger(value, g_cmdUnits)) SetUnitSystemFlag(g_cmdUnits >= 1 ? 1 : 0);
    } else if (IEquals(key, "initialTimeout")) {
      ReadInteger(value, g_initialTimeout);
      g_initialTimeoutText = value;
    } else if (IEquals(key, "timeout")) {
      ReadInteger(value, g_timeout);
      g_timeoutText = value;
    } else {
      continue;
    }
    ++i;
  }
  if (!a_words.empty()) EOutputTableVector::SetResultFileNames(a_words.back());
}

void ScanTableValues(const std::vector<std::string>& a_words) {
  struct DecimalKey {
    const char* key;
    double* value;
  };
  const DecimalKey decimals[] = {
      {"FLOWCOEF", &g_flowCoef},   {"FLOWCONST", &g_flowConst},
      {"HWINC", &g_hwInc},         {"TWINC", &g_twInc},
      {"MAXELEVATIONFORTABLE", &g_maxElevationForTable},
      {"MINHWDEPTH", &g_minHwDepth},
  };
  for (size_t i = 0; i < a_words.size(); ++i) {
    const std::string key = Upper(a_words[i]);
    // The keys without a value count anywhere.
    if (key == "SI") {
      g_tableUnitsSI = true;
      continue;
    }
    if (key == "US") {
      g_tableUnitsSI = false;
      continue;
    }
    if (key == "GENERATE") {
      g_reportGenerate = true;
      continue;
    }
    if (IEquals(a_words[i], "NoFlattening")) {
      g_optNoFlattening = true;
      continue;
    }
    if (i + 1 >= a_words.size()) break;
    const std::string& value = a_words[i + 1];
    bool matched = true;
    if (key == "MAXRECURSION") {
      g_maxRecursion = LeadingInteger(value);
    } else if (key == "MAXITERATION") {
      g_maxIteration = LeadingInteger(value);
    } else if (key == "REPORTTYPE") {
      g_reportType = LeadingInteger(value) != 0;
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

}  // namespace

void ScanKeywords(CQv7CommandLineInfo& a_info) {
  const std::vector<std::string> words = SplitArgumentText(a_info.m_argumentText);
  for (size_t i = 0; i + 1 < words.size(); ++i) {
    if (Upper(words[i]) == "RISENUMDIVISIONS") {
      ReadInteger(words[i + 1], g_riseNumDivisions);
      ++i;
    }
  }

  // Exactly one scan, in this order.
  if (g_modeOpenDialog && !g_modeOpenRunSave && words.size() >= 5) {
    ScanDialogValues(words);
  } else if (g_modeOpenDialogGuid || g_modeSelectCulvertWithMainDlg) {
    ScanGuidValues(words);
  } else if (g_modeOpenRunSave || g_modeSharedMemory) {
    ScanHostValues(words);
  } else if (g_modeFullReport || g_modeBuildFlowTable || g_modeBuildHwTable) {
    ScanTableValues(words);
  } else if (a_info.m_bRunTests && !words.empty()) {
    ReadInteger(words.back(), a_info.m_testLevel);
  }
}

// Here rather than with the start-up, so that the windowed start shares it without the batch
// modes.
std::string CommandLineProjectPath(const CQv7CommandLineInfo& a_info) {
  if (g_modeOpenRunSave || g_modeSharedMemory) {
    const std::vector<std::string> words = SplitArgumentText(a_info.m_argumentText);
    return words.empty() ? std::string() : words.back();
  }
  return a_info.m_lastRawWord;
}
