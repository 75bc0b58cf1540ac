#include "platform/desktop/document_opener.h"

#include <iostream>

#include "platform/system/process.h"

namespace {
DocumentOpener* g_documentOpener = nullptr;
}

bool XdgDocumentOpener::Open(const std::string& path) {
  if (path.empty()) return false;
  // "--" would be taken for the file by some openers; a leading '-' is made a relative path instead.
  const std::string target = path[0] == '-' ? "./" + path : path;
  return LaunchProcess({"xdg-open", target}, "", false, true, nullptr);
}

bool ConsoleDocumentOpener::Open(const std::string& path) {
  std::cout << "The document was written: " << path << std::endl;
  return true;
}

DocumentOpener* GetDocumentOpener() {
  static XdgDocumentOpener xdg;
  return g_documentOpener != nullptr ? g_documentOpener : &xdg;
}

void SetDocumentOpener(DocumentOpener* opener) { g_documentOpener = opener; }

bool OpenDocument(const std::string& path) { return GetDocumentOpener()->Open(path); }
