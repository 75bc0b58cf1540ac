// The warning beep as a replaceable service. The console binding is silent (a batch run makes
// no noise); the Qt binding (gui/) rings the desktop's bell; tests count the beeps.
#pragma once

class BeepService {
 public:
  virtual ~BeepService() = default;
  virtual void Beep() {}
};

void Beep();

// The silent binding when none is set.
BeepService* GetBeepService();
// Does not take ownership; nullptr restores the silent binding.
void SetBeepService(BeepService* service);
