#pragma once
// The Qt binding of the modeless-dialog presenter (ui/dialog/modeless_dialogs.h): each dialog in its
// own parentless DialogHost, shown without a modal loop. Closing hides the window at once and
// deletes it from the event loop, after the handler that closed it has returned; the model is
// let go of with the window.

#include <map>
#include <memory>

#include "ui/dialog/modeless_dialogs.h"

class DialogHost;

class QtModelessPresenter : public ModelessDialogPresenter {
 public:
  ~QtModelessPresenter() override;
  bool Open(const std::shared_ptr<CDialogZOLT>& dialog) override;
  void Show(CDialogZOLT& dialog) override;
  void Hide(CDialogZOLT& dialog) override;
  void Raise(CDialogZOLT& dialog) override;
  bool IsVisible(const CDialogZOLT& dialog) const override;
  void Close(CDialogZOLT& dialog) override;
  // The window of an open dialog; nullptr when none (tests and the gallery).
  DialogHost* HostOf(const CDialogZOLT& dialog) const;

 private:
  std::map<const CDialogZOLT*, DialogHost*> m_hosts;
};
