/*
 * Binds fake beep, document and picture services and keeps their traffic in memory. Each
 * constructor saves the binding it finds before setting its own, so nested instances must be
 * destroyed in reverse order of construction. Pictures live in maps keyed by path.
 */
#include "scripted_desktop.h"

#include <algorithm>

namespace qv7test {

BeepCounter::BeepCounter() : m_previous(GetBeepService()) { SetBeepService(this); }
// The saved pointer equals this if the binding already named this address at construction; null is
// set then, since restoring it would leave a destroyed object bound.
BeepCounter::~BeepCounter() { SetBeepService(m_previous == this ? nullptr : m_previous); }

RecordingDocumentOpener::RecordingDocumentOpener(bool answer)
    : m_answer(answer), m_previous(GetDocumentOpener()) {
  SetDocumentOpener(this);
}

RecordingDocumentOpener::~RecordingDocumentOpener() {
  SetDocumentOpener(m_previous == this ? nullptr : m_previous);
}

bool RecordingDocumentOpener::Open(const std::string& path) {
  m_opened.push_back(path);
  return m_answer;
}

ScriptedImageFiles::ScriptedImageFiles() : m_previous(GetImageFileService()) {
  SetImageFileService(this);
}

ScriptedImageFiles::~ScriptedImageFiles() {
  SetImageFileService(m_previous == this ? nullptr : m_previous);
}

const ImageData* ScriptedImageFiles::Written(const std::string& path) const {
  auto it = m_written.find(path);
  return it == m_written.end() ? nullptr : &it->second;
}

bool ScriptedImageFiles::Read(const std::string& path, ImageData& image) {
  auto it = m_files.find(path);
  if (it == m_files.end()) return false;
  image = it->second;
  return true;
}

bool ScriptedImageFiles::WriteBitmap(const std::string& path, const ImageData& image) {
  if (image.IsEmpty() ||
      std::find(m_unwritable.begin(), m_unwritable.end(), path) != m_unwritable.end())
    return false;
  // m_written answers Written, while the copy in m_files lets a later Read return the picture,
  // replacing one stored there by Put.
  m_written[path] = image;
  m_files[path] = image;
  return true;
}

ImageData SolidImage(int width, int height, uint32_t color) {
  ImageData image;
  image.width = width;
  image.height = height;
  image.pixels.assign(static_cast<size_t>(width) * height, color);
  return image;
}

}  // namespace qv7test
