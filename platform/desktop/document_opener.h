// Opening a document in the desktop's program for it, as a replaceable service. The default
// binding, for every mode, starts xdg-open on the path (never a shell); tests record the paths.
#pragma once
#include <string>

class DocumentOpener {
 public:
  virtual ~DocumentOpener() = default;
  // True when the opener started; what the desktop then does is not waited for.
  virtual bool Open(const std::string& path) = 0;
};

class XdgDocumentOpener : public DocumentOpener {
 public:
  bool Open(const std::string& path) override;
};

// The batch modes' binding: opens nothing, and names the document on standard output.
class ConsoleDocumentOpener : public DocumentOpener {
 public:
  bool Open(const std::string& path) override;
};

bool OpenDocument(const std::string& path);

// The xdg-open binding when none is set.
DocumentOpener* GetDocumentOpener();
// Does not take ownership; nullptr restores the xdg-open binding.
void SetDocumentOpener(DocumentOpener* opener);
