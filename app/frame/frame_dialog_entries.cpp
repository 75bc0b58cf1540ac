// The frame's own entries of the dialog table.
#include "app/frame/frame_dialog_entries.h"

#include "dialogs/points/irregular_channel_dialog.h"
#include "dialogs/points/rating_curve_dialogs.h"
#include "dialogs/settings_dialog.h"
#include "engine/crossing/crossing.h"
#include "ui/dialog/dialog_entries.h"

void RegisterFrameDialogEntries() {
  DialogEntries& entries = GetDialogEntries();
  entries.profileDialog = [] { return ShowProfileDialog(); };
  // The slope is edited with the section, as the dialog modes keep it.
  entries.irregularTailwaterChannel = [](ECrossing& crossing) {
    return EditCrossingTailwaterChannel(crossing, true);
  };
  entries.defineTailwaterRatingCurve = [](ECrossing& crossing) {
    return DefineTailwaterRatingCurve(crossing);
  };
  entries.showTailwaterRatingCurve = [](ECrossing& crossing) {
    ShowTailwaterRatingCurve(crossing);
  };
}
