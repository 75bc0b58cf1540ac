/*
 * Puts the rules common to all dialog bindings around a replaceable service. The two Show
 * functions ask the current service for names, then apply the default extension and, for opening,
 * the existence check. The caller's output changes only on success. Filter parsing stands apart
 * and needs no service.
 */
#include "platform/desktop/file_dialogs.h"

#include <sys/stat.h>

namespace {

FileDialogService* g_fileDialogService = nullptr;

// Strips spaces and tabs only; all-blank text becomes empty, which the filter parser tests for.
std::string Trimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return std::string();
  const size_t last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

// stat follows symbolic links, so a link to a file passes; a folder or a missing path does not.
bool IsRegularFile(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

// Splits at the bars first, then pairs the parts: "A|*.a;*.b||" gives "A", "*.a;*.b" and "", hence
// one filter with two patterns.
std::vector<FileFilter> ParseFileFilter(const std::string& filter) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (start < filter.size()) {
    const size_t bar = filter.find('|', start);
    if (bar == std::string::npos) {
      parts.push_back(filter.substr(start));
      break;
    }
    parts.push_back(filter.substr(start, bar - start));
    start = bar + 1;
  }
  std::vector<FileFilter> out;
  // The i + 1 bound leaves out a last name that has no pattern part.
  for (size_t i = 0; i + 1 < parts.size(); i += 2) {
    const std::string name = Trimmed(parts[i]);
    if (name.empty()) break;  // the closing "||"
    FileFilter f;
    f.name = name;
    size_t from = 0;
    const std::string& list = parts[i + 1];
    // With no further ';', semi becomes the list's size and from passes it, which ends the loop
    // before substr could throw.
    while (from <= list.size()) {
      size_t semi = list.find(';', from);
      if (semi == std::string::npos) semi = list.size();
      const std::string pattern = Trimmed(list.substr(from, semi - from));
      if (!pattern.empty()) f.patterns.push_back(pattern);
      from = semi + 1;
    }
    if (!f.patterns.empty()) out.push_back(f);
  }
  return out;
}

// Looks for a dot in the last path component only: with "qv7", "a.b/map" becomes "a.b/map.qv7",
// while "map.v2" and a path ending in a slash stay unchanged.
std::string WithDefaultExtension(const std::string& path, const std::string& defaultExtension) {
  std::string ext = defaultExtension;
  if (!ext.empty() && ext[0] == '.') ext.erase(0, 1);
  if (ext.empty() || path.empty()) return path;
  const size_t slash = path.find_last_of("/\\");
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  if (name.empty() || name.find('.') != std::string::npos) return path;
  return path + "." + ext;
}

bool ConsoleFileDialogService::OpenFiles(const FileDialogRequest&, std::vector<std::string>&) {
  return false;
}

bool ConsoleFileDialogService::SaveFile(const FileDialogRequest&, std::string&) { return false; }

FileDialogService* GetFileDialogService() {
  static ConsoleFileDialogService console;
  return g_fileDialogService != nullptr ? g_fileDialogService : &console;
}

void SetFileDialogService(FileDialogService* service) { g_fileDialogService = service; }

bool ShowOpenFileDialog(const FileDialogRequest& request, std::vector<std::string>& paths) {
  std::vector<std::string> chosen;
  if (!GetFileDialogService()->OpenFiles(request, chosen) || chosen.empty()) return false;
  if (!request.multiSelect && chosen.size() > 1) chosen.resize(1);
  // One path that is not a regular file rejects the whole selection, before paths is touched.
  for (std::string& p : chosen) {
    if (!request.mustExist) p = WithDefaultExtension(p, request.defaultExtension);
    if (request.mustExist && !IsRegularFile(p)) return false;
  }
  paths = chosen;
  return true;
}

bool ShowSaveFileDialog(const FileDialogRequest& request, std::string& path) {
  std::string chosen;
  if (!GetFileDialogService()->SaveFile(request, chosen) || chosen.empty()) return false;
  path = WithDefaultExtension(chosen, request.defaultExtension);
  return true;
}
