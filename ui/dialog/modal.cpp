/*
 * Runs dialogs through one process-wide runner pointer; while it is null, a function-local static
 * console runner steps in, which only prints the dialog's title with a notice and answers
 * IDCANCEL.
 */
#include "ui/dialog/modal.h"

#include <cstdio>

#include "ui/dialog/dialog_base.h"

namespace {
ModalRunner* g_modalRunner = nullptr;
}

int ConsoleModalRunner::Run(CDialogZOLT& dialog) {
  std::fprintf(stderr, "%s: this dialog cannot be shown without a window\n",
               dialog.GetTitle().c_str());
  std::fflush(stderr);
  return IDCANCEL;
}

ModalRunner* GetModalRunner() {
  static ConsoleModalRunner console;
  return g_modalRunner != nullptr ? g_modalRunner : &console;
}

void SetModalRunner(ModalRunner* runner) { g_modalRunner = runner; }

int RunModal(CDialogZOLT& dialog) { return GetModalRunner()->Run(dialog); }
