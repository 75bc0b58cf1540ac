/*
 * Turns the program's arguments into one mode and one exit status. RunApplication collects the
 * words and calls StartUp under RunReportingUncaught; StartUp answers help, version and usage
 * errors at once, then installs the process-wide values and hands over to the function of the
 * chosen mode. The modes read globals such as g_testLevel and g_selectModeProjectPath, so
 * InstallProcessValues has to run before any of them. The verification runner and the windowed
 * start can each be replaced through a setter, which writes a static that the mode looks at when
 * it runs.
 */
#include "app/qv7_app.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <iostream>

#include "app/dialog_modes.h"
#include "app/frame/main_frame_controller.h"
#include "app/full_report.h"
#include "app/gui_module.h"
#include "app/host_modes.h"
#include "app/input_check.h"
#include "app/shared_memory_link.h"
#include "channel/profile_database.h"
#include "dialogs/startup_dialogs.h"
#include "foundation/shape_db/shape_db.h"
#include "foundation/settings/analysis_options.h"
#include "foundation/settings/command_line_options.h"
#include "foundation/files/files_folders.h"
#include "platform/desktop/main_frame_link.h"
#include "platform/system/folders.h"
#include "project/project_file.h"
#include "project/project_store.h"
#include "project/validation.h"
#include "reports/host_result_files.h"
#include "reports/report_writer.h"
#include "verification/verification_log.h"
#include "verification/zr_cxxtest.h"

namespace {

// Returned by reference so that SetVerificationRunner and RunVerification share one pointer. The
// static is built on first use, so a setter called early still finds it ready; null stands for the
// process-wide runner.
std::shared_ptr<zrs::ZrCxxTest>& RunnerOverride() {
  static std::shared_ptr<zrs::ZrCxxTest> runner;
  return runner;
}

InteractiveRunner& InteractiveOverride() {
  static InteractiveRunner runner = nullptr;
  return runner;
}

#ifdef QV7_HAVE_GUI_MODULE
// Looks at the environment only and opens no connection, so a stale DISPLAY still counts. A
// variable that is set but empty does not. QT_QPA_PLATFORM is included because Qt can run on a
// platform that needs neither X11 nor Wayland.
bool HasDisplay() {
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
    const char* value = std::getenv(name);
    if (value && *value) return true;
  }
  return false;
}

// The windowed start runs inside the Qt module, which loads only now.
int RunInteractive(const CQv7CommandLineInfo& a_info, const std::vector<std::string>& a_args) {
  if (!HasDisplay()) {
    std::cerr << "The main window needs a display." << std::endl;
    return kExitModeNotAvailable;
  }
  // The select-crossing mode's project file exists before the window opens, and only when
  // the window can open.
  if (a_info.Gave(CommandLineMode::SelectCulvertWithMainDlg) &&
      !PrepareSelectModeFile(g_selectModeProjectPath))
    std::cerr << "The project file " << g_selectModeProjectPath << " could not be created"
              << std::endl;
  // The replacement gets the words without a program name, whereas the module below gets a C-style
  // argv with "qv7" in front.
  if (InteractiveOverride()) return InteractiveOverride()(a_args);
  std::vector<std::string> words{"qv7"};
  words.insert(words.end(), a_args.begin(), a_args.end());
  // The pointers lead into the strings of words, so words must be complete before this loop and
  // must outlive the module call. The closing null is not counted: one argument gives a count of 2
  // and three entries in argv.
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  int status = kExitModeNotAvailable;
  if (!RunInteractiveInModule(static_cast<int>(words.size()), argv.data(), status))
    return kExitModeNotAvailable;
  return status;
}
#endif

