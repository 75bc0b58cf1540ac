// Quillmap's window, "Quillmap - Define Map": the picture of the model in a scrolling view and
// the four commands. It renders the model and forwards the commands; the exit status is the
// model's rule (0 after Save Map, 1 otherwise).
#pragma once
#include <QMainWindow>

#include "tools/quillmap/quillmap_model.h"

class QAction;
class QLabel;

namespace quillmap {

// Reads any raster image Qt knows, writes files through a save file (replaced whole or not at all).
class QtMapImageIO : public MapImageIO {
 public:
  bool FileExists(const std::string& path) override;
  bool ReadImage(const std::string& path, MapImage& image) override;
  bool WriteFile(const std::string& path, const std::string& bytes) override;
};

class QuillmapWindow : public QMainWindow {
  Q_OBJECT

 public:
  explicit QuillmapWindow(QuillmapModel& model, QWidget* parent = nullptr);
  int ExitStatus() const { return m_status; }
  QAction* OpenAction() const { return m_open; }
  QAction* BlankAction() const { return m_blank; }
  QAction* SaveAction() const { return m_save; }
  QAction* CancelAction() const { return m_cancel; }
  // Asks for the image to open (a test replaces the file dialog).
  std::function<std::string()> chooseImage;

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void Render();
  void Open();
  void Save();

  QuillmapModel& m_model;
  QLabel* m_picture = nullptr;
  QLabel* m_sourceLabel = nullptr;
  QAction* m_open = nullptr;
  QAction* m_blank = nullptr;
  QAction* m_save = nullptr;
  QAction* m_cancel = nullptr;
  int m_status = kExitCancelled;
};

}  // namespace quillmap
