// The model-data HDF5 layer and its wrappers, on small files written per test.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "foundation/hdf5/model_data.h"
#include "foundation/shape_db/shape_db.h"
#include "support/scripted_messages.h"
#include "support/test_support.h"
#include "tools/shapedb_gen/h5_writer.h"

namespace model_data_test_file {

namespace {

using shapedb::H5Object;

// Passing H5F_OBJ_ALL in place of a file identifier counts open files, datasets, groups, types and
// attributes over the whole process, not for one file.
ssize_t OpenObjects() { return H5Fget_obj_count(H5F_OBJ_ALL, H5F_OBJ_ALL); }

// Gives each test a fresh folder for its HDF5 files and checks at the end that no HDF5 object
// stayed open. A test that opens a file must therefore close it as often as it opened it, or
// TearDown fails. The folder is a member, so it outlives that check.
class ModelDataTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetShapeDatabase(); }
  void TearDown() override {
    ResetShapeDatabase();
    EXPECT_EQ(OpenObjects(), 0) << "an HDF5 object was left open";
  }

  // Writes a file at a fresh path; a_fill adds datasets to its root.
  std::string Write(const std::string& a_name, const std::function<void(hid_t)>& a_fill,
                    bool a_fileType = true) {
    const std::string path = m_dir.path() + a_name;
    // No close is called here: the H5Object has to release the file on return, or the open-object
    // count could not get back to zero.
    H5Object file = shapedb::CreateFile(path);
    // Tests of the type marker itself pass false and write their own "File Type" dataset in
    // a_fill.
    if (a_fileType) shapedb::WriteFileType(file.id());
    a_fill(file.id());
    return path;
  }

  // Opens a written file through the wrappers (expects success).
  hid_t Open(const std::string& a_path) {
    hid_t id = -1;
    // Fatal gtest assertions cannot be used in a function that returns a value, so after a failed
    // open the test goes on with whatever identifier was stored.
    EXPECT_GT(ZrdfOpenFile(a_path, &id, true), 0);
    return id;
  }

  qv7test::ScopedTempDir m_dir;
};

TEST_F(ModelDataTest, MissingOrNonHdf5PathIsNotHdf5AndCachesNothing) {
  const std::string text = m_dir.path() + "plain.txt";
  qv7test::WriteFileBytes(text, "File Type Zrdf\n");
  // The text file contains the right words but is no HDF5 file, so the format has to be checked
  // and not just the content.
  for (const std::string& path : {m_dir.path() + "absent.dat", text}) {
    SCOPED_TRACE(path);
    // The odd starting value proves that a failed open overwrites the identifier with -1. The
    // low-level call and the wrapper must agree, and the wrapper must return the code without
    // throwing.
    hid_t id = 77;
    EXPECT_EQ(zrdf_open_file(path.c_str(), &id, true), ZRDF_ERR_NOT_HDF5);
    EXPECT_EQ(id, -1);
    id = 77;
    hid_t result = 0;
    EXPECT_NO_THROW(result = ZrdfOpenFile(path, &id, true));
    EXPECT_EQ(result, ZRDF_ERR_NOT_HDF5);
    EXPECT_EQ(id, -1);
    EXPECT_EQ(ZrdfCachedFileCount(), 0u);
  }
}

