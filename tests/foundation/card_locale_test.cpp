// Card files must not change by one byte under a German numeric locale.
#include "foundation/text/card_format.h"
#include "foundation/text/text_helpers.h"
#include "foundation/numbers/xy_series.h"

#include "support/test_support.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <locale>
#include <string>

namespace card_locale_test_file {

namespace {

// Switches the C locale and the global C++ locale to German, then checks that card writers, card
// readers and text helpers still use a decimal point. SetUp changes the C locale first and the C++
// one second, and TearDown puts both back. Where the locale is not installed the tests are
// skipped, or fail under CI.
class GermanLocale : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8")) {
      if (qv7test::RunningUnderCI()) FAIL() << "the de_DE.UTF-8 locale is missing under CI";
      GTEST_SKIP() << "de_DE.UTF-8 is not installed";
    }
    // Set before the C++ step, so that TearDown also resets the C locale when std::locale throws;
    // gtest runs TearDown even after a skip or failure in SetUp.
    m_active = true;
    try {
      m_oldGlobal = std::locale::global(std::locale("de_DE.UTF-8"));
    } catch (const std::exception&) {
      if (qv7test::RunningUnderCI()) FAIL() << "no C++ locale de_DE.UTF-8 under CI";
      GTEST_SKIP() << "no C++ locale de_DE.UTF-8";
    }
  }
  void TearDown() override {
    if (!m_active) return;
    std::locale::global(m_oldGlobal);
    std::setlocale(LC_ALL, "C");
  }

  std::locale m_oldGlobal = std::locale::classic();
  bool m_active = false;
};

TEST_F(GermanLocale, WritersKeepTheDecimalPoint) {
  char buf[32];
  // Plain snprintf must give a comma here, or the checks below would pass without testing
  // anything.
  std::snprintf(buf, sizeof buf, "%f", 1.5);
  ASSERT_STREQ(buf, "1,500000") << "the German locale is not in effect";

  qv7test::ScopedTempDir dir;
  const std::string path = dir.path() + "german.card";
  {
    CardFilePtr f(OpenCardFileForWrite(path));
    ASSERT_TRUE(f);
    WriteDoubleCard("WIDTH", 1.5, f.get());
    CardPrintf(f.get(), "%-8lf\n", 2.25);
    XYSeries::EXYSeries s;
    s.m_xValues = {0.5};
    s.m_yValues = {1234.5};
    ASSERT_TRUE(s.WriteToFile(f.get()));
  }
  const std::string bytes = qv7test::ReadFileBytes(path);
  // The keyword is padded to 20 characters, then come 9 for the blank and the number and 2 for the
  // line end: 31 bytes.
  EXPECT_EQ(bytes.substr(0, 31), "WIDTH" + std::string(15, ' ') + " 1.500000\r\n");
  EXPECT_NE(bytes.find("\r\n2.250000\r\n"), std::string::npos);
  EXPECT_NE(bytes.find("XSERIES              1\r\n0.500000\r\n"), std::string::npos);
  EXPECT_NE(bytes.find("YSERIES              1\r\n1234.500000\r\n"), std::string::npos);
  EXPECT_EQ(bytes.find(','), std::string::npos);
  EXPECT_EQ(CardFormat("%.2f", 0.5), "0.50");
}

TEST_F(GermanLocale, ReadersTakeTheDecimalPoint) {
  // A strtod that followed the locale would stop at the point and return 1.
  EXPECT_DOUBLE_EQ(CardAtof("1.5"), 1.5);
  double d = 0;
  EXPECT_TRUE(StringToDouble("1.5", d));
  EXPECT_DOUBLE_EQ(d, 1.5);
  std::string line = "1.5, 2";
  EXPECT_TRUE(ReadDoubleField(line, d));
  EXPECT_DOUBLE_EQ(d, 1.5);

  qv7test::ScopedTempDir dir;
  const std::string path = dir.path() + "german.xys";
  qv7test::WriteFileBytes(path, "XSERIES              2\r\n1.5\r\n-0.25\r\nENDXYSERIES\r\n");
  CardFilePtr f(OpenCardFileForRead(path));
  XYSeries::EXYSeries s;
  ASSERT_TRUE(s.ReadFromFile(f.get()));
  ASSERT_EQ(s.GetXSize(), 2);
  EXPECT_DOUBLE_EQ(s.m_xValues[0], 1.5);
  EXPECT_DOUBLE_EQ(s.m_xValues[1], -0.25);
}

TEST_F(GermanLocale, TextHelpersIgnoreTheLocale) {
  EXPECT_EQ(DoubleToString(1.5), "1.5");
  EXPECT_EQ(DoubleToString(1234567), "1.23457e+06");
  EXPECT_EQ(DoubleToStringFixed(2, 3), "2.000");
  // German digit grouping would give 1.234.567 here.
  EXPECT_EQ(IntToString(1234567), "1234567");
  EXPECT_TRUE(IEquals("Ft", "FT"));
}

}  // namespace

}  // namespace card_locale_test_file
