/*
 * Answers file dialogs from a queue of scripted steps instead of a user. The Expect methods append
 * steps, and OpenFiles and SaveFile both go through Answer, which records the request and consumes
 * the front step. Mismatches and leftover steps become Google Test failures, and the code under
 * test sees them as a cancelled dialog.
 */
#include "scripted_file_dialogs.h"

#include <gtest/gtest.h>

namespace qv7test {

ScriptedFileDialogs::ScriptedFileDialogs() : m_previous(GetFileDialogService()) {
  SetFileDialogService(this);
}

ScriptedFileDialogs::~ScriptedFileDialogs() {
  SetFileDialogService(m_previous == this ? nullptr : m_previous);
  for (const Step& s : m_script) {
    ADD_FAILURE() << "scripted file dialog never shown: "
                  << (s.kind == Step::kOpen   ? "open"
                      : s.kind == Step::kSave ? "save"
                                              : "cancel");
  }
}

ScriptedFileDialogs& ScriptedFileDialogs::ExpectOpen(std::vector<std::string> paths) {
  m_script.push_back({Step::kOpen, std::move(paths)});
  return *this;
}

ScriptedFileDialogs& ScriptedFileDialogs::ExpectSave(const std::string& path) {
  m_script.push_back({Step::kSave, {path}});
  return *this;
}

ScriptedFileDialogs& ScriptedFileDialogs::ExpectCancel() {
  m_script.push_back({Step::kCancel, {}});
  return *this;
}

bool ScriptedFileDialogs::Answer(bool save, const FileDialogRequest& request,
                                 std::vector<std::string>& paths) {
  m_calls.push_back({save, request});
  const char* kind = save ? "save" : "open";
  if (m_script.empty()) {
    ADD_FAILURE() << "unexpected " << kind << " file dialog \"" << request.title
                  << "\" with filter \"" << request.filter << "\"";
    return false;
  }
  const Step step = m_script.front();
  m_script.pop_front();
  // A cancel is tested before the kind, so it fits an open and a save dialog alike.
  if (step.kind == Step::kCancel) return false;
  // The step has already left the queue, so a mismatch uses it up and the next dialog meets the
  // step after it. A kSave step met by an open dialog gives true != false and fails.
  if ((step.kind == Step::kSave) != save) {
    ADD_FAILURE() << "a " << kind
                  << " file dialog was shown where the script expected the other kind";
    return false;
  }
  paths = step.paths;
  return true;
}

bool ScriptedFileDialogs::OpenFiles(const FileDialogRequest& request,
                                    std::vector<std::string>& paths) {
  return Answer(false, request, paths);
}

bool ScriptedFileDialogs::SaveFile(const FileDialogRequest& request, std::string& path) {
  std::vector<std::string> paths;
  // On a cancel or a failure the caller's path keeps its old value.
  if (!Answer(true, request, paths) || paths.empty()) return false;
  path = paths.front();
  return true;
}

}  // namespace qv7test
