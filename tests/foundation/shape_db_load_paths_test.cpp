// The loader reads the file in memory and answers probes of missing names from the names of the
// groups it has open. What it yields must equal what the group readers yield over the same file
// opened plainly, where every name is looked up: for the generated database and for a file of
// odd links and kinds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/hdf5/model_data.h"
#include "foundation/shape_db/shape_db.h"
#include "platform/desktop/message_service.h"
#include "support/shape_db_dump.h"
#include "tools/shapedb_gen/h5_writer.h"
#include "tools/shapedb_gen/shape_tables.h"

namespace shape_db_load_paths_test_file {

namespace {

using shapedb::CreateGroup;
using shapedb::H5Object;

// Takes over as the process's message service for its lifetime and puts the earlier one back when
// destroyed. Two of them may nest, as in ExpectLoadEqualsPlainReading: the inner one records until
// it dies, and reverse destruction order restores the services correctly.
class RecordedMessages : public MessageService {
 public:
  RecordedMessages() : m_previous(GetMessageService()) { SetMessageService(this); }
  ~RecordedMessages() override { SetMessageService(m_previous); }
  RecordedMessages(const RecordedMessages&) = delete;
  RecordedMessages& operator=(const RecordedMessages&) = delete;
  // Answers with the caller's default button, so a reader that reports an error goes on without
  // waiting for a user.
  int Show(int, const std::string& a_text, MessageButtons, int a_default) override {
    m_texts.push_back(a_text);
    return a_default;
  }
  // Compares whole texts, so a message that merely contains a_text is not counted.
  int Count(const std::string& a_text) const {
    int n = 0;
    for (const std::string& t : m_texts) n += t == a_text;
    return n;
  }

