/*
 * Routes clipboard text through one process-wide service pointer, with an in-memory fallback.
 */
#include "platform/desktop/clipboard.h"

namespace {
ClipboardService* g_clipboardService = nullptr;
}

ClipboardService* GetClipboardService() {
  // Lives for the whole run, so its text survives while another service is installed.
  static MemoryClipboardService console;
  return g_clipboardService != nullptr ? g_clipboardService : &console;
}

void SetClipboardService(ClipboardService* service) { g_clipboardService = service; }

std::string GetClipboardText() { return GetClipboardService()->GetText(); }
void SetClipboardText(const std::string& text) { GetClipboardService()->SetText(text); }