// The dialog modes: the project and the crossing index are checked here, without Qt; a dialog to
// show runs the mode again inside the Qt module (or in this process when a test gave a preparer).
int RunDialogModeStart(const std::vector<std::string>& a_args, const CQv7CommandLineInfo& a_info) {
  // Any status other than kDialogModeNeedsWindows is final, whether the dialog was handled by a
  // preparer or the command line was at fault.
  const int status = RunDialogMode(a_info, GetDialogModePreparer());
  if (status != kDialogModeNeedsWindows) return status;
  // The module starts the mode again from the arguments, so the crossings of this first pass are
  // dropped before it does.
  DeleteAllCrossings();
#ifdef QV7_HAVE_GUI_MODULE
  if (!HasDisplay()) {
    std::cerr << "The dialog needs a display." << std::endl;
    return kExitModeNotAvailable;
  }
  // The same argv construction as in RunInteractive, with the same rule that words must not change
  // once pointers into it are taken.
  std::vector<std::string> words{"qv7"};
  words.insert(words.end(), a_args.begin(), a_args.end());
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  int moduleStatus = kExitModeNotAvailable;
  if (!RunDialogModeInModule(static_cast<int>(words.size()), argv.data(), moduleStatus))
    return kExitModeNotAvailable;
  return moduleStatus;
#else
  (void)a_args;
  std::cerr << "The dialog modes need the Qt module." << std::endl;
  return kExitModeNotAvailable;
#endif
}

}  // namespace

void SetInteractiveRunner(InteractiveRunner a_runner) { InteractiveOverride() = a_runner; }

void SetVerificationRunner(std::shared_ptr<zrs::ZrCxxTest> a_runner) {
  RunnerOverride() = std::move(a_runner);
}

void ReadCommandLine(const std::vector<std::string>& a_args, CQv7CommandLineInfo& a_info) {
  a_info = ParseArguments(a_args);
  InstallCommandLine(a_info);
}

int ResolveTestLevel(const CQv7CommandLineInfo& a_info) {
  // The automated run wins over every other level. Otherwise -1 stands for no level: a digit level
  // of 2 gives 2, a test word "1" beside it turns that into 1, and a test word that is no number
  // leaves the 2.
  if (a_info.m_bRunAutomated) return 1;
  int level = -1;
  if (a_info.m_testLevel >= 1) level = a_info.m_testLevel;
  if (a_info.m_bRunTests) LevelFromTestWord(a_info.m_testWord, level);
  return level;
}

// StartUp switches on the mode itself and not on this family, so a new mode has to be entered in
// both switches. Without a default label, compilers can warn about a mode left out here.
Qv7Mode SelectMode(const CQv7CommandLineInfo& a_info) {
  switch (a_info.mode) {
    case CommandLineMode::Verification: return Qv7Mode::Verification;
    case CommandLineMode::BuildHwTable:
    case CommandLineMode::BuildFlowTable: return Qv7Mode::Tables;
    case CommandLineMode::FullReport: return Qv7Mode::FullReport;
    case CommandLineMode::SharedMemory: return Qv7Mode::SharedMemory;
    case CommandLineMode::OpenRunSavePlots:
    case CommandLineMode::OpenRunSave:
    case CommandLineMode::OpenDialogGuid:
    case CommandLineMode::OpenDialog: return Qv7Mode::OpenRunSaveOrDialog;
    case CommandLineMode::SelectCulvertWithMainDlg:
    case CommandLineMode::CmdTest:
    case CommandLineMode::Interactive: return Qv7Mode::Interactive;
  }
  return Qv7Mode::Interactive;
}

int RunVerification(MainFrameLink* a_mainFrame) {
  // The stored expectations hold for these options only, whatever a settings profile set.
  SetUnitSystemFlag(0);
  // These settings are process-wide and are not put back afterwards; code that runs later in the
  // same process continues with them.
  SetOutletControlOptionValue(2);
  SetExitLossOptionValue(0);
  g_maxIteration = kDefaultMaxIteration;
  std::cout << "Verification options: units U.S. customary, outlet control 2 (Profiles), "
               "exit loss 0 (Standard Method), MAXITERATION "
            << g_maxIteration << std::endl;

  // Holding a shared pointer of its own keeps the runner alive for the whole run, even if the
  // replacement is exchanged meanwhile.
  const std::shared_ptr<zrs::ZrCxxTest> runner =
      RunnerOverride() ? RunnerOverride() : zrs::ZrCxxTest::Instance();
  runner->SetLevel(g_testLevel);
  // Clears what an earlier run in this process left, so that the question after the tests concerns
  // this run's log alone.
  zrs::ResetVerificationLogProblem();
  const int failed = runner->RunTests();
  std::cout.flush();

  if (a_mainFrame) a_mainFrame->CloseMainFrame();
  // A log that could not be written may still hold an earlier run's " OK!": a script that
  // reads it must learn from the status that it does not belong to this run.
  const std::string logProblem = zrs::VerificationLogProblem();
  // Tested before the count of failures: with three failed tests and an unwritable log the status
  // is kExitWriteFailed, not kExitVerificationFailed.
  if (!logProblem.empty()) {
    std::cerr << "The verification log could not be written: " << logProblem << std::endl;
    return kExitWriteFailed;
  }
  return failed != 0 ? kExitVerificationFailed : kExitDone;
}

