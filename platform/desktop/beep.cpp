/*
 * Beep() rings through a replaceable service and falls back to a silent one when none is set.
 */
#include "platform/desktop/beep.h"

namespace {
BeepService* g_beepService = nullptr;
}

BeepService* GetBeepService() {
  static BeepService silent;
  return g_beepService != nullptr ? g_beepService : &silent;
}

void SetBeepService(BeepService* service) { g_beepService = service; }

void Beep() { GetBeepService()->Beep(); }
