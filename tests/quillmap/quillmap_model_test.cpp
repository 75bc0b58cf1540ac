// The map viewer's model on an in-memory file system: the bitmap it starts with, the blank
// sheet, the 24-bit BMP that Save Map writes (read back byte by byte), and the command line.
#include "tools/quillmap/quillmap_model.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>

namespace {

using quillmap::MapImage;

struct MemoryIO : quillmap::MapImageIO {
  bool FileExists(const std::string& path) override { return images.count(path) > 0; }
  bool ReadImage(const std::string& path, MapImage& image) override {
    const auto it = images.find(path);
    if (it == images.end() || unreadable.count(path)) return false;
    image = it->second;
    return true;
  }
  bool WriteFile(const std::string& path, const std::string& bytes) override {
    if (failWrites) return false;
    written[path] = bytes;
    return true;
  }
  std::map<std::string, MapImage> images;
  std::map<std::string, bool> unreadable;
  std::map<std::string, std::string> written;
  bool failWrites = false;
};

MapImage Solid(int w, int h, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  MapImage image;
  image.width = w;
  image.height = h;
  for (int k = 0; k < w * h; ++k) image.rgb.insert(image.rgb.end(), {r, g, b});
  return image;
}

std::uint32_t Le(const std::string& bytes, std::size_t at, int count) {
  std::uint32_t value = 0;
  for (int k = count - 1; k >= 0; --k)
    value = value << 8 | static_cast<std::uint8_t>(bytes[at + static_cast<std::size_t>(k)]);
  return value;
}

TEST(QuillmapModel, StartsWithTheExistingBitmapElseTheBlankSheet) {
  MemoryIO io;
  io.images["/p/map.bmp"] = Solid(3, 2, 10, 20, 30);
  quillmap::QuillmapModel existing("/p/map.bmp", io);
  existing.Start();
  EXPECT_EQ(existing.Source(), "/p/map.bmp");
  EXPECT_EQ(existing.Image().width, 3);

  const struct {
    const char* name;
    bool present, readable;
  } blanks[] = {{"missing", false, false}, {"unreadable", true, false}};
  for (const auto& c : blanks) {
    SCOPED_TRACE(c.name);
    MemoryIO other;
    if (c.present) other.images["/p/new.bmp"] = Solid(1, 1, 0, 0, 0);
    if (!c.readable) other.unreadable["/p/new.bmp"] = true;
    quillmap::QuillmapModel model("/p/new.bmp", other);
    model.Start();
    EXPECT_EQ(model.Source(), "");
    ASSERT_EQ(model.Image().width, 900);
    ASSERT_EQ(model.Image().height, 645);
    // White, with a light line every 50 px.
    std::uint8_t r, g, b;
    model.Image().Pixel(25, 25, r, g, b);
    EXPECT_EQ(r + g + b, 3 * 255);
    model.Image().Pixel(50, 25, r, g, b);
    EXPECT_LT(r, 255);
    EXPECT_EQ(r, g);
    EXPECT_GT(r, 150);
    model.Image().Pixel(25, 600, r, g, b);
    EXPECT_LT(r, 255);
  }
}

TEST(QuillmapModel, OpenImageReplacesThePictureOnlyWhenItReadsAndBlankSheetGoesBack) {
  MemoryIO io;
  io.images["/photo.png"] = Solid(4, 4, 1, 2, 3);
  quillmap::QuillmapModel model("/p/map.bmp", io);
  model.Start();
  EXPECT_FALSE(model.OpenImage("/nothing.png"));
  EXPECT_EQ(model.Image().width, 900);
  EXPECT_TRUE(model.OpenImage("/photo.png"));
  EXPECT_EQ(model.Source(), "/photo.png");
  model.UseBlankSheet();
  EXPECT_EQ(model.Source(), "");
  EXPECT_EQ(model.Image().width, 900);
}

TEST(QuillmapModel, SaveMapWritesA24BitBmpOfThePicture) {
  MemoryIO io;
  // 2 x 2: top row red, green; bottom row blue, white. Rows of 6 bytes pad to 8.
  MapImage picture;
  picture.width = 2;
  picture.height = 2;
  picture.rgb = {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255};
  io.images["/in.bmp"] = picture;
  quillmap::QuillmapModel model("/out/map.bmp", io);
  ASSERT_TRUE(model.OpenImage("/in.bmp"));
  ASSERT_TRUE(model.SaveMap());
  const std::string& bmp = io.written.at("/out/map.bmp");
  ASSERT_EQ(bmp.size(), 54u + 16u);
  EXPECT_EQ(bmp.substr(0, 2), "BM");
  EXPECT_EQ(Le(bmp, 2, 4), 70u);   // file size
  EXPECT_EQ(Le(bmp, 10, 4), 54u);  // pixel offset
  EXPECT_EQ(Le(bmp, 14, 4), 40u);
  EXPECT_EQ(Le(bmp, 18, 4), 2u);
  EXPECT_EQ(Le(bmp, 22, 4), 2u);   // positive height: bottom row first
  EXPECT_EQ(Le(bmp, 28, 2), 24u);  // bits per pixel
  EXPECT_EQ(Le(bmp, 30, 4), 0u);   // uncompressed
  // Bottom row first, blue-green-red order: blue, white, padding; then red, green, padding.
  const std::string pixels = bmp.substr(54);
  const std::string expected = std::string("\xff\x00\x00\xff\xff\xff\x00\x00", 8) +
                               std::string("\x00\x00\xff\x00\xff\x00\x00\x00", 8);
  EXPECT_EQ(pixels, expected);

  io.failWrites = true;
  EXPECT_FALSE(model.SaveMap());
}

TEST(QuillmapModel, TheCommandLineTakesExactlyTheBitmapPath) {
  const struct {
    std::vector<std::string> args;
    bool ok;
  } cases[] = {
      {{"/tmp/map.bmp"}, true}, {{}, false},   {{"a.bmp", "b.bmp"}, false},
      {{"-x"}, false},          {{""}, false},
  };
  for (const auto& c : cases) {
    std::string path, error;
    EXPECT_EQ(quillmap::ParseArguments(c.args, path, error), c.ok)
        << (c.args.empty() ? "" : c.args[0]);
    if (c.ok) {
      EXPECT_EQ(path, c.args[0]);
    } else {
      EXPECT_FALSE(error.empty());
    }
  }
  EXPECT_NE(quillmap::UsageText().find("status 2"), std::string::npos);
}

}  // namespace

#ifdef QV7_QUILLMAP_PROGRAM
#include "test_support.h"

namespace {

// The program itself: a wrong command line needs no display, prints the usage and exits 2;
// with a path and no display it cannot open its window and writes nothing.
TEST(QuillmapProgram, AWrongCommandLineExitsTwoWithTheUsage) {
  qv7test::ScopedTempDir home;
  for (const std::vector<std::string>& args : {std::vector<std::string>{}, {"a.bmp", "b.bmp"}}) {
    const qv7test::ProgramRun run = qv7test::RunProgram(QV7_QUILLMAP_PROGRAM, args, home.path());
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("Usage: Quillmap <bitmap.bmp>"), std::string::npos) << run.err;
    EXPECT_EQ(run.out, "");
  }
}

}  // namespace
#endif

namespace quillmap_model_test_file {}  // namespace quillmap_model_test_file
