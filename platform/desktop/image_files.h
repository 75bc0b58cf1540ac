// Reading and writing picture files (the plan-view map) as a replaceable service. The console
// binding reads and writes nothing, as batch modes show no map; the Qt binding (gui/) reads any
// format the toolkit knows and writes BMP; tests script the files.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// A picture in memory: rows top down, each pixel 0xAARRGGBB.
struct ImageData {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;

  bool IsEmpty() const { return width <= 0 || height <= 0; }
  uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

class ImageFileService {
 public:
  virtual ~ImageFileService() = default;
  // False, with the image left as it was, when the file cannot be read as a picture.
  virtual bool Read(const std::string& path, ImageData& image) = 0;
  // Writes a Windows bitmap; false when the image is empty or the file cannot be written.
  virtual bool WriteBitmap(const std::string& path, const ImageData& image) = 0;
};

class ConsoleImageFileService : public ImageFileService {
 public:
  bool Read(const std::string& path, ImageData& image) override;
  bool WriteBitmap(const std::string& path, const ImageData& image) override;
};

bool ReadImageFile(const std::string& path, ImageData& image);
bool WriteBitmapFile(const std::string& path, const ImageData& image);

// The console binding when none is set.
ImageFileService* GetImageFileService();
// Does not take ownership; nullptr restores the console binding.
void SetImageFileService(ImageFileService* service);
