// The dialog modes and the select-crossing mode's file.
#include "app/dialog_modes.h"

#include <fcntl.h>
#include <unistd.h>

#include <iostream>
#include <vector>

#include "app/command_line.h"
#include "app/frame/main_frame_controller.h"
#include "app/batch_project.h"
#include "app/command_line.h"
#include "engine/crossing/crossing.h"
#include "foundation/settings/analysis_options.h"
#include "foundation/settings/command_line_options.h"
#include "foundation/files/files_folders.h"
#include "platform/desktop/message_service.h"
#include "project/project_file.h"
#include "project/project_file_commands.h"
#include "project/project_store.h"
#include "ui/dialog/control_codes.h"
#include "ui/dialog/dialog_entries.h"

namespace {

// The function-local static is null until SetDialogModePreparer assigns through the returned
// reference.
DialogPreparer& PreparerOverride() {
  static DialogPreparer preparer = nullptr;
  return preparer;
}

// An exit status keeps only its low eight bits, so -1 arrives at the calling process as 255.
constexpr int kExitInputDialogCancelled = 255;  // the documented -1

// Holds the reader's messages until the windows exist (or the run ends without them).
class HeldMessages : public MessageService {
 public:
  // The service in place is remembered before this object takes over, so it must be constructed
  // before the read whose messages it is to hold.
  HeldMessages() : m_previous(GetMessageService()) { SetMessageService(this); }
  ~HeldMessages() override {
    // Puts the earlier service back only while this one is still installed, so a service set in
    // the meantime stays. Messages not released by then are dropped.
    if (GetMessageService() == this) SetMessageService(m_previous);
  }
  int Show(int severity, const std::string& text, MessageButtons buttons,
           int defaultAnswer) override {
    m_held.push_back({severity, text, buttons});
    // The caller goes on at once with its default answer; what is answered when Release shows the
    // message later is ignored.
    return defaultAnswer;
  }
  // Back to the previous service, which shows what was held.
  void Release() {
    // Must come before the loop: with this object still installed, ShowMessage would come back to
    // Show and append to m_held while it is being walked.
    SetMessageService(m_previous);
    for (const Held& h : m_held) ShowMessage(h.severity, h.text, h.buttons);
    m_held.clear();
  }

 private:
  struct Held {
    int severity;
    std::string text;
    MessageButtons buttons;
  };
  MessageService* m_previous;
  std::vector<Held> m_held;
};

// Only a complete read stays in the store: a partly read file is never written back.
bool ReadDialogModeProject(const std::string& path, NewerVersionNotice notice) {
  const ProjectReadResult read = ReadProjectFile(path, false, notice);
  if (read.Complete()) return true;
  if (read.Partial()) std::cerr << read.problem << std::endl;
  DeleteAllCrossings();
  return false;
}

// Called only after a complete read, so a failed one leaves the unit system, names and title
// alone. A units value of -1 keeps the current system, 0 sets flag 0, and 1 or more sets flag 1.
void ApplyNamedPath(const std::string& path, int units) {
  if (units >= 0) SetUnitSystemFlag(units > 0 ? 1 : 0);
  const std::size_t backslash = path.rfind('\\');
  // Only a path holding a backslash marks the project as named and sets the title: "C:\work\a.prj"
  // gives "a.prj". The two assignments after the block happen for either kind of path.
  if (backslash != std::string::npos) {
    g_projectNamed = true;
    g_currentFileName = path;
    UpdateMainWindowTitle(path.substr(backslash + 1));
  }
  g_commandLineProjectPath = path;
  SetProjectFileName(path);
}

// The DIALOG table on the selected crossing; false when the run ends without saving.
bool RunDialogOnCopy(int dialog, int crossing, int culvertArgument, int& status) {
  // Dialogs 1 and 2 edit this copy, which is then stored back whole. Dialog 0 works by index and
  // leaves the copy unused, so storing it there would undo the dialog's edits.
  ECrossing copy = GetCrossing(crossing);
  switch (dialog) {
    case 0:
      if (ShowCrossingInputDialog(crossing, culvertArgument, 1) != IDOK) {
        status = kExitInputDialogCancelled;
        return false;
      }
      return true;
    case 1:
      // The channel becomes irregular, with the slope of its cross section, only when the editor
      // answers true.
      if (DialogEntry::EditIrregularTailwaterChannel(copy)) {
        copy.m_tailwaterChannel.m_channelType = kTailwaterIrregular;
        copy.m_tailwaterChannel.m_channelSlope =
            copy.m_tailwaterChannel.m_crossSection.m_channelSlope;
      }
      GetCrossing(crossing) = copy;
      return true;
    case 2:
      if (copy.m_tailwaterChannel.m_channelType == kTailwaterRatingCurve) {
        // The flow lists are brought up to date before the editor opens on them; the other channel
        // types get the show dialog instead.
        copy.m_output.m_crossingFlow.UpdateFlowLists();
        DialogEntry::DefineTailwaterRatingCurve(copy);
      } else {
        DialogEntry::ShowTailwaterRatingCurve(copy);
      }
      GetCrossing(crossing) = copy;
      return true;
    case 3:
      // A refusal leaves status untouched, so the run ends with the caller's kExitDone but without
      // saving. The output dialog is handed no crossing, which is why the caller selects one
      // first.
      if (CrossingHasInputProblems(copy)) {
        ShowMessage(0, kAnalyzeRefusal);
        return false;
      }
      DialogEntry::ShowCrossingOutput(2);
      return true;
    default: return true;
  }
}

}  // namespace

