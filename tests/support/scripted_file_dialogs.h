// The scripted file-dialog binding for tests: every dialog shown must meet the next scripted
// answer (paths, or a cancel), optionally of the expected kind; an unexpected dialog, or an
// answer never asked for, fails the running test. Every request is recorded.
#pragma once
#include <deque>
#include <string>
#include <vector>

#include "platform/desktop/file_dialogs.h"

namespace qv7test {

struct RecordedFileDialog {
  bool save;
  FileDialogRequest request;
};

class ScriptedFileDialogs : public FileDialogService {
 public:
  // Installs itself as the current file-dialog service until destroyed.
  ScriptedFileDialogs();
  ~ScriptedFileDialogs() override;
  ScriptedFileDialogs(const ScriptedFileDialogs&) = delete;
  ScriptedFileDialogs& operator=(const ScriptedFileDialogs&) = delete;

  // The next open dialog chooses these files.
  ScriptedFileDialogs& ExpectOpen(std::vector<std::string> paths);
  // The next save dialog chooses this path.
  ScriptedFileDialogs& ExpectSave(const std::string& path);
  // The next dialog, of either kind, is cancelled.
  ScriptedFileDialogs& ExpectCancel();

  const std::vector<RecordedFileDialog>& calls() const { return m_calls; }

  bool OpenFiles(const FileDialogRequest& request, std::vector<std::string>& paths) override;
  bool SaveFile(const FileDialogRequest& request, std::string& path) override;

 private:
  struct Step {
    enum Kind { kOpen, kSave, kCancel } kind;
    std::vector<std::string> paths;
  };
  bool Answer(bool save, const FileDialogRequest& request, std::vector<std::string>& paths);

  std::deque<Step> m_script;
  std::vector<RecordedFileDialog> m_calls;
  FileDialogService* m_previous;
};

}  // namespace qv7test
