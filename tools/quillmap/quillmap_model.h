// Quillmap, the map viewer of the plan view, without its window: where the picture comes from
// (the bitmap at the given path, a local image the user opens, or a blank sheet), the 24-bit
// BMP it saves, and the exit status. Image reading and file writing are injected.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace quillmap {

// A picture as 8-bit red, green, blue triples, rows from the top.
struct MapImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgb;  // width * height * 3
  bool IsEmpty() const { return width <= 0 || height <= 0; }
  void Pixel(int x, int y, std::uint8_t& r, std::uint8_t& g, std::uint8_t& b) const;
};

class MapImageIO {
 public:
  virtual ~MapImageIO() = default;
  virtual bool FileExists(const std::string& path) = 0;
  // Any local raster image the reader knows; false when it cannot be read.
  virtual bool ReadImage(const std::string& path, MapImage& image) = 0;
  // The whole file, replacing it; false when it could not be written.
  virtual bool WriteFile(const std::string& path, const std::string& bytes) = 0;
};

constexpr int kSheetWidth = 900;   // px, the plan view's bitmap size
constexpr int kSheetHeight = 645;  // px
constexpr int kGridStep = 50;      // px between grid lines
constexpr int kExitSaved = 0;
constexpr int kExitCancelled = 1;
constexpr int kExitUsage = 2;

// The white sheet with a light grid.
MapImage BlankSheet();
// The picture as an uncompressed 24-bit BMP (bottom-up rows padded to 4 bytes).
std::string EncodeBmp24(const MapImage& image);
// The usage text of a wrong command line.
std::string UsageText();

// The command line after the program name: exactly the bitmap path. False with the reason.
bool ParseArguments(const std::vector<std::string>& args, std::string& bitmapPath,
                    std::string& error);

class QuillmapModel {
 public:
  QuillmapModel(std::string bitmapPath, MapImageIO& io);

  // The bitmap at the path when it exists and reads, else the blank sheet.
  void Start();
  // A local image in place of the picture; false (picture kept) when it cannot be read.
  bool OpenImage(const std::string& path);
  void UseBlankSheet();
  // Writes the picture to the bitmap path: true (the program then ends with kExitSaved); false
  // when the file could not be written, and the program stays open.
  bool SaveMap();

  const MapImage& Image() const { return m_image; }
  // Where the picture came from: the path of its file, or empty for the blank sheet.
  const std::string& Source() const { return m_source; }
  const std::string& BitmapPath() const { return m_bitmapPath; }

 private:
  std::string m_bitmapPath;
  MapImageIO& m_io;
  MapImage m_image;
  std::string m_source;
};

}  // namespace quillmap
