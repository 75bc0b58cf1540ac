#include "tools/report_program/report_pictures.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QString>

namespace report_program {

namespace {

constexpr double kInchesPerMetre = 39.37007874015748;
constexpr double kDefaultDpi = 96;
constexpr off_t kMaxPictureBytes = 64 * 1024 * 1024;  // far above a plot bitmap (1.7 MB)

// Reads a picture file whole: only a regular file of at most kMaxPictureBytes. A pipe or a
// device would block or never end, so they are refused before a byte is read.
bool ReadPictureFile(const std::string& path, QByteArray& bytes, std::string& error) {
  // Opening some devices acts on them: what is no regular file is not opened at all.
  struct stat named;
  if (::stat(path.c_str(), &named) == 0 && !S_ISREG(named.st_mode)) {
    error = S_ISDIR(named.st_mode) ? "is a folder" : "is not a regular file";
    return false;
  }
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    error = errno == ENOENT ? "no such file" : std::strerror(errno);
    return false;
  }
  struct stat st;
  bool ok = ::fstat(fd, &st) == 0;
  if (!ok) {
    error = std::strerror(errno);
  } else if (S_ISDIR(st.st_mode)) {
    error = "is a folder";
    ok = false;
  } else if (!S_ISREG(st.st_mode)) {
    error = "is not a regular file";
    ok = false;
  } else if (st.st_size > kMaxPictureBytes) {
    error = "is larger than " + std::to_string(kMaxPictureBytes / (1024 * 1024)) + " MB";
    ok = false;
  }
  if (ok) {
    // The file may grow while it is read: never more than the cap plus one byte is kept.
    bytes.resize(static_cast<qsizetype>(st.st_size) + 1);
    qsizetype done = 0;
    while (ok && done < bytes.size()) {
      const ssize_t n =
          ::read(fd, bytes.data() + done, static_cast<std::size_t>(bytes.size() - done));
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        error = std::strerror(errno);
        ok = false;
      } else if (n == 0) {
        break;
      } else {
        done += n;
      }
    }
    if (ok && done > st.st_size) {
      error = "changed while it was read";
      ok = false;
    }
    bytes.resize(done);
  }
  ::close(fd);
  return ok;
}

}  // namespace

bool LoadReportPicture(const std::string& path, ReportPicture& picture, std::string& error) {
  QByteArray bytes;
  if (!ReadPictureFile(path, bytes, error)) return false;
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
  // Quality 80 is zlib level 1: the file is a little larger than at the default level and is
  // written in a fraction of the time; PNG stays lossless at every level.
  writer.setQuality(80);
  if (!writer.write(image)) {
    error = "could not be converted to PNG (" + writer.errorString().toStdString() + ")";
    return false;
  }
  picture.png.assign(png.constData(), static_cast<std::size_t>(png.size()));
  return true;
}

}  // namespace report_program
