#pragma once
// The Qt views of the controls with rules of their own (ui/dialog/edit_controls.h, ui/dialog/tab_dialog.h,
// ui/dialog/tree_control.h, ui/dialog/item_tree_control.h, ui/dialog/credits.h). Each view hands the user's input to
// its model and shows what the model holds; DialogHost makes them for those models and syncs
// them with the rest of the dialog.

#include <functional>

#include "gui/views/combo_box_view.h"
#include "gui/views/credits_view.h"
#include "gui/views/item_tree_view.h"
#include "gui/views/line_edit_view.h"
#include "gui/views/tab_view.h"
#include "gui/views/tree_view.h"
#include "gui/view_host.h"

class DialogControl;
class QWidget;

// Makes the view of a control with its own rules; nullptr for the plain kinds. afterInput
// runs after each input handed to the model.
QWidget* MakeControlView(DialogControl& control, ViewHost& host, std::function<void()> afterInput);