TEST_F(ModelDataTest, FileTypeMustBeExactlyZrdfWithItsTerminator) {
  struct Case {
    const char* label;
    std::function<void(hid_t)> fill;
    // A positive value stands for any success; a negative one must match the returned code
    // exactly.
    int expected;
  };
  const std::vector<Case> cases = {
      {"Zrdf", [](hid_t f) { shapedb::WriteFileType(f, "Zrdf"); }, 1},
      {"Zrdf, wider field", [](hid_t f) { shapedb::WriteFileType(f, "Zrdf", 12); }, 1},
      {"Zrdfx", [](hid_t f) { shapedb::WriteFileType(f, "Zrdfx"); }, ZRDF_ERR_NOT_ZRDF},
      {"zrdf", [](hid_t f) { shapedb::WriteFileType(f, "zrdf"); }, ZRDF_ERR_NOT_ZRDF},
      // A field without room for the terminator reads as "Zrd".
      {"Zrdf in width 4", [](hid_t f) { shapedb::WriteFileType(f, "Zrdf", 4); }, ZRDF_ERR_NOT_ZRDF},
      {"two strings",
       [](hid_t f) {
         // Both entries are correct, yet the dataset is refused because it holds two strings where
         // one is required.
         shapedb::WriteStrings(f, "File Type", {"Zrdf", "Zrdf"});
       },
       ZRDF_ERR_NOT_ZRDF},
      {"a number", [](hid_t f) { shapedb::WriteDouble(f, "File Type", 1.0); }, ZRDF_ERR_NOT_ZRDF},
      {"missing", [](hid_t f) { shapedb::WriteDouble(f, "Other", 1.0); }, ZRDF_ERR_NOT_ZRDF},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const std::string path = Write("type" + std::to_string(n++) + ".dat", c.fill, false);
    hid_t id = -1;
    const hid_t result = zrdf_open_file(path.c_str(), &id, true);
    if (c.expected > 0) {
      EXPECT_GT(result, 0);
      // The low-level open returns the identifier itself as its success value.
      EXPECT_EQ(result, id);
      EXPECT_GE(zrdf_close_file(id), 0);
    } else {
      EXPECT_EQ(result, c.expected);
    }
    // Checked inside the loop so that a refused file left open is reported under its own case
    // label.
    EXPECT_EQ(OpenObjects(), 0);
  }
}

TEST_F(ModelDataTest, OneDimensionalReadsCheckClassAndExtent) {
  const std::string path = Write("nums.dat", [](hid_t f) {
    shapedb::WriteDoubles(f, "four", {1.5, 2.5, 3.5, 4.5});
    shapedb::WriteInts(f, "ints", {1, 2, 3});
    shapedb::WriteDoublesN(f, "grid", {2, 2}, {1, 2, 3, 4});
  });
  const hid_t file = Open(path);
  double d[4] = {0, 0, 0, 0};
  int i[3] = {0, 0, 0};
  // The requested count must equal the stored one: asking for 3 of 4 values is an error, not a
  // partial read.
  EXPECT_EQ(zrdf_read_doubles(file, "four", 3, d), ZRDF_ERR_EXTENT);
  // HDF5 could convert integers to doubles on reading; this layer refuses instead.
  EXPECT_EQ(zrdf_read_doubles(file, "ints", 3, d), ZRDF_ERR_WRONG_CLASS);
  // The 2 by 2 grid holds exactly 4 values, but a matching total is not enough: the dataset must
  // have one dimension.
  EXPECT_EQ(zrdf_read_doubles(file, "grid", 4, d), ZRDF_ERR_EXTENT);
  EXPECT_EQ(zrdf_read_ints(file, "four", 4, i), ZRDF_ERR_WRONG_CLASS);
  EXPECT_LT(zrdf_read_doubles(file, "absent", 1, d), 0);

  EXPECT_GE(zrdf_read_doubles(file, "four", 4, d), 0);
  EXPECT_EQ(d[3], 4.5);
  EXPECT_GE(zrdf_read_ints(file, "ints", 3, i), 0);
  EXPECT_EQ(i[2], 3);

  // The wrappers turn the negative codes into exceptions. ZRFileError can be caught as
  // ZRexception, so callers may handle either type.
  EXPECT_THROW(ZrdfReadDoubles(file, "four", 3, d), ZRFileError);
  EXPECT_THROW(ZrdfReadDoubles(file, "ints", 3, d), ZRexception);
  ZrdfCloseFile(file);
}