void RunTestsFromCommandLine(MainFrameLink* a_mainFrame) {
  const int status = RunVerification(a_mainFrame);
  std::fflush(nullptr);
  // std::exit does not unwind the stack, so local objects of the callers are not destroyed.
  // StartUp therefore has the returning form, RunVerification, to call.
  std::exit(status);
}

int RunOpenRunSave(const CQv7CommandLineInfo& a_info) {
  // Without any plain word the last word is the mode word itself: nothing to read, and no
  // result files named after the switch.
  if (a_info.m_strFileName.empty()) {
    std::cerr << kNoProjectNamedText << std::endl;
    return kExitProjectUnreadable;
  }
  const std::string path = CommandLineProjectPath(a_info);
  if (!ReadWholeCommandLineProject(path, NewerVersionNoticeOf(a_info)))
    return kExitProjectUnreadable;
  // Set before the results are computed and still in force at the save, which is how units 1 also
  // reaches the project's UNITS card.
  if (a_info.units >= 0) SetUnitSystemFlag(a_info.units > 0 ? 1 : 0);
  g_commandLineProjectPath = path;
  const bool plots = a_info.Gave(CommandLineMode::OpenRunSavePlots);
  // A renderer that does not start is reported but does not end the run; the results are still
  // computed and written.
  if (plots && !StartPictureRenderer()) {
    std::cerr << "The profile pictures cannot be drawn: the drawing system did not start"
              << std::endl;
  }
  // The check before each crossing's analysis.
  const auto validForRun = [&a_info](ECrossing& crossing) {
    return CrossingPassesInputCheck(crossing, "its results were not computed", a_info.checks);
  };
  const HostResultStatus results = WriteHostResultFiles(g_crossings, plots, validForRun);
  if (!results.allWritten) std::cerr << results.error << std::endl;

  // A run that could not write its results leaves the project as it was.
  const size_t crossings = g_crossings.size();
  // Has to be decided before CloseProjectForBatch, which ends the project's time in memory. The
  // crossings are counted before it for the same reason, as the announcement comes after the
  // close.
  g_saveOnExit = results.allWritten;
  const bool saved = CloseProjectForBatch(CloseModesOf(a_info));
  // Write failures outrank crossings left out. With five crossings, one of them with input errors,
  // and every file written, the project is saved, the status is kExitCrossingNotComputed and no
  // announcement is made.
  if (!results.allWritten || !saved) return kExitWriteFailed;
  if (results.crossingsNotComputed > 0) return kExitCrossingNotComputed;
  // Only now is every crossing computed and every file, the project too, written.
  AnnounceResultsWritten(crossings);
  return kExitDone;
}

