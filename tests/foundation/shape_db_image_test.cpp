// The image of the shape database that a start reads in place of the HDF5 file: it must give
// the HDF5 read's records exactly, and a stale or damaged image must never be used.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "foundation/files/files_folders.h"
#include "foundation/shape_db/shape_db.h"
#include "foundation/shape_db/shape_db_image.h"
#include "support/scripted_messages.h"
#include "support/shape_db_dump.h"
#include "support/test_support.h"
#include "tools/shapedb_gen/shape_tables.h"

namespace shape_db_image_test_file {

namespace {

// Checks that records read from the image equal those read from the HDF5 source, and that an image
// which no longer fits its source is refused. Records are compared as text dumps; the helper here
// makes the HDF5 dump through the global g_shapeDatabase and leaves it empty, so a test that needs
// loaded records must load them afterwards. The fallback fixture puts a marked name into the image
// alone, so a loaded record tells which file it came from. Its tests then alter one of the two
// files, often restoring the modification time, and load again.
std::string HdfDump(const std::string& a_path) {
  ResetShapeDatabase();
  LoadShapeDatabaseFrom(a_path);
  std::string dump = qv7test::DumpShapeDatabase(g_shapeDatabase);
  ResetShapeDatabase();
  return dump;
}

// A file that can't be opened gives an empty string, the same as an empty file.
std::string ReadBytes(const std::string& a_path) {
  std::ifstream in(a_path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Truncates first, so an empty string leaves an empty file. The stream closes on return, which
// means a modification time has to be set after this call, not before it.
void WriteBytes(const std::string& a_path, const std::string& a_bytes) {
  std::ofstream out(a_path, std::ios::binary | std::ios::trunc);
  out.write(a_bytes.data(), static_cast<std::streamsize>(a_bytes.size()));
}

struct timespec ModificationTime(const std::string& a_path) {
  struct stat st {};
  EXPECT_EQ(::stat(a_path.c_str(), &st), 0);
  return st.st_mtim;
}

// Sets access and modification time alike. The call itself moves the file's change time, st_ctim,
// to the present, and that field can't be set back this way.
void SetModificationTime(const std::string& a_path, struct timespec a_time) {
  const struct timespec times[2] = {a_time, a_time};
  ASSERT_EQ(::utimensat(AT_FDCWD, a_path.c_str(), times, 0), 0);
}

// Waits (a second at most) until the file-time clock has passed the file's last change, so that
// an image made now trusts the file's identity and a load takes the identity's word for it.
void AwaitNextFileTimeTick(const std::string& a_path) {
  struct stat st {};
  ASSERT_EQ(::stat(a_path.c_str(), &st), 0);
  // Up to 1000 naps of 1 ms give the limit of about a second. The clock must be strictly later
  // than the change time, because a further change within the same tick would carry an equal
  // stamp.
  for (int k = 0; k < 1000; ++k) {
    struct timespec now {};
    ::clock_gettime(CLOCK_REALTIME_COARSE, &now);
    if (now.tv_sec > st.st_ctim.tv_sec ||
        (now.tv_sec == st.st_ctim.tv_sec && now.tv_nsec > st.st_ctim.tv_nsec))
      return;
    ::usleep(1000);
  }
  FAIL() << "the file-time clock did not move";
}

// One shape with every kind of record: ratios, a two-part parameter, notes, outlines and
// coefficients by percent.
shapedb::ShapeSpec Shape(double a_mannings) {
  shapedb::InletSpec edge;
  edge.name = "Edge #d";
  edge.polynomial = {{"KE", {0.5, 0.4}}, {"KS", {-0.5, 1.0}}};
  edge.interpolation = {{"A", {1.5}}};
  shapedb::InletSpec ratios;
  ratios.name = "Ratios";
  // The two ratios fill different coefficient lists and leave the other one empty, so full and
  // empty lists both go through the image.
  ratios.ratios = {{"1:1", 1.0, {{"KE", {0.2}}}, {}, 0}, {"2:1", 2.0, {}, {{"KE", {0.3}}}, 0}};
  shapedb::TableSpec table;
  table.name = "Sizes";
  table.units = "English";
  // Span is the two-part parameter with a second pair of units, and Rise has one part; this is why
  // each size below carries three values for two parameters.
  table.params = {{"Span", "ft", "m", true, "in", "mm", 0}, {"Rise", "ft", "m", false, "", "", 0}};
  for (int s = 0; s < 2; ++s) {
    std::vector<shapedb::Point> outline;
    for (int i = 0; i < 19; ++i) outline.push_back({0.25 * i + s, 1.0 + i, 0.125 * i});
    outline.push_back({0.0, 0.0, 0.0});
    table.sizes.push_back({{1.0 + s, 2.0, 3.0}, "note " + std::to_string(s), outline, 0});
  }
  shapedb::MaterialSpec material;
  material.name = "Concrete";
  // The one value that differs between calls. Shape(0.012) and Shape(0.013) therefore give files
  // of equal size with different content, which the first damage case needs.
  material.mannings = a_mannings;
  material.entrances = {{"Straight", {edge, ratios}, 0}};
  material.categories = {{"Pipe", "Group", {table}, 0}};
  shapedb::DimensionSpec embedment;
  embedment.name = "Embedment Depth";
  embedment.englishUnits = "in";
  embedment.value = -2;
  embedment.percents = {{0.0, {edge}, 0}, {12.5, {edge}, 0}};
  shapedb::ShapeSpec shape;
  shape.name = "Round";
  shape.icon = 1;
  shape.defineGeometry = 1;
  shape.materials = {material};
  shape.dimensions = {embedment};
  return shape;
}

TEST(ShapeDbImageTest, TheBuiltImageGivesTheRecordsOfTheHdf5Read) {
  const std::string source = std::string(QV7_BINARY_DIR) + "/bin/ShapeDB.dat";
  std::vector<ShapeDbShape> shapes;
  ASSERT_TRUE(ReadShapeDatabaseImage(source, ShapeDatabaseImagePath(source), &shapes))
      << "the build writes a current image beside " << source;
  const std::string fromImage = qv7test::DumpShapeDatabase(shapes);
  // Two empty dumps would compare equal, so the image's dump must have real length first.
  // EXPECT_TRUE on the comparison keeps a failure from printing both dumps in full.
  ASSERT_GT(fromImage.size(), 100u);
  EXPECT_TRUE(fromImage == HdfDump(source));
}

TEST(ShapeDbImageTest, AnImageOfEveryKindOfRecordReadsBackWhole) {
  qv7test::ScopedTempDir dir;
  const std::string source = dir.path() + "ShapeDB.dat";
  shapedb::WriteDatabase(source, {Shape(0.012)});
  // Taken before the load below, because HdfDump empties g_shapeDatabase when it is done and the
  // image writer needs the records there.
  const std::string hdf = HdfDump(source);
  LoadShapeDatabaseFrom(source);
  ASSERT_TRUE(WriteShapeDatabaseImage(g_shapeDatabase, source, ShapeDatabaseImagePath(source)));
  ResetShapeDatabase();
  std::vector<ShapeDbShape> shapes;
  ASSERT_TRUE(ReadShapeDatabaseImage(source, ShapeDatabaseImagePath(source), &shapes));
  EXPECT_EQ(qv7test::DumpShapeDatabase(shapes), hdf);
}

class ShapeDbImageFallbackTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetShapeDatabase();
    SetProgramFolder(m_dir.path());
    shapedb::WriteDatabase(Source(), {Shape(0.012)});
    WriteMarkedImage();
  }
  // The image holds a mark the HDF5 file does not, so a load that used it shows.
  void WriteMarkedImage() {
    // The order matters: load the source, change the name in memory only, wait for the clock to
    // pass the source's last change, then write the image. The final reset removes the marked
    // records, so a later mark can only come from a load.
    LoadShapeDatabaseFrom(Source());
    ASSERT_EQ(g_shapeDatabase.size(), 1u);
    g_shapeDatabase[0].m_name = kMark;
    AwaitNextFileTimeTick(Source());
    ASSERT_TRUE(WriteShapeDatabaseImage(g_shapeDatabase, Source(), Image()));
    ResetShapeDatabase();
  }
  void TearDown() override {
    ResetShapeDatabase();
    ResetFilesFolders();
  }
  std::string Source() const { return m_dir.path() + "ShapeDB.dat"; }
  std::string Image() const { return ShapeDatabaseImagePath(Source()); }
  // Loads the way the program does, from the folder given to SetProgramFolder, and holds back
  // messages meanwhile. The records stay in g_shapeDatabase for the caller to inspect.
  std::string ProgramLoadDump() {
    qv7test::ScriptedMessages quiet;
    LoadShapeDatabase();
    return qv7test::DumpShapeDatabase(g_shapeDatabase);
  }

  static constexpr const char* kMark = "from the image";
  qv7test::ScopedTempDir m_dir;
};

TEST_F(ShapeDbImageFallbackTest, ACurrentImageIsWhatTheProgramLoads) {
  ProgramLoadDump();
  ASSERT_EQ(g_shapeDatabase.size(), 1u);
  EXPECT_EQ(g_shapeDatabase[0].m_name, kMark);
}

TEST_F(ShapeDbImageFallbackTest, AStaleOrDamagedImageIsPassedOverForTheHdf5File) {
  const std::vector<std::pair<const char*, std::function<void()>>> cases = {
      {"source rewritten, same size and time",
       [&] {
         // Size and modification time are kept equal on purpose, so those two alone can't tell the
         // rewritten source from the old one.
         const struct timespec time = ModificationTime(Source());
         const std::size_t size = ReadBytes(Source()).size();
         shapedb::WriteDatabase(Source(), {Shape(0.013)});
         ASSERT_EQ(ReadBytes(Source()).size(), size);
         SetModificationTime(Source(), time);
       }},
      {"source touched",
       [&] {
         struct timespec time = ModificationTime(Source());
         time.tv_sec += 1;
         SetModificationTime(Source(), time);
       }},
      {"source grown",
       [&] {
         const struct timespec time = ModificationTime(Source());
         WriteBytes(Source(), ReadBytes(Source()) + std::string(8, '\0'));
         SetModificationTime(Source(), time);
       }},
      {"image cut short",
       [&] {
         const std::string bytes = ReadBytes(Image());
         WriteBytes(Image(), bytes.substr(0, bytes.size() - 1));
       }},
      {"image byte changed",
       [&] {
         std::string bytes = ReadBytes(Image());
         // The exclusive or flips one bit, so the byte is sure to differ while the length stays
         // the same.
         bytes[bytes.size() / 2] = static_cast<char>(bytes[bytes.size() / 2] ^ 0x10);
         WriteBytes(Image(), bytes);
       }},
      {"image of another format",
       [&] {
         std::string bytes = ReadBytes(Image());
         bytes[8] = static_cast<char>(bytes[8] + 1);
         WriteBytes(Image(), bytes);
       }},
      {"image empty", [&] { WriteBytes(Image(), ""); }},
      {"image missing", [&] { std::remove(Image().c_str()); }},
  };
  // Each case starts from an image made after the source's last change, so that the load
  // before the damage takes the source's identity as the proof of its content.
  const std::string pristine = ReadBytes(Source());
  const struct timespec time = ModificationTime(Source());
  for (const auto& [label, damage] : cases) {
    SCOPED_TRACE(label);
    // Source and image are both rebuilt for each case, since some cases damage the one and some
    // the other.
    WriteBytes(Source(), pristine);
    SetModificationTime(Source(), time);
    WriteMarkedImage();
    ProgramLoadDump();
    // The control for each case: with the image in use here, the fallback that follows can only
    // come from the damage.
    ASSERT_EQ(g_shapeDatabase.at(0).m_name, kMark) << "the undamaged image is used";
    ResetShapeDatabase();
    damage();
    const std::string loaded = ProgramLoadDump();
    EXPECT_EQ(loaded.find(kMark), std::string::npos);
    EXPECT_EQ(loaded, HdfDump(Source()));
    // The vector starts with one element so that a refused read can be seen to leave the caller's
    // records alone.
    std::vector<ShapeDbShape> untouched(1);
    EXPECT_FALSE(ReadShapeDatabaseImage(Source(), Image(), &untouched));
    EXPECT_EQ(untouched.size(), 1u);
  }
}

// A source that is another file than the one the image was made from (copied, installed,
// restored from a backup) is judged by its content: the same bytes, size and time keep the
// image; one changed byte does not.
TEST_F(ShapeDbImageFallbackTest, AnotherFileOfTheSameNameIsJudgedByItsContent) {
  const std::string pristine = ReadBytes(Source());
  const struct timespec time = ModificationTime(Source());
  for (const bool changed : {false, true}) {
    SCOPED_TRACE(changed ? "a copy with one byte changed" : "an identical copy");
    std::string bytes = pristine;
    if (changed) bytes[bytes.size() - 1] = static_cast<char>(bytes[bytes.size() - 1] ^ 0x01);
    const std::string copy = m_dir.path() + "copy.dat";
    WriteBytes(copy, bytes);
    SetModificationTime(copy, time);
    // The rename puts a different file under the source's name with equal size and modification
    // time. The image stays the one made in SetUp, so only the content separates the accepted copy
    // from the refused one.
    ASSERT_EQ(std::rename(copy.c_str(), Source().c_str()), 0);
    std::vector<ShapeDbShape> shapes;
    EXPECT_EQ(ReadShapeDatabaseImage(Source(), Image(), &shapes), !changed);
    if (!changed) {
      ASSERT_EQ(shapes.size(), 1u);
      EXPECT_EQ(shapes[0].m_name, kMark);
    }
  }
}

}  // namespace

}  // namespace shape_db_image_test_file