TEST_F(ModelDataTest, DatasetSizeAndExistence) {
  const std::string path = Write("sizes.dat", [](hid_t f) {
    shapedb::WriteScalarDouble(f, "scalar", 2.0);
    shapedb::WriteDoublesN(f, "cube", {4, 3, 2}, std::vector<double>(24, 0.0));
    H5Object g = shapedb::CreateGroup(f, "group");
    shapedb::WriteScalarDouble(g.id(), "inner", 1.0);
    // HDF5 creates a soft link without checking its target, which gives a name that exists but
    // leads nowhere. The alias below leads to a real dataset.
    H5Lcreate_soft("/nowhere", f, "dangling", H5P_DEFAULT, H5P_DEFAULT);
    H5Lcreate_soft("/cube", f, "alias", H5P_DEFAULT, H5P_DEFAULT);
  });
  const hid_t file = Open(path);
  int count = 0;
  EXPECT_EQ(zrdf_dataset_size(file, "scalar", &count), 1);
  EXPECT_EQ(count, 1);
  EXPECT_EQ(zrdf_dataset_size(file, "cube", &count), 1);
  // The size is the first dimension and not the number of values: 4 for a 4 by 3 by 2 cube of 24.
  EXPECT_EQ(count, 4);
  EXPECT_LT(zrdf_dataset_size(file, "absent", &count), 0);

  struct Probe {
    hid_t loc;
    const char* name;
    bool exists;
  };
  // An invalid location, a group, a dangling link and a path through a missing group all answer
  // "no" and are not treated as errors. A link that resolves to a dataset answers "yes".
  for (const Probe& p : {Probe{file, "cube", true}, Probe{file, "group", false},
                         Probe{file, "absent", false}, Probe{-1, "cube", false},
                         Probe{file, "group/inner", true}, Probe{file, "absent/inner", false},
                         Probe{file, "dangling", false}, Probe{file, "alias", true}}) {
    SCOPED_TRACE(p.name);
    // Starting from the opposite answer makes the test fail if the probe leaves its output
    // untouched.
    bool exists = !p.exists;
    EXPECT_EQ(zrdf_dataset_exists(p.loc, p.name, &exists), 1);
    EXPECT_EQ(exists, p.exists);
    EXPECT_NO_THROW(ZrdfDatasetExists(p.loc, p.name, &exists));
  }
  ZrdfCloseFile(file);
}

TEST_F(ModelDataTest, StringReads) {
  const std::string path = Write("strings.dat", [](hid_t f) {
    shapedb::WriteStrings(f, "fixed", {"Concrete", "", "Steel"});
    shapedb::WriteVarStrings(f, "variable", {"Concrete", "", "Steel"});
    shapedb::WriteStrings(f, "two", {"a", "b"});
    shapedb::WriteString(f, "one", "Circular");
    shapedb::WriteString(f, "tight", "Circular", 8);  // no room for the terminator
    shapedb::WriteDouble(f, "number", 1.0);
  });
  const hid_t file = Open(path);

  int count = 0, width = 0;
  EXPECT_EQ(zrdf_string_length(file, "fixed", &count, &width), 1);
  EXPECT_EQ(count, 3);
  // The width includes the terminator: "Concrete" has 8 characters, so the field takes 9.
  EXPECT_EQ(width, 9);
  EXPECT_EQ(zrdf_string_length(file, "number", &count, &width), ZRDF_ERR_WRONG_CLASS);

  std::vector<char> buffer(3 * 9, 'x');
  // Both the count and the width must match the file, so a buffer planned for 8-character fields
  // is refused.
  EXPECT_EQ(zrdf_read_string_array(file, "fixed", 3, 8, buffer.data()), ZRDF_ERR_EXTENT);
  EXPECT_EQ(zrdf_read_string_array(file, "fixed", 2, 9, buffer.data()), ZRDF_ERR_EXTENT);
  EXPECT_GE(zrdf_read_string_array(file, "fixed", 3, 9, buffer.data()), 0);
  // Strings lie at fixed steps of the width, so the third one starts at 2 * 9 = 18.
  EXPECT_STREQ(buffer.data() + 18, "Steel");

  std::string text = "old";
  EXPECT_THROW(ZrdfReadString(file, "two", &text), ZRFileError);
  EXPECT_GE(ZrdfReadString(file, "one", &text), 0);
  EXPECT_EQ(text, "Circular");
  EXPECT_GE(ZrdfReadString(file, "tight", &text), 0);
  // With 8 bytes for 8 characters, the last one gives way to the terminator and is lost.
  EXPECT_EQ(text, "Circula");
  EXPECT_THROW(ZrdfReadString(file, "number", &text), ZRFileError);

  // Stale entries of differing number show that the reader replaces the vector's content and does
  // not append. One call serves both storage forms.
  std::vector<std::string> fixed = {"stale"}, variable = {"stale", "entries"};
  EXPECT_GE(ZrdfReadStrings(file, "fixed", &fixed), 0);
  EXPECT_GE(ZrdfReadStrings(file, "variable", &variable), 0);
  const std::vector<std::string> expected = {"Concrete", "", "Steel"};
  EXPECT_EQ(fixed, expected);
  EXPECT_EQ(variable, expected);
  std::vector<std::string> none = {"stale"};
  // A missing dataset gives a negative result without an exception, and the target is emptied. The
  // IfPresent readers differ here: they leave their target alone.
  EXPECT_LT(ZrdfReadStrings(file, "absent", &none), 0);
  EXPECT_TRUE(none.empty());
  // The variable-length reader does not accept fixed-width strings.
  EXPECT_EQ(ZrdfReadVarStrings(file, "fixed", &none), -1);
  ZrdfCloseFile(file);
}

