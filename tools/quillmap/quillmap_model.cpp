// The map viewer's picture rules and its BMP encoding.
#include "tools/quillmap/quillmap_model.h"

namespace quillmap {

namespace {

constexpr std::uint8_t kGridShade = 215;  // light grey of the grid lines

// Shifts the value down a byte at a time, so the lowest byte comes first whatever the machine's
// own byte order: 2835 (0x0B13) in 4 bytes becomes 13 0B 00 00.
void PutLe(std::string& out, std::uint32_t value, int bytes) {
  for (int k = 0; k < bytes; ++k) out.push_back(static_cast<char>((value >> (8 * k)) & 0xFF));
}

}  // namespace

// x and y must lie inside the picture, since nothing here checks them. In a picture 900 wide,
// pixel (2, 1) starts at byte (1 * 900 + 2) * 3 = 2706.
void MapImage::Pixel(int x, int y, std::uint8_t& r, std::uint8_t& g, std::uint8_t& b) const {
  const std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                          static_cast<std::size_t>(x)) *
                         3;
  r = rgb[at];
  g = rgb[at + 1];
  b = rgb[at + 2];
}

MapImage BlankSheet() {
  MapImage sheet;
  sheet.width = kSheetWidth;
  sheet.height = kSheetHeight;
  sheet.rgb.assign(static_cast<std::size_t>(kSheetWidth) * kSheetHeight * 3, 255);
  for (int y = 0; y < kSheetHeight; ++y) {
    for (int x = 0; x < kSheetWidth; ++x) {
      // Lines fall on x = 0, 50 up to 850 and y = 0, 50 up to 600, so the left and top edges carry
      // one and the right and bottom edges do not.
      if (x % kGridStep != 0 && y % kGridStep != 0) continue;
      const std::size_t at =
          (static_cast<std::size_t>(y) * kSheetWidth + static_cast<std::size_t>(x)) * 3;
      sheet.rgb[at] = sheet.rgb[at + 1] = sheet.rgb[at + 2] = kGridShade;
    }
  }
  return sheet;
}

std::string EncodeBmp24(const MapImage& image) {
  // Adding 3 and clearing the two low bits rounds up to the multiple of 4 that BMP rows need:
  // width 5 gives 15, then 16; the sheet's 900 gives 2700, unchanged.
  const std::uint32_t rowBytes = (static_cast<std::uint32_t>(image.width) * 3 + 3) & ~3u;
  const std::uint32_t pixelBytes = rowBytes * static_cast<std::uint32_t>(image.height);
  const std::uint32_t headerBytes = 14 + 40;
  std::string out;
  out.reserve(headerBytes + pixelBytes);
  out += "BM";
  PutLe(out, headerBytes + pixelBytes, 4);
  PutLe(out, 0, 4);
  PutLe(out, headerBytes, 4);
  PutLe(out, 40, 4);  // BITMAPINFOHEADER
  PutLe(out, static_cast<std::uint32_t>(image.width), 4);
  PutLe(out, static_cast<std::uint32_t>(image.height), 4);  // positive: bottom-up rows
  PutLe(out, 1, 2);                                         // planes
  PutLe(out, 24, 2);                                        // bits per pixel
  PutLe(out, 0, 4);                                         // no compression
  PutLe(out, pixelBytes, 4);
  PutLe(out, 2835, 4);  // 72 dpi, in pixels per metre
  PutLe(out, 2835, 4);
  PutLe(out, 0, 4);
  PutLe(out, 0, 4);
  // The positive height in the header promises the bottom row first, while the picture keeps its
  // top row first, so y counts down.
  for (int y = image.height - 1; y >= 0; --y) {
    std::uint32_t written = 0;
    for (int x = 0; x < image.width; ++x) {
      std::uint8_t r, g, b;
      image.Pixel(x, y, r, g, b);
      // BMP keeps each pixel as blue, green, red, the reverse of the order in rgb.
      out.push_back(static_cast<char>(b));
      out.push_back(static_cast<char>(g));
      out.push_back(static_cast<char>(r));
      written += 3;
    }
    for (; written < rowBytes; ++written) out.push_back('\0');
  }
  return out;
}

std::string UsageText() {
  return "Usage: Quillmap <bitmap.bmp>\n"
         "  Shows the plan-view map kept in the bitmap (a blank sheet when there is none yet).\n"
         "  Save Map writes the map there as a 24-bit BMP and ends with status 0;\n"
         "  Cancel or closing the window writes nothing and ends with status 1.\n"
         "  A wrong command line ends with status 2.\n";
}

bool ParseArguments(const std::vector<std::string>& args, std::string& bitmapPath,
                    std::string& error) {
  if (args.size() != 1) {
    error = args.empty() ? "no bitmap path was given" : "only one bitmap path is taken";
    return false;
  }
  // A leading dash is taken for an option rather than a file name. On failure bitmapPath keeps its
  // old value.
  if (args[0].empty() || args[0][0] == '-') {
    error = "the bitmap path is missing";
    return false;
  }
  bitmapPath = args[0];
  return true;
}

QuillmapModel::QuillmapModel(std::string bitmapPath, MapImageIO& io)
    : m_bitmapPath(std::move(bitmapPath)), m_io(io) {}

void QuillmapModel::Start() {
  if (m_io.FileExists(m_bitmapPath) && OpenImage(m_bitmapPath)) return;
  UseBlankSheet();
}

// Reads into a local picture and moves it in only once it passes, so a failure leaves m_image and
// m_source as they were. The size check matters because Pixel and the window's Render find their
// bytes from width and height alone.
bool QuillmapModel::OpenImage(const std::string& path) {
  MapImage image;
  if (!m_io.ReadImage(path, image) || image.IsEmpty() ||
      image.rgb.size() !=
          static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 3)
    return false;
  m_image = std::move(image);
  m_source = path;
  return true;
}

void QuillmapModel::UseBlankSheet() {
  m_image = BlankSheet();
  m_source.clear();
}

// The target stays the path given at the start, even when the picture was opened from another
// file.
bool QuillmapModel::SaveMap() { return m_io.WriteFile(m_bitmapPath, EncodeBmp24(m_image)); }

}  // namespace quillmap
