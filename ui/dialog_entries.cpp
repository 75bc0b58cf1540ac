// The dialog entry table and its placeholders.
#include "ui/dialog_entries.h"

#include <string>

#include "platform/message_service.h"

namespace {

int NotAvailable(const char* entry) {
  ShowMessage(0, std::string(entry) + ": not available yet");
  return 0;
}

DialogEntries Placeholders() {
  DialogEntries entries;
  entries.crossingInput = [](int, int, int) { return NotAvailable("ShowCrossingInputDialog"); };
  return entries;
}

DialogEntries g_entries = Placeholders();

}  // namespace

DialogEntries& GetDialogEntries() { return g_entries; }

// Replaces the whole table, so an entry registered earlier must be registered again.
void ResetDialogEntries() { g_entries = Placeholders(); }

int ShowCrossingInputDialog(int crossing, int culvert, int mode) {
  // The table is open to assignment and an entry may be empty; calling an empty std::function
  // would throw, so that case shows the message and answers 0.
  return g_entries.crossingInput ? g_entries.crossingInput(crossing, culvert, mode) : NotAvailable("ShowCrossingInputDialog");
}
