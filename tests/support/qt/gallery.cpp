/*
 * Grabs a widget as an image, checks its size and pixels, and writes it as a PNG. The checks are
 * non-fatal expectations, so a picture that fails them is still written and can be looked at.
 */
#include "qt/gallery.h"

#include <gtest/gtest.h>

#include <map>

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPixmap>
#include <QWidget>

namespace qv7test {

namespace {
constexpr double kMinimumDrawnShare = 0.005;  // of the pixels differ from the commonest colour
}

std::string GalleryFolder() {
  const std::string folder = std::string(QV7_BINARY_DIR) + "/gallery";
  QDir().mkpath(QString::fromStdString(folder));
  return folder;
}

void SaveGalleryPicture(QWidget& widget, const std::string& name) {
  QApplication::processEvents();
  // RGB32 stores one 32-bit QRgb per pixel, which the scan line cast below relies on.
  const QImage image = widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
  // The grab is in device pixels, so the logical size is scaled by the ratio.
  const QSize expected = widget.size() * widget.devicePixelRatio();
  EXPECT_EQ(image.size(), expected) << name << ": the picture is not the widget's size";
  std::map<QRgb, long> counts;
  for (int y = 0; y < image.height(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < image.width(); ++x) ++counts[line[x]];
  }
  long commonest = 0;
  for (const auto& entry : counts) commonest = std::max(commonest, entry.second);
  const long total = static_cast<long>(image.width()) * image.height();
  EXPECT_GT(counts.size(), 1u) << name << ": the picture has one colour";
  // A 200 x 100 picture has 20000 pixels, so more than 100 must differ from the commonest colour.
  EXPECT_GT(total - commonest, static_cast<long>(kMinimumDrawnShare * static_cast<double>(total)))
      << name << ": the picture is almost blank";
  const std::string path = GalleryFolder() + "/" + name + ".png";
  EXPECT_TRUE(image.save(QString::fromStdString(path), "PNG")) << "could not write " << path;
}

}  // namespace qv7test
