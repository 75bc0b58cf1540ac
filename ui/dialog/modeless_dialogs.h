#pragma once
// Modeless dialogs: a dialog model whose window stays open beside the others, without a parent
// (the data-validation list). A replaceable presenter makes, shows and drops the window; the
// headless binding shows nothing, so the model lives on and tests drive it through the window
// registry. The Qt binding (gui/modeless_dialog_host.h) shows it in a parentless DialogHost.

#include <memory>
#include <vector>

class CDialogZOLT;

class ModelessDialogPresenter {
 public:
  virtual ~ModelessDialogPresenter() = default;
  // Begins the dialog (BeginModal: the designed size and OnInitDialog) and shows its window.
  // The presenter holds the model until its window is gone. False when the dialog ended
  // during its initialisation.
  virtual bool Open(const std::shared_ptr<CDialogZOLT>& dialog) = 0;
  virtual void Show(CDialogZOLT& dialog) = 0;
  virtual void Hide(CDialogZOLT& dialog) = 0;
  virtual void Raise(CDialogZOLT& dialog) = 0;
  virtual bool IsVisible(const CDialogZOLT& dialog) const = 0;
  // Drops the window; the presenter lets go of the model once no handler of the window runs
  // any more (never while one of the dialog's own handlers is on the stack).
  virtual void Close(CDialogZOLT& dialog) = 0;
};

// No window: the model is begun and held; shown, hidden and raised are remembered.
class HeadlessModelessPresenter : public ModelessDialogPresenter {
 public:
  bool Open(const std::shared_ptr<CDialogZOLT>& dialog) override;
  void Show(CDialogZOLT& dialog) override;
  void Hide(CDialogZOLT& dialog) override;
  void Raise(CDialogZOLT& dialog) override;
  bool IsVisible(const CDialogZOLT& dialog) const override;
  void Close(CDialogZOLT& dialog) override;
  // How often each open dialog was raised (tests).
  int RaiseCount(const CDialogZOLT& dialog) const;

 private:
  struct Entry {
    std::shared_ptr<CDialogZOLT> dialog;
    bool visible = true;
    int raised = 0;
  };
  Entry* Find(const CDialogZOLT& dialog);
  const Entry* Find(const CDialogZOLT& dialog) const;
  std::vector<Entry> m_open;
  // Closed models, let go of at the next Open (the closing handler has returned by then).
  std::vector<std::shared_ptr<CDialogZOLT>> m_closed;
};

// The headless binding when none is set.
ModelessDialogPresenter& GetModelessDialogPresenter();
// Not owned; nullptr restores the headless binding.
void SetModelessDialogPresenter(ModelessDialogPresenter* presenter);
// The headless binding's own object (tests read what it remembers).
HeadlessModelessPresenter& GetHeadlessModelessPresenter();
