// The command line: one parser for every mode, then the keyword scan of the chosen mode. The
// parse gives one value and touches nothing process-wide; InstallCommandLine hands its values
// to the rest of the program.
#pragma once

#include <string>
#include <vector>

#include "app/shared_memory_link.h"
#include "foundation/settings/computation_settings.h"
#include "project/project_file.h"

struct CloseModes;
#include "project/validation.h"

// What a command line runs, in the order in which the modes win when several mode words are
// given.
enum class CommandLineMode {
  Verification,              // "Automation", "launch_tests" or the short switch T
  BuildHwTable,              // "buildhwtwtable"
  BuildFlowTable,            // "buildflowtwtable"
  FullReport,                // "buildfullreport"
  SharedMemory,              // "runsharedmemory"
  OpenRunSavePlots,          // "openrunsaveplots"
  OpenRunSave,               // "openrunsave"
  OpenDialogGuid,            // "open_dlg_guid"
  OpenDialog,                // "open_dlg"
  SelectCulvertWithMainDlg,  // "select_culvert_with_main_dlg": the main window
  CmdTest,                   // "cmdTest": the main window, saved on close
  Interactive,               // no mode word
};

// The name a mode reports itself by.
const char* CommandLineModeName(CommandLineMode a_mode);

// The crossing, culvert and dialog of the dialog modes.
struct DialogRequest {
  int crossingIndex = -1;
  int culvertIndex = -1;
  int dialog = 0;
  std::string guidText;
};

// The longest time-out the host mode accepts: a week.
constexpr long long kMaxHostTimeoutSeconds = 604800;

// The shared-memory service's name and time-outs.
struct HostLinkSettings {
  std::string memoryName;
  int initialTimeout = -1;  // seconds; used only when above 0
  int timeout = -1;         // seconds; used only when above 0
  // The words as given (empty when not given), for the host mode's range check.
  std::string initialTimeoutText;
  std::string timeoutText;
};

// The limits of the crossing computation the command line may set.
struct ComputationLimits {
  int riseNumDivisions = kDefaultRiseNumDivisions;
  int maxRecursion = kDefaultMaxRecursion;
  int maxIteration = kDefaultMaxIteration;
};

// A command line that the mode refuses before anything is read.
struct CommandLineRefusal {
  int status = 0;       // the exit status; 0: not refused
  std::string message;  // for standard error
};

// Which keyword scan read the values (exactly one runs, chosen by the mode words).
enum class KeywordScan { None, Dialog, Guid, Host, Table, TestLevel };

class CQv7CommandLineInfo {
 public:
  // Called once per word after the program name, in order. a_isSwitch: the word began
  // with '-' or '/', which has been removed.
  void ParseParam(const std::string& a_word, bool a_isSwitch, bool a_isLast);

  // True when any mode switch ("open_dlg" ... "cmdTest") was given.
  bool AnyModeWord() const { return m_modeWords != 0; }
  // True when the mode's own word was given (an "openrunsave" word is no "open_dlg" word).
  bool Gave(CommandLineMode a_mode) const { return (m_modeWords & ModeBit(a_mode)) != 0; }
  // The mode words given, one ModeBit each.
  unsigned ModeWords() const { return m_modeWords; }
  static unsigned ModeBit(CommandLineMode a_mode) { return 1u << static_cast<unsigned>(a_mode); }

  // What the platform's own parser found: the first word that is no switch, and
  // its automation switch.
  std::string m_strFileName;
  bool m_bRunAutomated = false;

  bool m_bSilent = false;
  bool m_bRunTests = false;
  int m_testLevel = -1;
  bool m_bTestWordNext = false;
  std::string m_argumentText;
  std::string m_testWord;

  // "suppressFileWarning", for the project file commands.
  bool m_bSuppressFileWarning = false;
  // The whole last argument, with any leading '-' or '/'.
  std::string m_lastRawWord;