void SetDialogModePreparer(DialogPreparer prepare) { PreparerOverride() = prepare; }
DialogPreparer GetDialogModePreparer() { return PreparerOverride(); }

// Control runs through refusal, held read, naming, window preparation, selection, dialog and close
// routine. Each early return after a complete read, except the one for a null preparer, empties
// the store first.
int RunDialogMode(const CQv7CommandLineInfo& info, DialogPreparer prepare) {
  // Refused before anything is read: an unknown dialog would otherwise save what was read.
  const DialogRequest& request = info.dialog;
  const std::string dialogProblem = DialogNumberProblem(request.dialog);
  if (!dialogProblem.empty()) {
    std::cerr << dialogProblem << std::endl;
    return kExitBadDialogNumber;
  }
  const std::string path = CommandLineProjectPath(info);
  HeldMessages held;
  if (!ReadDialogModeProject(path, NewerVersionNoticeOf(info))) {
    held.Release();
    std::cerr << "The project file " << path << " could not be read; nothing was shown or written"
              << std::endl;
    return kExitProjectUnreadable;
  }
  ApplyNamedPath(path, info.units);

  // A negative index is treated as one past the end: nothing to show, nothing saved.
  const bool byGuid = info.Gave(CommandLineMode::OpenDialogGuid);
  // The index is checked only without a GUID, because the GUID branch finds or adds its crossing
  // later. With 3 crossings, 0 to 2 pass, while -1 and 3 end with kExitDone.
  if (!byGuid && (request.crossingIndex < 0 || request.crossingIndex >= GetCrossingCount())) {
    held.Release();
    DeleteAllCrossings();
    return kExitDone;
  }
  const bool showsDialog = request.dialog >= 0 && request.dialog <= 3;
  if (showsDialog) {
    // Returns without Release, so the held messages vanish with the object and the caller can tell
    // from the code that nothing was shown.
    if (!prepare) return kDialogModeNeedsWindows;
    if (!prepare()) {
      held.Release();
      std::cerr << "The dialog needs a display." << std::endl;
      return kExitModeNotAvailable;
    }
  }
  // The reader's messages come out here, after the preparer has succeeded and before the dialog
  // opens.
  held.Release();

  int crossing = request.crossingIndex;
  int culvertArgument = request.culvertIndex;
  if (byGuid) {
    // An empty GUID text skips the search and counts as not found. Either way a default crossing
    // is added, and the GUID printed below is then the new crossing's.
    crossing = request.guidText.empty() ? -1 : FindCrossingIndexByGuidText(request.guidText);
    if (crossing < 0) crossing = AddDefaultCrossing();
    SelectCrossing(crossing);
    // A negative culvert index selects culvert 0 here; the branch without a GUID passes it on
    // unchanged.
    SelectCulvert(request.culvertIndex < 0 ? 0 : request.culvertIndex);
    const ECrossing& selected = GetCrossing(crossing);
    // The flush sends both lines out before the dialog blocks; the second has no line end.
    std::cout << "CROSSING NAME: " << selected.m_name << "\n"
              << "CROSSING GUID: " << GuidToString(selected.GetCrossGuid()) << std::flush;
  } else {
    SelectCrossing(crossing);
    SelectCulvert(request.culvertIndex);
  }

  int status = kExitDone;
  if (!RunDialogOnCopy(request.dialog, crossing, culvertArgument, status)) {
    DeleteAllCrossings();
    return status;
  }
  // Reached only when the dialog's result is to be kept; a cancelled or refused one has returned
  // above.
  g_saveOnExit = true;
  // Without a command-line path (an unreadable project) the close routine asks.
  const CloseOutcome outcome =
      RunCloseRoutine(g_commandLineProjectPath.empty(), CloseModesOf(info));
  // The store is emptied only after the close routine, which needs the crossings for its write.
  DeleteAllCrossings();
  return outcome.written ? kExitDone : kExitWriteFailed;
}

bool PrepareSelectModeFile(const std::string& path) {
  // True for an empty path and for anything that already exists, which is left untouched.
  if (path.empty() || GetPathKind(path) != PathKind::kMissing) return true;
  const std::size_t slash = path.find_last_of('/');
  // "a/b.prj" gives "a/", "/b.prj" gives "/" and a bare "b.prj" gives the current folder.
  const std::string folder =
      slash == std::string::npos ? std::string(".") : path.substr(0, slash + 1);
  if (GetPathKind(folder) != PathKind::kFolder) return false;
  // O_EXCL: never over a file that appeared meanwhile, nor through a link.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  // A file created by another process since the check above also ends here, as false.
  if (fd < 0) return false;
  ::close(fd);
  return true;
}
