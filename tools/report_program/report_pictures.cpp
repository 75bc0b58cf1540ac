#include "tools/report_program/report_pictures.h"

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QString>

namespace report_program {

namespace {

constexpr double kInchesPerMetre = 39.37007874015748;
constexpr double kDefaultDpi = 96;

}  // namespace

bool LoadReportPicture(const std::string& path, ReportPicture& picture, std::string& error) {
  const QString name = QString::fromStdString(path);
  QFile file(name);
  if (!file.exists()) {
    error = "no such file";
    return false;
  }
  if (!file.open(QIODevice::ReadOnly)) {
    error = file.errorString().toStdString();
    return false;
  }
  const QByteArray bytes = file.readAll();
  file.close();
  QBuffer source;
  source.setData(bytes);
  source.open(QIODevice::ReadOnly);
  QImageReader reader(&source);
  const QByteArray format = reader.format();
  QImage image = reader.read();
  if (image.isNull()) {
    error = "not a readable picture (" + reader.errorString().toStdString() + ")";
    return false;
  }
  picture.width = image.width();
  picture.height = image.height();
  picture.dpi = image.dotsPerMeterX() > 0 ? image.dotsPerMeterX() / kInchesPerMetre : kDefaultDpi;
  if (format == "png") {
    picture.png.assign(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    return true;
  }
  QByteArray png;
  QBuffer target(&png);
  target.open(QIODevice::WriteOnly);
  // The resolution goes into the PNG, so every reader sizes the picture alike.
  const int dotsPerMetre = static_cast<int>(picture.dpi * kInchesPerMetre + 0.5);
  image.setDotsPerMeterX(dotsPerMetre);
  image.setDotsPerMeterY(dotsPerMetre);
  QImageWriter writer(&target, "png");
  if (!writer.write(image)) {
    error = "could not be converted to PNG (" + writer.errorString().toStdString() + ")";
    return false;
  }
  picture.png.assign(png.constData(), static_cast<std::size_t>(png.size()));
  return true;
}

}  // namespace report_program
