// The clipboard's text as a replaceable service. The console binding keeps the text in
// memory for the run (batch modes have no desktop clipboard); the Qt binding (gui/) uses the
// desktop's.
#pragma once
#include <string>

class ClipboardService {
 public:
  virtual ~ClipboardService() = default;
  virtual std::string GetText() = 0;
  virtual void SetText(const std::string& text) = 0;
};

class MemoryClipboardService : public ClipboardService {
 public:
  std::string GetText() override { return m_text; }
  void SetText(const std::string& text) override { m_text = text; }

 private:
  std::string m_text;
};

std::string GetClipboardText();
void SetClipboardText(const std::string& text);

// The console (in-memory) binding when none is set.
ClipboardService* GetClipboardService();
// Does not take ownership; nullptr restores the console binding.
void SetClipboardService(ClipboardService* service);
