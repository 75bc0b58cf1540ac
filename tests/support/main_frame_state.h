// The process-wide state the main frame, its tree and the project file commands touch, back
// to its start (for suites that link those layers).
#pragma once
#include "channel/profile_database.h"
#include "dialogs/project_tree.h"
#include "foundation/settings/analysis_options.h"
#include "foundation/settings/command_line_options.h"
#include "platform/desktop/main_frame_link.h"
#include "project/project_file.h"
#include "project/project_file_commands.h"
#include "project/project_store.h"
#include "ui/dialog/dialog_entries.h"

namespace qv7test {

inline void ResetMainFrameState() {
  SetMainFrameLink(nullptr);
  ResetProjectStore();
  ResetProjectCards();
  ResetAnalysisOptions();
  ResetCommandLineOptions();
  ResetProjectFileCommands();
  ResetProfileDatabase();
  ResetProjectTree();
  ResetDialogEntries();
}

}  // namespace qv7test
