// Open and save file dialogs as a replaceable service. The console binding (batch modes)
// cancels at once; the Qt binding (gui/) shows a real dialog; tests script the answer.
//
// Filters keep the form the callers write: pairs of a name and its patterns, each ended by '|',
// the whole ended by a second '|': "QV-7 Project File (*.qv7)|*.qv7|All Files (*.*)|*.*||".
// Patterns within a pair are separated by ';' ("*.bmp;*.dib"); blanks around them are dropped.
#pragma once
#include <string>
#include <vector>

struct FileFilter {
  std::string name;                   // "QV-7 Project File (*.qv7)"
  std::vector<std::string> patterns;  // {"*.qv7"}
};

// The pairs of a filter text; a pair without patterns is dropped.
std::vector<FileFilter> ParseFileFilter(const std::string& filter);

struct FileDialogRequest {
  std::string title;              // empty: the binding's own ("Open", "Save As")
  std::string filter;             // as above; empty: every file
  int filterIndex = 1;            // 1-based pair selected at first
  std::string initialPath;        // the proposed file, or a folder ending in '/'
  std::string defaultExtension;   // with or without the dot; added to a chosen name without one
  bool mustExist = false;         // open: only existing files can be chosen
  bool multiSelect = false;       // open: several files at once
  bool confirmOverwrite = false;  // save: ask before replacing an existing file
  bool anyLetterCase = false;  // the patterns match in any letter case (files written on Windows)
};

class FileDialogService {
 public:
  virtual ~FileDialogService() = default;
  // False when the user cancels; otherwise at least one path.
  virtual bool OpenFiles(const FileDialogRequest& request, std::vector<std::string>& paths) = 0;
  virtual bool SaveFile(const FileDialogRequest& request, std::string& path) = 0;
};

// Cancels every dialog: a batch run has nobody to ask.
class ConsoleFileDialogService : public FileDialogService {
 public:
  bool OpenFiles(const FileDialogRequest& request, std::vector<std::string>& paths) override;
  bool SaveFile(const FileDialogRequest& request, std::string& path) override;
};

// Through the current service. A chosen name without an extension gets the default one;
// with mustExist a path that does not name a file counts as cancelled.
bool ShowOpenFileDialog(const FileDialogRequest& request, std::vector<std::string>& paths);
bool ShowSaveFileDialog(const FileDialogRequest& request, std::string& path);

// The path with the request's default extension added when its file name has no extension.
std::string WithDefaultExtension(const std::string& path, const std::string& defaultExtension);

// The console binding when none is set.
FileDialogService* GetFileDialogService();
// Does not take ownership; nullptr restores the console binding.
void SetFileDialogService(FileDialogService* service);
