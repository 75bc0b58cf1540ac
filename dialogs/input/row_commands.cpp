/*
 * Routes a button cell of the input grids to the editor or message its label stands for, and edits
 * the discharge list itself. HandleCrossingInputCommand settles which culvert is meant, compares
 * the label and opens the matching editor on the crossing's own data. Some of those editors take
 * over the validation owner, so the calling dialog is registered again after them.
 * RegisterRowCommandEntries puts these functions in the shared table of dialog entries and has to
 * run before anything calls them through it.
 */
#include "dialogs/input/row_commands.h"

#include "dialogs/points/irregular_channel_dialog.h"
#include "dialogs/points/rating_curve_dialogs.h"
#include "dialogs/points/roadway_shape_dialog.h"
#include "dialogs/sizes_dialog.h"
#include "dialogs/points/stations_dialog.h"
#include "dialogs/points/user_shape_dialog.h"
#include "dialogs/points/xy_series_editor.h"
#include "engine/crossing/crossing.h"
#include "platform/desktop/message_service.h"
#include "project/project_store.h"
#include "ui/dialog/dialog_entries.h"

const char* const kOptionalInfoText =
    "The fields colored with light blue are optional and not required.  These fields will be determined by an "
    "external model.  However, they are available for design purposes.";

namespace {

void RegisterOwnerAgain(CDialogZOLT& owner) {
  // The cast gives null when the dialog is not a ValidationOwnerLink, in which case null is what
  // gets registered.
  SetValidationOwnerWnd(dynamic_cast<ValidationOwnerLink*>(&owner));
}

}  // namespace

bool EditDischargeList(ECrossing& crossing, XYSeries::EXYSeries& scratch) {
  crossingFlow::ECrossingFlow& flow = crossing.m_output.m_crossingFlow;
  // Copied before UpdateFlowLists, which already changes the flow data, so that Cancel undoes that
  // update as well.
  const crossingFlow::ECrossingFlow backup = flow;
  flow.UpdateFlowLists();
  scratch = flow.GetActiveSeries();
  const int points = scratch.GetNumPoints();
  scratch.SetNameVecEntry(points, "");
  const bool recurrence = flow.m_dischargeMethod == crossingFlow::kRecurrence;
  if (recurrence) {
    const int before = backup.GetActiveSeries().GetNumPoints();
    // When the update lengthened the list, the first added point starts at 0: with 5 points before
    // and 6 after, that is index 5.
    if (points > before) scratch.SetYValue(before, 0.0);
  }
  scratch.m_yMustIncrease = !recurrence;
  // The list has no name of its own: the window takes the row's.
  while (EditXYSeriesDirect(scratch, "Discharge List")) {
    // A list that is too short goes back into the editor from the same scratch series, so the
    // entries made so far are kept. The loop ends without success only when the editor is
    // cancelled.
    flow.SetActiveSeries(scratch);
    if (flow.GetNumFlows() >= 3) return true;
    ShowMessage(0, "Please Enter at least 2 values");
  }
  flow = backup;
  return false;
}

void HandleCrossingInputCommand(CDialogZOLT& owner, ECrossing& crossing, EQV7CulvertCalcs* culvert,
                                XYSeries::EXYSeries& scratch, const std::string& label,
                                int culvertIndex) {
  if (culvertIndex < 0) culvertIndex = GetCurrentCulvertIndex();
  const int column = culvertIndex < 0 ? 0 : culvertIndex;
  if (label == "Discharge List") {
    EditDischargeList(crossing, scratch);
  } else if (label == "Size") {
    if (culvert) DialogEntry::ShowAvailableSizes(culvert, column);
  } else if (label == "Coordinates") {
    if (!culvert) return;
    EditUserDefinedCulvertShape(crossing, *culvert, column);
    RegisterOwnerAgain(owner);
  } else if (label == "Irregular Channel") {
    TailwaterChannelData& channel = crossing.m_tailwaterChannel;
    // The cross-section holds a slope of its own. It receives the channel's slope before editing
    // and hands it back only when the editor is accepted, while the invert is updated in either
    // case.
    channel.m_crossSection.m_channelSlope = channel.m_channelSlope;
    if (EditCrossingTailwaterChannel(crossing, true))
      channel.m_channelSlope = channel.m_crossSection.m_channelSlope;
    channel.UpdateIrregularInvert();
    RegisterOwnerAgain(owner);
  } else if (label == "Rating Curve") {
    // Only a channel defined by a rating curve can be edited here, and its flow lists are brought
    // up to date first. For other channel types the curve is just shown.
    if (crossing.m_tailwaterChannel.m_channelType == kTailwaterRatingCurve) {
      crossing.m_output.m_crossingFlow.UpdateFlowLists();
      DefineTailwaterRatingCurve(crossing);
    } else {
      ShowTailwaterRatingCurve(crossing);
    }
  } else if (label == "Irregular Shape") {
    EditIrregularRoadwayShape(crossing.m_roadway, &crossing);
    RegisterOwnerAgain(owner);
  } else if (label == "DISCHARGE DATA" || label == "TAILWATER DATA" || label == "ROADWAY DATA") {
    ShowMessage(0, kOptionalInfoText);
  }
}

void RegisterRowCommandEntries() {
  DialogEntries& entries = GetDialogEntries();
  entries.crossingInputCommand = HandleCrossingInputCommand;
  entries.availableSizes = [](EQV7CulvertCalcs* culvert, int column) {
    if (culvert) ShowAvailableSizes(*culvert, column);
  };
  entries.roadCulvStations = [] { ShowRoadCulvStationDialog(); };
}