// A dataset that may be missing: absent exactly where the probe says no (nothing read, the
// target kept), read like the named reader otherwise, its errors included.
TEST_F(ModelDataTest, ReadsIfPresentFollowTheProbe) {
  const std::string path = Write("optional.dat", [](hid_t f) {
    shapedb::WriteDouble(f, "number", 2.5);
    shapedb::WriteDoubles(f, "numbers", {1.0, 2.0, 3.0});
    shapedb::WriteString(f, "one", "Circular");
    shapedb::WriteStrings(f, "fixed", {"Concrete", "Steel"});
    shapedb::WriteVarStrings(f, "variable", {"Concrete", "Steel"});
    H5Object g = shapedb::CreateGroup(f, "group");
    shapedb::WriteDouble(g.id(), "inner", 1.5);
    H5Lcreate_soft("/nowhere", f, "dangling", H5P_DEFAULT, H5P_DEFAULT);
    H5Lcreate_soft("/numbers", f, "alias", H5P_DEFAULT, H5P_DEFAULT);
  });
  const hid_t file = Open(path);
  // The group does exist, but it is not a dataset, so it counts as absent like the other three.
  for (const char* absent : {"absent", "group", "dangling", "absent/inner"}) {
    SCOPED_TRACE(absent);
    double d = -1.0;
    std::vector<double> values = {-1.0};
    std::string text = "kept";
    std::vector<std::string> texts = {"kept"};
    EXPECT_FALSE(ZrdfReadDoubleIfPresent(file, absent, &d));
    EXPECT_FALSE(ZrdfReadAllDoublesIfPresent(file, absent, &values));
    EXPECT_FALSE(ZrdfReadStringIfPresent(file, absent, &text));
    EXPECT_FALSE(ZrdfReadStringsIfPresent(file, absent, &texts));
    EXPECT_EQ(d, -1.0);
    EXPECT_EQ(values, std::vector<double>{-1.0});
    EXPECT_EQ(text, "kept");
    EXPECT_EQ(texts, std::vector<std::string>{"kept"});
  }
  double d = 0.0;
  EXPECT_TRUE(ZrdfReadDoubleIfPresent(file, "number", &d));
  EXPECT_EQ(d, 2.5);
  EXPECT_TRUE(ZrdfReadDoubleIfPresent(file, "group/inner", &d));
  EXPECT_EQ(d, 1.5);
  std::vector<double> values;
  EXPECT_TRUE(ZrdfReadAllDoublesIfPresent(file, "alias", &values));
  EXPECT_EQ(values, (std::vector<double>{1.0, 2.0, 3.0}));
  std::string text;
  EXPECT_TRUE(ZrdfReadStringIfPresent(file, "one", &text));
  EXPECT_EQ(text, "Circular");
  const std::vector<std::string> expected = {"Concrete", "Steel"};
  for (const char* name : {"fixed", "variable"}) {
    std::vector<std::string> texts = {"stale"};
    EXPECT_TRUE(ZrdfReadStringsIfPresent(file, name, &texts));
    EXPECT_EQ(texts, expected) << name;
  }
  // Present but of the wrong kind: the named readers' errors.
  d = -1.0;
  // Three values where one is wanted is an error, not an absence, and the target keeps its value.
  EXPECT_THROW(ZrdfReadDoubleIfPresent(file, "numbers", &d), ZRFileError);
  EXPECT_EQ(d, -1.0);
  EXPECT_THROW(ZrdfReadAllDoublesIfPresent(file, "one", &values), ZRFileError);
  EXPECT_THROW(ZrdfReadStringIfPresent(file, "fixed", &text), ZRFileError);
  EXPECT_THROW(ZrdfReadStringIfPresent(file, "number", &text), ZRFileError);
  ZrdfCloseFile(file);
}

