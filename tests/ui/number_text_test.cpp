// NumberToText against the worked cases of its rule, also under a German numeric locale.
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>

#include "test_support.h"
#include "ui/number_text.h"

namespace number_text_test_file {

namespace {

struct Case {
  double value;
  int precision;
  int width;
  unsigned flags;
  const char* text;
};

// Each text follows from the rule by hand (digits kept within the width and the significant
// digit cap, trailing zeros trimmed only for a chosen precision).
const Case kCases[] = {
    {0.0, -1, 15, 0, "0.0"},
    {2.0, -1, 15, 0, "2.0"},
    {12.5, -1, 15, 0, "12.5"},
    {-0.5, -1, 15, 0, "-0.5"},
    {1.0 / 3.0, -1, 15, 0, "0.3333333333333"},  // 13 decimals
    {123.456, -1, 15, 0, "123.456"},
    {123456.789, -1, 15, 0, "123456.789"},
    {0.000001, -1, 15, 0, "1.0e-06"},
    {-0.000001, -1, 15, 0, "-1.0e-06"},
    {1e13, -1, 15, 0, "1.0e+13"},
    {12.5, 3, 15, 0, "12.500"},  // a fixed precision is never trimmed
    {12.5, 2, 15, 4, "12.5"},    // three chosen decimals capped at two, then trimmed
    {3.14159, 2, 15, 4, "3.14"},
    {12.5, 0, 15, 0, "12"},      // no full stop; the C runtime rounds the half to even
    {12.5, 900, 15, 0, "12.5"},  // 800 and more is automatic
    {std::numeric_limits<double>::infinity(), -1, 15, 0, "inf"},
    {-std::numeric_limits<double>::infinity(), -1, 15, 0, "-inf"},
    {std::numeric_limits<double>::quiet_NaN(), -1, 15, 0, "nan"},
    {static_cast<double>(3.14159265f), -1, 8, 1, "3.141593"},
    {static_cast<double>(100000.0f), -1, 8, 1, "1.0e+05"},  // 10^5 no longer fits width 8
};

void ExpectAllCases() {
  for (const Case& c : kCases) {
    EXPECT_EQ(NumberToText(c.value, c.precision, c.width, c.flags), c.text)
        << c.value << " precision " << c.precision << " width " << c.width << " flags " << c.flags;
    std::string text = "old";
    SetNumberText(text, c.value, c.precision, c.width, c.flags);
    EXPECT_EQ(text, c.text);
  }
}

TEST(NumberTextTest, WorkedCases) { ExpectAllCases(); }

TEST(NumberTextTest, GermanLocaleChangesNothing) {
  if (!std::setlocale(LC_ALL, "de_DE.UTF-8")) {
    if (qv7test::RunningUnderCI()) FAIL() << "the de_DE.UTF-8 locale is missing under CI";
    GTEST_SKIP() << "de_DE.UTF-8 is not installed";
  }
  ExpectAllCases();
  std::setlocale(LC_ALL, "C");
}

}  // namespace

}  // namespace number_text_test_file
