#pragma once
// RunModal: a dialog runs to its end and answers its result, as a blocking modal loop would.
// The runner is a replaceable service: the console binding (batch modes) shows nothing, says
// so on standard error and cancels; the Qt binding (gui/dialog_host.h) runs the dialog's
// window; tests script every dialog they expect (tests/support/ui/scripted_dialogs.h).

class CDialogZOLT;

class ModalRunner {
 public:
  virtual ~ModalRunner() = default;
  // Runs the dialog from BeginModal to its end; answers the result.
  virtual int Run(CDialogZOLT& dialog) = 0;
};

// "<title>: this dialog cannot be shown without a window" on standard error; IDCANCEL at once,
// without initialising the dialog.
class ConsoleModalRunner : public ModalRunner {
 public:
  int Run(CDialogZOLT& dialog) override;
};

int RunModal(CDialogZOLT& dialog);

// The console binding when none is set.
ModalRunner* GetModalRunner();
// Does not take ownership; nullptr restores the console binding.
void SetModalRunner(ModalRunner* runner);
