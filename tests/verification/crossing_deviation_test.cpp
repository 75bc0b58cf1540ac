// The exact comparison of failed results with the reviewed deviation list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "test_support.h"
#include "verification/crossing/deviation_check.h"

namespace crossing_deviation_test_file {

namespace cc = crossingCases;
using qv7test::ScopedTempDir;
using qv7test::WriteFileBytes;

namespace {

// One failed row, one passed row and the per-case "compared" row. The last shows 1 against 2 with
// tolerance 0 and is still marked passed, so the comparison has to go by the passed column and not
// work the result out again.
const char* const kResults =
    "list\tentry\tcase\tquantity\tflow\texpected\tcomputed\ttolerance\tpassed\n"
    "L\t1\tA\theadwater elevation\t0\t10\t10.5\t0.01\t0\n"
    "L\t1\tA\tculvert flow\t0\t5\t5\t0.01\t1\n"
    "L\t1\tA\tcompared\t-1\t1\t2\t0\t1\n";

const char* const kHeader = "list\tentry\tcase\tquantity\tflow\texpected\tours\tclass\treason\n";

struct DeviationCase {
  const char* name;
  // Left empty, this gives a list that is a header without rows, which the reader must accept.
  const char* list;  // lines after the header
  size_t problems;
};

class DeviationList : public ::testing::TestWithParam<DeviationCase> {};

TEST_P(DeviationList, MatchesExactly) {
  ScopedTempDir dir;
  WriteFileBytes(dir.path() + "r.tsv", kResults);
  // The "# reviewed" line stands before the header, so the reader has to skip comment lines to
  // find the columns.
  WriteFileBytes(dir.path() + "d.tsv", std::string("# reviewed\n") + kHeader + GetParam().list);
  std::vector<cc::ResultRow> rows;
  std::vector<cc::Deviation> deviations;
  std::string error;
  ASSERT_TRUE(cc::ReadResultRows(dir.path() + "r.tsv", rows, error)) << error;
  ASSERT_TRUE(cc::ReadDeviations(dir.path() + "d.tsv", deviations, error)) << error;
  const auto problems = cc::CompareWithDeviations(rows, deviations);
  EXPECT_EQ(problems.size(), GetParam().problems) << (problems.empty() ? "" : problems.front());
}

// The stored result is 10.5. Listing 10.502 is off by 0.002 and is a problem, while 10.5009 is off
// by 0.0009 and still matches. Cases with an extra line also list the real failure, so their one
// problem comes from the extra line. An unknown class and an empty reason count separately, hence
// 2.
INSTANTIATE_TEST_SUITE_P(
    Fixtures, DeviationList,
    ::testing::Values(
        DeviationCase{"Exact", "L\t1\tA\theadwater elevation\t0\t10\t10.5\tC\tcoefficients\n", 0},
        DeviationCase{"UnlistedFailure", "", 1},
        DeviationCase{"ListedEntryNowPasses",
                      "L\t1\tA\theadwater elevation\t0\t10\t10.5\tC\tcoefficients\n"
                      "L\t1\tA\tculvert flow\t0\t5\t5\tC\tsplit\n",
                      1},
        DeviationCase{"OursMoved", "L\t1\tA\theadwater elevation\t0\t10\t10.502\tC\tcoefficients\n",
                      1},
        DeviationCase{"OursWithinAThousandth",
                      "L\t1\tA\theadwater elevation\t0\t10\t10.5009\tC\tcoefficients\n", 0},
        DeviationCase{"NoClass", "L\t1\tA\theadwater elevation\t0\t10\t10.5\t\tcoefficients\n", 1},
        DeviationCase{"UnknownClassAndNoReason", "L\t1\tA\theadwater elevation\t0\t10\t10.5\tX\t\n",
                      2},
        DeviationCase{"ListedButNeverCompared",
                      "L\t1\tA\theadwater elevation\t0\t10\t10.5\tC\tcoefficients\n"
                      "L\t9\tZ\theadwater elevation\t0\t1\t2\tG\tsizes\n",
                      1}),
    [](const ::testing::TestParamInfo<DeviationCase>& i) { return std::string(i.param.name); });

// With nothing run and nothing listed the two sides agree trivially, so the empty run itself must
// be reported or it would look like a success.
TEST(DeviationList, ARunWithoutCasesFails) {
  const auto problems = cc::CompareWithDeviations({}, {});
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems[0].find("no stored crossing case ran"), std::string::npos);
}

}  // namespace

}  // namespace crossing_deviation_test_file