 private:
  // Not owned. It is filled in the initializer list, before the constructor body installs this
  // object; read any later it would point at this object itself.
  MessageService* m_previous;
  std::vector<std::string> m_texts;
};

// The loader's outer steps over a file opened with the library's defaults, the group readers
// called directly.
std::vector<ShapeDbShape> ReadPlainly(const std::string& a_path) {
  std::vector<ShapeDbShape> shapes;
  H5Object file(H5Fopen(a_path.c_str(), H5F_ACC_RDONLY, H5P_DEFAULT), H5Fclose);
  EXPECT_GE(file.id(), 0);
  std::vector<std::string> names;
  ZrdfReadStrings(file.id(), "Shape Names", &names);
  for (const std::string& name : names) {
    // The loader drops empty names as well, so keeping them here would put extra shapes into the
    // plain dump.
    if (name.empty()) continue;
    ShapeDbShape shape;
    shape.m_name = name;
    H5E_auto2_t func = nullptr;
    void* data = nullptr;
    // A name without a group is expected here, so HDF5's automatic error printing is off around
    // this one open. The handler is saved and put back, so the group readers run with whatever was
    // set before.
    H5Eget_auto2(H5E_DEFAULT, &func, &data);
    H5Eset_auto2(H5E_DEFAULT, nullptr, nullptr);
    H5Object group(H5Gopen2(file.id(), name.c_str(), H5P_DEFAULT), H5Gclose);
    H5Eset_auto2(H5E_DEFAULT, func, data);
    // A failed open gives a negative id. The shape is still appended with its name and default
    // fields, as for "Missing" or "Dangling" in the odd file.
    if (group.id() >= 0) ReadShapeDbShape(group.id(), shape);
    shapes.push_back(std::move(shape));
  }
  return shapes;
}

// Compares the two ways of reading by their text dumps, then by their messages and by the HDF5
// objects left open.
void ExpectLoadEqualsPlainReading(const std::string& a_path) {
  RecordedMessages plainMessages;
  const std::string plain = qv7test::DumpShapeDatabase(ReadPlainly(a_path));
  // A load that finds no shape names leaves the old database in place, so leftovers from an
  // earlier load could pass for a result.
  ResetShapeDatabase();
  RecordedMessages loadMessages;
  LoadShapeDatabaseFrom(a_path);
  const std::string loaded = qv7test::DumpShapeDatabase(g_shapeDatabase);
  // Two empty dumps would also be equal; the minimum length makes sure that something was really
  // loaded.
  ASSERT_GT(loaded.size(), 100u);
  EXPECT_TRUE(loaded == plain) << "loaded:\n" << loaded << "\nread plainly:\n" << plain;
  // The group readers called directly may report the same error several times, while a load
  // reports it once. Three plain messages must therefore match one from the load, and none must
  // match none.
  EXPECT_EQ(loadMessages.Count(kShapeDbReadErrorText),
            plainMessages.Count(kShapeDbReadErrorText) > 0 ? 1 : 0);
  EXPECT_EQ(H5Fget_obj_count(H5F_OBJ_ALL, H5F_OBJ_ALL), 0) << "the load leaves nothing open";
  ResetShapeDatabase();
}

shapedb::InletSpec Inlet(const std::string& a_name) {
  shapedb::InletSpec inlet;
  inlet.name = a_name;
  inlet.polynomial = {{"KE", {0.5, 0.4, 0.3}}, {"KS", {-0.5, 1.0, 2.0}}};
  inlet.interpolation = {{"A", {1.5}}};
  return inlet;
}

shapedb::ShapeSpec RoundShape() {
  shapedb::ShapeSpec shape;
  shape.name = "Round";
  shape.icon = 1;
  shape.defineGeometry = 0;
  shapedb::MaterialSpec concrete;
  concrete.name = "Concrete";
  concrete.mannings = 0.012;
  shapedb::InletSpec ratios = Inlet("Ratios");
  // The second ratio has no number, so its group lacks that dataset. WriteOddFile relies on this
  // when it puts a link under the same name.
  ratios.ratios = {{"1:1", 1.0, {{"KE", {0.2}}}, {}, 0},
                   {"2:1", std::nullopt, {}, {{"KE", {0.3}}}, 0}};
  concrete.entrances.push_back({"Straight #d", {Inlet("Edge"), ratios}, 0});
  shapedb::TableSpec table;
  table.name = "Sizes";
  table.units = "English";
  table.params = {{"Span", "ft", "m", true, "in", "mm", 0}, {"Rise", "ft", "m", false, "", "", 0}};
  // Three values serve two parameters because "Span" has a second part with a value of its own.
  // The outlines have 19 points, the length to which shorter ones are padded with a warning.
  for (int s = 0; s < 2; ++s) {
    std::vector<shapedb::Point> outline;
    for (int i = 0; i < 19; ++i) outline.push_back({0.25 * i + s, 1.0 + i, 0.125 * i});
    const std::string note = "note " + std::to_string(s);
    table.sizes.push_back({{1.0 + s, 2.0, 3.0}, note, outline, 0});
  }
  concrete.categories.push_back({"Pipe", "Group", {table}, 0});
  shape.materials = {concrete};
  shapedb::DimensionSpec embedment;
  embedment.name = "Embedment Depth";
  embedment.englishUnits = "in";
  embedment.value = -2;
  embedment.percents = {{0.0, {Inlet("Edge")}, 0}, {12.5, {Inlet("Edge")}, 0}};
  shape.dimensions = {embedment};
  return shape;
}

// Every kind of name the probes meet: hard links under two names, soft links to datasets and
// groups, dangling and external links, names holding '/', groups where datasets are read and
// datasets where groups are opened, gaps in numbered groups, datasets of the wrong class.
void WriteOddFile(const std::string& a_path) {
  shapedb::WriteDatabase(a_path, {RoundShape()});
  H5Object file(H5Fopen(a_path.c_str(), H5F_ACC_RDWR, H5P_DEFAULT), H5Fclose);
  ASSERT_GE(file.id(), 0);
  const hid_t f = file.id();
  // HDF5 refuses to create a name that already exists in a group, so the old list has to go before
  // the new one is written.
  H5Ldelete(f, "Shape Names", H5P_DEFAULT);
  shapedb::WriteVarStrings(
      f, "Shape Names",
      {"Round", "Alias", "w/ slash", "Dangling", "", "Missing", "Kinds", "External", "Soft"});
  H5Lcreate_hard(f, "Round", f, "Alias", H5P_DEFAULT, H5P_DEFAULT);
  H5Lcreate_soft("/nowhere", f, "Dangling", H5P_DEFAULT, H5P_DEFAULT);
  H5Lcreate_soft("/Round", f, "Soft", H5P_DEFAULT, H5P_DEFAULT);
  H5Lcreate_external("absent.h5", "/Round", f, "External", H5P_DEFAULT, H5P_DEFAULT);
  {
    // HDF5 reads '/' as a path separator: the root gets a link "w", and " slash" lies inside it.
    // The root's own link names therefore never contain the full text that is looked up.
    H5Object slash = CreateGroup(f, "w/ slash");
    // "." is HDF5's name for the group itself, so that material opens although no link is called
    // ".".
    shapedb::WriteStrings(slash.id(), "Material Names", {"Steel", "a/b", "."});
    H5Object steel = CreateGroup(slash.id(), "Steel");
    shapedb::WriteDouble(steel.id(), "Mannings", 0.024);
    H5Object ab = CreateGroup(slash.id(), "a/b");
    shapedb::WriteDouble(ab.id(), "Mannings Bottom", 0.03);
    shapedb::WriteInt(slash.id(), "Icon", 2);
  }
  {
    H5Object kinds = CreateGroup(f, "Kinds");
    // A group stands where a list of strings is read, so the name is present but its kind is
    // wrong.
    CreateGroup(kinds.id(), "Material Names");
    shapedb::WriteInt(kinds.id(), "Real Icon", 0);
    H5Lcreate_soft("Real Icon", kinds.id(), "Icon", H5P_DEFAULT, H5P_DEFAULT);
    // The name appears among the group's links while its target does not exist, so finding a name
    // does not prove that an object can be opened.
    H5Lcreate_soft("Nothing", kinds.id(), "Define Geometry", H5P_DEFAULT, H5P_DEFAULT);
    shapedb::WriteStrings(kinds.id(), "Dimension Names", {"Rise", "Soft Rise", "Span", "Depth"});
    H5Object rise = CreateGroup(kinds.id(), "Rise");
    shapedb::WriteVarStrings(rise.id(), "English Units", {"ft", "m"});
    shapedb::WriteStrings(rise.id(), "Metric Units", {"m"});
    shapedb::WriteString(rise.id(), "Value", "1.5");
    H5Lcreate_soft("Rise", kinds.id(), "Soft Rise", H5P_DEFAULT, H5P_DEFAULT);
    // The reverse of the case above: a dataset under a name that is opened as a dimension's group.
    shapedb::WriteDouble(kinds.id(), "Span", 3.0);
    H5Object depth = CreateGroup(kinds.id(), "Depth");
    H5Object coefficients = CreateGroup(depth.id(), "Dimension Coefficients");
    CreateGroup(coefficients.id(), "Percent");
  }
  {
    H5Object material(H5Gopen2(f, "Round/Concrete", H5P_DEFAULT), H5Gclose);
    H5Lcreate_soft("/nowhere", material.id(), "Mannings Bottom", H5P_DEFAULT, H5P_DEFAULT);
    H5Object categories(H5Gopen2(material.id(), "Categories", H5P_DEFAULT), H5Gclose);
    // One group appears as categories 1, 2 and 4. Numbered reading ends at the missing 3, so the
    // fourth link must not show up in either dump.
    H5Lcreate_hard(categories.id(), "Category 1", categories.id(), "Category 2", H5P_DEFAULT,
                   H5P_DEFAULT);
    H5Lcreate_hard(categories.id(), "Category 1", categories.id(), "Category 4", H5P_DEFAULT,
                   H5P_DEFAULT);
    H5Object edge(H5Gopen2(material.id(), "Entrance Types/Straight #d/Edge", H5P_DEFAULT),
                  H5Gclose);
    H5Object poly(H5Gopen2(edge.id(), "Polynomial Coefficients", H5P_DEFAULT), H5Gclose);
    // Leaves a hole in the numbered columns, with "Values 4" beyond it. Its two numbers match the
    // two rows, KE and KS.
    H5Ldelete(poly.id(), "Values 2", H5P_DEFAULT);
    shapedb::WriteDoubles(poly.id(), "Values 4", {9.0, 9.0});
    H5Ldelete(edge.id(), "Interpolation Coefficients", H5P_DEFAULT);
    shapedb::WriteDouble(edge.id(), "Interpolation Coefficients", 1.0);
    H5Object ratios(H5Gopen2(material.id(), "Entrance Types/Straight #d/Ratios", H5P_DEFAULT),
                    H5Gclose);
    H5Object soft(H5Gopen2(ratios.id(), "2:1", H5P_DEFAULT), H5Gclose);
    H5Lcreate_soft("../1:1/Span To Rise Ratio _:1", soft.id(), "Span To Rise Ratio _:1",
                   H5P_DEFAULT, H5P_DEFAULT);
  }
}

TEST(ShapeDbLoadPathsTest, TheGeneratedDatabaseLoadsAsItReadsPlainly) {
  ResetShapeDatabase();
  ExpectLoadEqualsPlainReading(std::string(QV7_BINARY_DIR) + "/bin/ShapeDB.dat");
}

TEST(ShapeDbLoadPathsTest, OddLinksAndKindsLoadAsTheyReadPlainly) {
  ResetShapeDatabase();
  // Kept in the build tree, so that another build's loader can be compared on it (shapedb_dump).
  const std::string path = std::string(QV7_BINARY_DIR) + "/tests/foundation/odd_shapes.dat";
  WriteOddFile(path);
  ExpectLoadEqualsPlainReading(path);
}

}  // namespace

}  // namespace shape_db_load_paths_test_file
