// Quillmap's Qt window and image I/O.
#include "tools/quillmap/quillmap_window.h"

#include <QAction>
#include <QCloseEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QMessageBox>
#include <QSaveFile>
#include <QScrollArea>
#include <QStatusBar>
#include <QToolBar>

namespace quillmap {

// A folder of that name counts as no file, so Start then goes to the blank sheet.
bool QtMapImageIO::FileExists(const std::string& path) {
  const QFileInfo info(QString::fromStdString(path));
  return info.exists() && info.isFile();
}

bool QtMapImageIO::ReadImage(const std::string& path, MapImage& image) {
  QImage read(QString::fromStdString(path));
  if (read.isNull()) return false;
  // Brings every source format to three bytes a pixel in red, green, blue order, the layout
  // MapImage keeps; an alpha channel is dropped.
  read = read.convertToFormat(QImage::Format_RGB888);
  image.width = read.width();
  image.height = read.height();
  image.rgb.resize(static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) *
                   3);
  // QImage pads its rows to 4 bytes and MapImage does not, so the rows are copied one by one: at
  // width 5 a row takes 16 bytes, of which 15 are copied.
  for (int y = 0; y < image.height; ++y) {
    const uchar* row = read.constScanLine(y);
    std::copy(row, row + image.width * 3,
              image.rgb.begin() + static_cast<long>(y) * image.width * 3);
  }
  return true;
}

// QSaveFile collects the bytes apart from the target and replaces it only in commit(), so a short
// write or a failed commit leaves an existing map as it was.
bool QtMapImageIO::WriteFile(const std::string& path, const std::string& bytes) {
  QSaveFile file(QString::fromStdString(path));
  if (!file.open(QIODevice::WriteOnly)) return false;
  if (file.write(bytes.data(), static_cast<qint64>(bytes.size())) !=
      static_cast<qint64>(bytes.size())) {
    file.cancelWriting();
    return false;
  }
  return file.commit();
}

QuillmapWindow::QuillmapWindow(QuillmapModel& model, QWidget* parent)
    : QMainWindow(parent), m_model(model) {
  setObjectName("Quillmap");
  setWindowTitle("Quillmap - Define Map");
  QToolBar* bar = addToolBar("Map");
  bar->setObjectName("MapCommands");
  bar->setMovable(false);
  bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
  m_open = bar->addAction("Open Image...");
  m_blank = bar->addAction("Blank Sheet");
  bar->addSeparator();
  m_save = bar->addAction("Save Map");
  m_cancel = bar->addAction("Cancel");
  connect(m_open, &QAction::triggered, this, [this] { Open(); });
  connect(m_blank, &QAction::triggered, this, [this] {
    m_model.UseBlankSheet();
    Render();
  });
  connect(m_save, &QAction::triggered, this, [this] { Save(); });
  // Closing without a save leaves m_status at kExitCancelled, its starting value.
  connect(m_cancel, &QAction::triggered, this, [this] { close(); });

  auto* scroll = new QScrollArea(this);
  m_picture = new QLabel(scroll);
  m_picture->setObjectName("MapPicture");
  scroll->setWidget(m_picture);
  scroll->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  setCentralWidget(scroll);
  m_sourceLabel = new QLabel(this);
  statusBar()->addWidget(m_sourceLabel, 1);
  // Set as a replaceable function so that Open can run without the dialog; a cancelled dialog
  // gives an empty string.
  chooseImage = [this] {
    return QFileDialog::getOpenFileName(
               this, "Open Image", QString(),
               "Images (*.bmp *.png *.jpg *.jpeg *.gif *.tif *.tiff);;All Files (*)")
        .toStdString();
  };
  // Needs the two labels made above and a picture already in the model, which is why main calls
  // Start before it builds the window.
  Render();
  resize(960, 760);
}

void QuillmapWindow::Render() {
  const MapImage& image = m_model.Image();
  // The row length is passed because the model's rows carry no padding; without it QImage would
  // expect rows aligned to 4 bytes and skew widths such as 5.
  QImage picture(image.rgb.data(), image.width, image.height, image.width * 3,
                 QImage::Format_RGB888);
  // The QImage only borrows the model's buffer; copy() gives the pixmap pixels of its own, which
  // stay valid when the model changes its picture.
  m_picture->setPixmap(QPixmap::fromImage(picture.copy()));
  // The scroll area leaves its widget's size alone by default, so the label is resized here to let
  // the scroll range follow the picture.
  m_picture->resize(image.width, image.height);
  m_sourceLabel->setText(m_model.Source().empty()
                             ? QString("Blank sheet %1 x %2; the map goes to %3")
                                   .arg(image.width)
                                   .arg(image.height)
                                   .arg(QString::fromStdString(m_model.BitmapPath()))
                             : QString("Image %1 (%2 x %3); the map goes to %4")
                                   .arg(QString::fromStdString(m_model.Source()))
                                   .arg(image.width)
                                   .arg(image.height)
                                   .arg(QString::fromStdString(m_model.BitmapPath())));
}

void QuillmapWindow::Open() {
  const std::string path = chooseImage ? chooseImage() : std::string();
  if (path.empty()) return;
  // The model keeps its old picture on failure, so the view still matches it and needs no new
  // rendering.
  if (!m_model.OpenImage(path)) {
    QMessageBox::warning(
        this, "Quillmap",
        QString("The image %1 could not be read.").arg(QString::fromStdString(path)));
    return;
  }
  Render();
}

// A failed write leaves the window open and the status unchanged, so the user can try again or
// cancel. Once the map is written, closing the window ends the event loop and main returns
// kExitSaved.
void QuillmapWindow::Save() {
  if (!m_model.SaveMap()) {
    QMessageBox::warning(this, "Quillmap",
                         QString("The map could not be written to %1.")
                             .arg(QString::fromStdString(m_model.BitmapPath())));
    return;
  }
  m_status = kExitSaved;
  close();
}

void QuillmapWindow::closeEvent(QCloseEvent* event) { event->accept(); }

}  // namespace quillmap