// The statuses, dialog numbers and the time-out limit are typed into the text rather than taken
// from their constants, so a change to one of those has to be repeated here.
void PrintUsage(std::ostream& a_out) {
  a_out
      << "Usage: qv7 [-S] [<project.qv7>]\n"
         "  Opens the main window, with the project when one is named (-S: saved on close unasked).\n"
         "  With no project the welcome dialog opens.\n"
         "       qv7 --help | -h       this text\n"
         "       qv7 --version         the program's version\n"
         "Batch and host modes, each with the project file as its last word:\n"
         "  qv7 -openrunsave [units 0|1] <project.qv7>\n"
         "  qv7 -openrunsaveplots [units 0|1] <project.qv7>\n"
         "    compute every crossing, write <stem>.rst, .rsql and .plt (and the profile pictures),\n"
         "    save the project; units 1 gives SI results and also writes the project's UNITS card as 1\n"
         "  qv7 -buildflowtwtable [FLOWCOEF f] [FLOWCONST c] [TWINC t] [MAXELEVATIONFORTABLE z]\n"
         "      [SI|US] [NoFlattening] <project.qv7>\n"
         "  qv7 -buildhwtwtable [HWINC h] [TWINC t] [MINHWDEPTH d] [SI|US] <project.qv7>\n"
         "  qv7 -buildfullreport [GENERATE] [REPORTTYPE 0|1] <project.qv7>\n"
         "    (the table and report modes take SI or US as a bare word, not units)\n"
         "  qv7 -runsharedmemory memoryname <name> [units 0|1] [initialTimeout <s>] [timeout <s>]\n"
         "      <project.qv7>\n"
         "  MAXITERATION <n> and MAXRECURSION <n> in the table and report modes, RISENUMDIVISIONS <n>\n"
         "  in every mode; NoOverTopping, NoFlow, NoTailwater leave those input checks out.\n"
         "Dialog modes (one dialog for one crossing; OK saves the project):\n"
         "  qv7 -open_dlg <crossing> <culvert> <dialog> <project.qv7>\n"
         "  qv7 -open_dlg_guid GUID <guid> [CULVERT <culvert>] DIALOG <dialog> [units 0|1] <project.qv7>\n"
         "    dialog 0 input data, 1 irregular tailwater channel, 2 tailwater rating curve, 3 analysis results\n"
         "  qv7 -select_culvert_with_main_dlg GUID <guid> <project.qv7>\n"
         "    the main window; closing prints the chosen crossing's name and GUID and saves\n"
         "Verification (no project): qv7 -launch_tests [<level>], also -T [<level>] or -T1:\n"
         "  level 1 the unit suites, 2 the stored cases (0 to 6 and 8); without a level every suite.\n"
         "Switches start with '-'; \"--\" ends them, so that a project may start with '-'.\n"
         "Exit statuses: 0 done; 1 a verification test failed, or a full report's crossing has input errors;\n"
         "  2 the command line was refused (an unknown switch, a value that is none), or the project\n"
         "    could not be read (missing, damaged or not a project file);\n"
         "  3 a file could not be written; 4 the mode needs a display or is not available;\n"
         "  5 the host's shared memory could not be opened or was lost;\n"
         "  6 a crossing had input errors and its results were not computed;\n"
         "  7 a dialog number other than 0 to 3, a table setting that gives no table, or a host\n"
         "    time-out that is no whole number of seconds from 1 to 604800;\n"
         "  8 an unexpected error stopped the run (its reason on standard error);\n"
         "  9 the program is not completely installed: its shape database \"ShapeDB.dat\" (or, for\n"
         "    GENERATE, its report program) is not beside it;\n"
         "  255 the input dialog of -open_dlg was cancelled.\n";
}

int RunReportingUncaught(const std::function<int()>& a_run) {
  // std::bad_alloc derives from std::exception, so its handler must stay first or the general one
  // would take it. The last handler is for thrown values that are no std::exception and carry no
  // text to print.
  try {
    return a_run();
  } catch (const std::bad_alloc&) {
    std::cerr << "QV-7 stopped: there was not enough memory for the run" << std::endl;
  } catch (const std::exception& e) {
    std::cerr << "QV-7 stopped on an unexpected error: " << e.what() << std::endl;
  } catch (...) {
    std::cerr << "QV-7 stopped on an unexpected error" << std::endl;
  }
  return kExitUnexpectedError;
}