TEST_F(ModelDataTest, HyperslabReads) {
  // Value (i, j, k) = 100 i + 10 j + k in a (2, 3, 4) cube.
  std::vector<double> cube;
  for (int i = 0; i < 2; ++i)
    for (int j = 0; j < 3; ++j)
      for (int k = 0; k < 4; ++k) cube.push_back(100 * i + 10 * j + k);
  const std::string path = Write("cube.dat", [&](hid_t f) {
    shapedb::WriteDoublesN(f, "cube", {2, 3, 4}, cube);
    shapedb::WriteDoublesN(f, "flat", {2, 2}, {1, 2, 3, 4});
  });
  const hid_t file = Open(path);

  // Starting at (1, 1, 2) and taking 1 by 2 by 2 values selects j = 1..2 and k = 2..3, so the
  // block is 112, 113, 122, 123, with the last index running fastest.
  const std::uint64_t start[3] = {1, 1, 2};
  const std::uint64_t count[3] = {1, 2, 2};
  double block[4] = {0, 0, 0, 0};
  EXPECT_GE(zrdf_read_hyperslab(file, "cube", start, count, block), 0);
  EXPECT_EQ(block[0], 112);
  EXPECT_EQ(block[1], 113);
  EXPECT_EQ(block[2], 122);
  EXPECT_EQ(block[3], 123);

  // The last dimension has 4 values, and 4 of them from index 2 would reach index 5, so the read
  // is refused.
  const std::uint64_t past[3] = {1, 2, 4};
  EXPECT_EQ(zrdf_read_hyperslab(file, "cube", start, past, block), ZRDF_ERR_NOT_ONE);
  const std::uint64_t flatCount[3] = {1, 1, 1};
  const std::uint64_t zero[3] = {0, 0, 0};
  EXPECT_EQ(zrdf_read_hyperslab(file, "flat", zero, flatCount, block), ZRDF_ERR_EXTENT);
  EXPECT_EQ(zrdf_read_hyperslab(file, "absent", zero, flatCount, block), ZRDF_ERR_EXTENT);

  ZRDF::EContinuousArray3D<double> array;
  // The wrapper has three outcomes: 0 for a missing dataset, an exception for one without three
  // dimensions, and 1 after a read that also sizes the array.
  EXPECT_EQ(ZrdfReadHyperslab(file, "absent", &array), 0);
  EXPECT_THROW(ZrdfReadHyperslab(file, "flat", &array), ZRFileError);
  EXPECT_EQ(ZrdfReadHyperslab(file, "cube", &array), 1);
  EXPECT_EQ(array.Extent(0), 2);
  EXPECT_EQ(array.Extent(2), 4);
  EXPECT_EQ(array.At(1, 2, 3), 123);
  // Position (1 * 3 + 0) * 4 + 1 = 13 is element (1, 0, 1), whose value is 100 + 0 + 1.
  EXPECT_EQ(array.Data()[(1 * 3 + 0) * 4 + 1], 101);
  ZrdfCloseFile(file);
}

TEST_F(ModelDataTest, ErrorTextKeeps256LinesAndTheNextOpenEmptiesIt) {
  const std::string path = Write("ok.dat", [](hid_t) {});
  hid_t id = -1;
  ASSERT_GT(zrdf_open_file(path.c_str(), &id, true), 0);
  double d = 0.0;
  EXPECT_LT(zrdf_read_doubles(id, "absent", 1, &d), 0);
  ASSERT_GT(g_zrdfErrorLineCount, 0) << "the handler records a failing call";
  // Searching backwards from position 0 can match only at the start, so this is a prefix test. One
  // HDF5 error fills more than one line.
  EXPECT_EQ(g_zrdfErrorText[0].rfind("  #000: ", 0), 0u) << g_zrdfErrorText[0];
  EXPECT_EQ(g_zrdfErrorText[1].rfind("    major(", 0), 0u) << g_zrdfErrorText[1];

  // 400 lines of 300 characters exceed both limits: lines beyond the maximum count are not stored,
  // and a stored line is cut to 255 characters.
  for (int i = 0; i < 400; ++i) zrdf_error_text_add(std::string(300, 'e').c_str());
  EXPECT_EQ(g_zrdfErrorLineCount, kZrdfErrorLines);
  EXPECT_EQ(g_zrdfErrorText.size(), static_cast<std::size_t>(kZrdfErrorLines));
  EXPECT_EQ(g_zrdfErrorText.back().size(), 255u);
  zrdf_close_file(id);

  ASSERT_GT(zrdf_open_file(path.c_str(), &id, true), 0);
  // The text is shared global state, so an error has to be read before another file is opened.
  EXPECT_EQ(g_zrdfErrorLineCount, 0);
  EXPECT_TRUE(g_zrdfErrorText.empty());
  zrdf_close_file(id);
}

