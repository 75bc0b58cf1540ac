// The dialog entries the main frame and the dialog modes add to the shared table.
#pragma once

// ShowProfileDialog, EditIrregularTailwaterChannel, DefineTailwaterRatingCurve and
// ShowTailwaterRatingCurve, each on its dialog.
void RegisterFrameDialogEntries();
