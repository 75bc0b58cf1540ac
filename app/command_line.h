// The command line: one parser for every mode, then the keyword scan of the chosen mode.
#pragma once

#include <string>
#include <vector>

class CQv7CommandLineInfo {
 public:
  // Called once per word after the program name, in order. a_isSwitch: the word began
  // with '-' or '/', which has been removed.
  void ParseParam(const std::string& a_word, bool a_isSwitch, bool a_isLast);

  // True when any mode switch ("open_dlg" ... "cmdTest") was given.
  bool AnyModeWord() const { return m_modeWordGiven; }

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

 private:
  bool m_modeWordGiven = false;
};

// True when a_word (without its leading '-' or '/') is one of the switch words or the
// platform's "Automation", without regard to case. A word starting with '/' is a switch
// only then, so absolute paths stay paths.
bool IsSwitchWord(const std::string& a_word);

// Walks the arguments after the program name through ParseParam.
void ParseCommandLine(const std::vector<std::string>& a_args, CQv7CommandLineInfo& a_info);

// The argument text split at tabs; empty pieces dropped, a part in double quotes kept whole.
std::vector<std::string> SplitArgumentText(const std::string& a_text);

// The project file of the batch rows (also declared with the start-up, app/qv7_app.h).
std::string CommandLineProjectPath(const CQv7CommandLineInfo& a_info);

// The keyword scan: RISENUMDIVISIONS in every case, then the scan of the selected mode.
void ScanKeywords(CQv7CommandLineInfo& a_info);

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