TEST_F(ModelDataTest, OpenFileCacheSharesOneIdentifier) {
  const std::string path = Write("cached.dat", [](hid_t f) { shapedb::WriteDouble(f, "n", 0.5); });
  hid_t first = -1, second = -1;
  ASSERT_GT(ZrdfOpenFile(path, &first, true), 0);
  // A second open of the same path reports 1 and hands out the first identifier, even though the
  // last argument differs.
  EXPECT_EQ(ZrdfOpenFile(path, &second, false), 1);
  EXPECT_EQ(first, second);

  // This close gives up one of two uses and the file stays cached; the second close really
  // releases it.
  EXPECT_EQ(ZrdfCloseFile(first), 1);
  EXPECT_EQ(ZrdfCachedFileCount(), 1u);
  EXPECT_EQ(ZrdfReadDouble(first, "n"), 0.5) << "still open after one of two closes";

  EXPECT_GE(ZrdfCloseFile(second), 0);
  EXPECT_EQ(ZrdfCachedFileCount(), 0u);
  hid_t found = -1;
  EXPECT_FALSE(ZrdfFindCachedFile(path, &found));
  EXPECT_EQ(OpenObjects(), 0);

  herr_t result = 0;
  // Closing an identifier the cache does not know returns 1 too, so that result alone does not
  // prove that a file was open.
  EXPECT_NO_THROW(result = ZrdfCloseFile(123456));
  EXPECT_EQ(result, 1);
}

TEST(ContinuousArrayTest, SetSizeAndSlices) {
  ZRDF::EContinuousArray3D<double> array;
  array.SetSize(2, 0, 3, 1.0);
  // One zero extent leaves no elements, and the data pointer is then null.
  EXPECT_EQ(array.Data(), nullptr);

  array.SetSize(2, 2, 3, 7.0);
  ASSERT_NE(array.Data(), nullptr);
  EXPECT_EQ(array.At(1, 1, 2), 7.0);
  // Filling by position makes each value its own index, so the slices below can be traced: slice 1
  // starts at 1 * 2 * 3 = 6.
  for (int i = 0; i < 12; ++i) array.Data()[i] = i;
  // Slice k: extent1 rows of extent2 columns from value k * extent1 * extent2.
  ZRDF::EContinuousArray2D<double>& first = array.Slice(0);
  EXPECT_EQ(first.Row(1)[0], 3.0);
  ZRDF::EContinuousArray2D<double>& second = array.Slice(1);
  // Slice returns a reference to one shared view, which the next call points elsewhere. Finish
  // with one slice, or copy its values, before asking for another.
  EXPECT_EQ(&first, &second);
  EXPECT_EQ(first.Row(0)[0], 6.0) << "a later slice changes the earlier view";
  EXPECT_EQ(second.Rows(), 2);
  EXPECT_EQ(second.Columns(), 3);
}

TEST(ModelDataExceptionTest, TextsAndSeverityPassThrough) {
  EXPECT_STREQ(ZRexception().what(), "");
  EXPECT_STREQ(ZRFileError().what(), "Error reading HDF5 file.");
  try {
    throw ZRFileError();
  } catch (const ZRexception& e) {
    // Caught through the base type, the exception must still give the derived text, which callers
    // that handle just ZRexception depend on.
    EXPECT_STREQ(e.what(), "Error reading HDF5 file.");
  }
  qv7test::ScriptedMessages messages;
  messages.Expect("no icon").Expect("warned");
  // The severity reaches the message handler unchanged, whatever its value, and the buttons
  // default to Ok.
  ShowMessageBySeverity(5, "no icon");
  ShowMessageBySeverity(2, "warned");
  ASSERT_EQ(messages.calls().size(), 2u);
  EXPECT_EQ(messages.calls()[0].severity, 5);
  EXPECT_EQ(messages.calls()[1].severity, 2);
  EXPECT_EQ(messages.calls()[1].buttons, MessageButtons::Ok);
}

}  // namespace

}  // namespace model_data_test_file