  // Set once the words are walked: the mode that runs.
  CommandLineMode mode = CommandLineMode::Interactive;
  InputCheckSwitches checks;
  // The keyword scan's values; each keeps its default unless its mode's scan read it.
  KeywordScan scan = KeywordScan::None;
  DialogRequest dialog;
  int units = -1;  // -1: keep the unit system
  // The host scan applies a units value it read at once.
  bool unitsReadByHostScan = false;
  HostLinkSettings host;
  // The table, grid and report settings (the mode fills in the project's folder and name);
  // NoFlattening belongs to the same scan.
  TableModeSettings table;
  bool noFlattening = false;
  ComputationLimits limits;
  // Set once the words are walked, from the values alone.
  CommandLineRefusal refusal;
  // A mistake in the words themselves (an unknown switch, a value that is not one), refused
  // with kExitUsage before anything runs or is printed; status 0 when there is none.
  CommandLineRefusal usage;
  // "--help", "-help" or "-h"; "--version" or "-version" (before any "--").
  bool helpAsked = false;
  bool versionAsked = false;
  // The first switch that is no switch word, short switch or platform switch, as given.
  std::string unknownSwitch;
  // The first value of the mode's keyword scan that does not read as its key's value.
  std::string valueProblem;

 private:
  unsigned m_modeWords = 0;
};

// True when a_word (without its leading '-' or '/') is one of the switch words or the
// platform's "Automation", without regard to case. A word starting with '/' is a switch
// only then, so absolute paths stay paths.
bool IsSwitchWord(const std::string& a_word);

// The test levels the verification run knows: 0 to 6, and 8 (machine-specific) as given from
// outside; -1 (none given) runs every suite.
bool IsKnownTestLevel(int a_level);

// The message of "-open_dlg" given fewer than five words: it ends at once, showing nothing.
extern const char* const kDialogValuesMissingText;

// The message of the batch and host modes when no plain word names the project.
extern const char* const kNoProjectNamedText;
// Why a dialog number is refused (not one of 0 to 3); empty when it is one of them.
std::string DialogNumberProblem(int a_dialog);
// Why a given initialTimeout or timeout is refused (not a whole number of seconds from 1 to
// kMaxHostTimeoutSeconds: "1e400", "0", "-5"); empty when both are fine or not given.
std::string HostTimeoutProblem(const HostLinkSettings& a_host);

// The whole command line as one value: the words walked, the keyword scan of the mode, the
// mode resolved. Nothing process-wide is read or written.
CQv7CommandLineInfo ParseArguments(const std::vector<std::string>& a_args);

// The parsed values where the rest of the program reads them (the mode and option flags, the
// dialog, host and table values, the computation limits, the result file names), as every mode
// needs them.
void InstallCommandLine(const CQv7CommandLineInfo& a_info);

// The argument text split at tabs; empty pieces dropped, a part in double quotes kept whole.
std::vector<std::string> SplitArgumentText(const std::string& a_text);

// The project file of the batch rows (also declared with the start-up, app/qv7_app.h).
std::string CommandLineProjectPath(const CQv7CommandLineInfo& a_info);
// Where a mode's read puts the newer-version text: standard output when the shared-memory
// word was given (its host answers no message), as the installed mode flag says; the message
// service otherwise.
NewerVersionNotice NewerVersionNoticeOf(const CQv7CommandLineInfo& info);
// What the close routine is to do by the mode words given, as the installed mode flags say.
CloseModes CloseModesOf(const CQv7CommandLineInfo& info);

// The integer at the start of the word, 0 when it has none.
int LeadingInteger(const std::string& a_word);
// The number at the start of the word (classic locale), 0 when it has none.
double LeadingNumber(const std::string& a_word);

// Integer by stream extraction (a leading number counts); false leaves a_value.
bool ReadInteger(const std::string& a_word, int& a_value);

// The level in the verification word: its first token (split at blank, comma, tab or
// line break; a leading double quote groups to the next one), truncated toward zero.
// False when that token does not read as a number.
bool LevelFromTestWord(const std::string& a_word, int& a_level);
