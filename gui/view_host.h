#pragma once
// What a control's view and the window hosting it know of each other. The views include only
// this, so that the host can make them without the views depending on the host.

class CDialogZOLT;
class QWidget;
class SheetView;

// A view the host syncs by asking it to show its model.
class ControlView {
 public:
  virtual ~ControlView() = default;
  virtual void syncFromModel() = 0;
};

// The window that shows a dialog model (DialogHost).
class ViewHost {
 public:
  virtual ~ViewHost() = default;
  virtual QWidget& hostWidget() = 0;
  virtual CDialogZOLT& model() = 0;
  // Every widget set from the model now.
  virtual void refresh() = 0;
  // The widget of the (first) control with the id; nullptr when none.
  virtual QWidget* widgetFor(int id) const = 0;
  virtual SheetView* sheetFor(int id) const = 0;
  // A property page's own host: a child window of parent, its widgets made, no focus taken.
  virtual ViewHost* embedPage(CDialogZOLT& page, QWidget* parent) = 0;
};
