// Scripted bindings of the small desktop services for tests: a beep counter, a document
// opener that records what it was asked to open, and picture files held in memory.
// Each installs itself until destroyed and restores the previous binding.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "platform/desktop/beep.h"
#include "platform/desktop/document_opener.h"
#include "platform/desktop/image_files.h"

namespace qv7test {

class BeepCounter : public BeepService {
 public:
  BeepCounter();
  ~BeepCounter() override;
  BeepCounter(const BeepCounter&) = delete;
  BeepCounter& operator=(const BeepCounter&) = delete;
  void Beep() override { ++m_count; }
  int count() const { return m_count; }

 private:
  int m_count = 0;
  BeepService* m_previous;
};

class RecordingDocumentOpener : public DocumentOpener {
 public:
  // answer: what every Open answers.
  explicit RecordingDocumentOpener(bool answer = true);
  ~RecordingDocumentOpener() override;
  RecordingDocumentOpener(const RecordingDocumentOpener&) = delete;
  RecordingDocumentOpener& operator=(const RecordingDocumentOpener&) = delete;
  bool Open(const std::string& path) override;
  const std::vector<std::string>& opened() const { return m_opened; }

 private:
  bool m_answer;
  std::vector<std::string> m_opened;
  DocumentOpener* m_previous;
};

// Reads answer the pictures put in by path; any other path fails as a damaged file would.
// Writes are kept by path and can be read back.
class ScriptedImageFiles : public ImageFileService {
 public:
  ScriptedImageFiles();
  ~ScriptedImageFiles() override;
  ScriptedImageFiles(const ScriptedImageFiles&) = delete;
  ScriptedImageFiles& operator=(const ScriptedImageFiles&) = delete;

  void Put(const std::string& path, const ImageData& image) { m_files[path] = image; }
  // Later writes to the path fail.
  void FailWritesTo(const std::string& path) { m_unwritable.push_back(path); }
  const ImageData* Written(const std::string& path) const;

  bool Read(const std::string& path, ImageData& image) override;
  bool WriteBitmap(const std::string& path, const ImageData& image) override;

 private:
  std::map<std::string, ImageData> m_files;
  std::map<std::string, ImageData> m_written;
  std::vector<std::string> m_unwritable;
  ImageFileService* m_previous;
};

// A picture of the size, filled with one colour (0xAARRGGBB).
ImageData SolidImage(int width, int height, uint32_t color);

}  // namespace qv7test