namespace {

// "open_dlg" without its values, and no other mode word, ends at once.
bool IsDialogWordAlone(const CQv7CommandLineInfo& a_info) {
  // ModeWords holds one bit for each mode word given. Masking out these two leaves a nonzero rest
  // as soon as another mode word is present, and that mode then goes its normal way.
  const unsigned alone = CQv7CommandLineInfo::ModeBit(CommandLineMode::OpenDialog) |
                         CQv7CommandLineInfo::ModeBit(CommandLineMode::CmdTest);
  // The full form has five words: the switch, crossing, culvert, dialog and project. Fewer means
  // that at least one value is missing.
  return a_info.Gave(CommandLineMode::OpenDialog) && (a_info.ModeWords() & ~alone) == 0 &&
         !a_info.m_bRunTests && SplitArgumentText(a_info.m_argumentText).size() < 5;
}

// Every process-wide value the modes read, set in one place before any of them runs.
void InstallProcessValues(const CQv7CommandLineInfo& a_info) {
  InstallCommandLine(a_info);
  // The hidden main frame's construction: the settings database gives the start-up options.
  ApplyStartUpDefaults();
  if (a_info.m_testLevel >= 1) g_testLevel = a_info.m_testLevel;
  // Overwrites the level set just above, because a verification run also weighs the test word and
  // the automated switch. With no level at all this stores -1.
  if (a_info.mode == CommandLineMode::Verification) g_testLevel = ResolveTestLevel(a_info);
  // Takes the last word as it was typed; RunInteractive creates the project file at this path
  // before the window opens.
  if (a_info.Gave(CommandLineMode::SelectCulvertWithMainDlg))
    g_selectModeProjectPath = a_info.m_lastRawWord;
}

}  // namespace

void ProvideRuntimeFolder() {
  // lstat does not follow links, so a symbolic link to a folder is not accepted. The folder must
  // also belong to the effective user, and with a_exact its permissions must be exactly 0700: a
  // folder with 0755 fails.
  const auto usable = [](const char* a_path, bool a_exact) {
    struct stat st;
    return a_path && a_path[0] == '/' && ::lstat(a_path, &st) == 0 && S_ISDIR(st.st_mode) &&
           st.st_uid == ::geteuid() && (!a_exact || (st.st_mode & 0777) == 0700);
  };
  if (usable(std::getenv("XDG_RUNTIME_DIR"), true)) return;
  std::string base, reason;
  if (!PrivateTempBase(base, reason)) return;  // the drawing system then says why itself
  // Joined without a separator, so the base has to end in a slash.
  const std::string runtime = base + "runtime";
  // An existing entry is accepted here because an earlier run may have made the folder; whether it
  // really is a folder of this user is settled by the next test.
  if (::mkdir(runtime.c_str(), 0700) != 0 && errno != EEXIST) return;
  // Permissions are left out of this test since chmod sets them next. That also restores owner
  // bits which the umask took from a new folder.
  if (!usable(runtime.c_str(), false)) return;
  if (::chmod(runtime.c_str(), 0700) != 0) return;
  ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
}

std::string InstallationProblem(const CQv7CommandLineInfo& a_info) {
  switch (a_info.mode) {
    case CommandLineMode::SelectCulvertWithMainDlg:
    case CommandLineMode::CmdTest:
    case CommandLineMode::Interactive: return std::string();  // the window says it itself
    default: break;
  }
  const std::string folder = GetProgramFolder();
  const std::string incomplete = "QV-7 is not completely installed: ";
  if (folder.empty()) return incomplete + "the program's folder is not known";
  const std::string database = folder + "ShapeDB.dat";
  // F_OK asks only whether the file exists. One that exists but yields no shapes is caught by the
  // second emptiness test below.
  if (::access(database.c_str(), F_OK) != 0)
    return incomplete + "the culvert shape database \"ShapeDB.dat\" was looked for in " + folder +
           ", the program's folder, and is not there";
  // A database already in memory is kept; otherwise this check loads it and leaves it loaded for
  // the mode that follows.
  if (g_shapeDatabase.empty()) LoadShapeDatabase();
  if (g_shapeDatabase.empty())
    return incomplete + "the culvert shape database " + database + " holds no shapes";
  if (a_info.mode == CommandLineMode::FullReport && a_info.table.runReportProgram) {
    const std::string program = folder + kReportProgramName;
    // X_OK rather than F_OK, because GENERATE runs this file and needs permission to execute it.
    if (::access(program.c_str(), X_OK) != 0)
      return incomplete + "the report program " + program + " that GENERATE runs is not there";
  }
  return std::string();
}

// Leaves out the installation check and the runtime folder, so a caller inside another program is
// not held to the files beside that program.
int StartUp(const std::vector<std::string>& a_args) { return StartUp(a_args, false); }

int StartUp(const std::vector<std::string>& a_args, bool a_ownProcess) {
  const CQv7CommandLineInfo info = ParseArguments(a_args);
  // Asked before the usage errors, so a request for help is answered with status 0 even when
  // another word on the line is wrong.
  if (info.helpAsked) {
    PrintUsage(std::cout);
    return kExitDone;
  }
  if (info.versionAsked) {
    std::cout << CAboutDlg::VersionLine() << std::endl;
    return kExitDone;
  }
  // A mistyped word must not open a window that a batch script then waits on, nor run with
  // values other than the ones meant.
  if (info.usage.status != 0) {
    std::cerr << info.usage.message << std::endl;
    return info.usage.status;
  }

  std::cout << "QV-7 Commandline called with following arguments:"
            << "\n"
            << info.m_argumentText << std::endl;

  if (IsDialogWordAlone(info)) {
    std::cerr << kDialogValuesMissingText << std::endl;
    return kExitDone;
  }

  InstallProcessValues(info);
  // Unlike a usage error, a refusal is reported only after the process-wide values are installed,
  // so they stay changed when StartUp returns here.
  if (info.refusal.status != 0) {
    std::cerr << info.refusal.message << std::endl;
    return info.refusal.status;
  }
  // Said once, before any crossing is checked: else every crossing reports input errors.
  if (a_ownProcess) {
    const std::string problem = InstallationProblem(info);
    if (!problem.empty()) {
      std::cerr << problem << std::endl;
      return kExitInstallation;
    }
    // The variable has to be in the environment before the drawing system starts, which happens
    // inside these modes.
    if (info.mode == CommandLineMode::OpenRunSavePlots || info.mode == CommandLineMode::FullReport)
      ProvideRuntimeFolder();
  }
  // Holds the settings the table, report and host modes fill; lives for the start-up.
  ESharedMemoryLink hostLink;

  // There is no default label: a listed mode returns from its case, except the windowed ones in a
  // build without the Qt module, which fall to the message below.
  switch (info.mode) {
    case CommandLineMode::Verification: return RunVerification(GetMainFrameLink());
    case CommandLineMode::BuildHwTable:
    case CommandLineMode::BuildFlowTable: return RunTableModes(info, hostLink);
    case CommandLineMode::FullReport: return RunFullReportMode(info, hostLink);
    case CommandLineMode::SharedMemory: return RunSharedMemoryMode(info, hostLink);
    case CommandLineMode::OpenRunSavePlots:
    case CommandLineMode::OpenRunSave: return RunOpenRunSave(info);
    case CommandLineMode::OpenDialogGuid:
    // Gets the raw words as well, because the Qt module takes an argument list and not the parsed
    // form.
    case CommandLineMode::OpenDialog: return RunDialogModeStart(a_args, info);
    case CommandLineMode::SelectCulvertWithMainDlg:
    case CommandLineMode::CmdTest:
    case CommandLineMode::Interactive:
#ifdef QV7_HAVE_GUI_MODULE
      return RunInteractive(info, a_args);
#else
      break;
#endif
  }
  std::cerr << CommandLineModeName(info.mode) << ": not available yet" << std::endl;
  return kExitModeNotAvailable;
}

int RunApplication(int argc, char** argv) {
  // Must come before StartUp, whose installation check asks for the program folder.
  InitProgramFolders();
  std::vector<std::string> args;
  // Starts at 1 to leave out the program name. A null entry becomes an empty word, so the words
  // after it keep their positions.
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i] ? argv[i] : "");
  // No exception leaves a mode unreported: the run ends with a message and a status.
  const int status = RunReportingUncaught([&args] { return StartUp(args, true); });
  std::fflush(nullptr);
  return status;
}
