// The tailwater file: points, the four Manning's n methods and the refused counts.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "channel/channel_section.h"
#include "project/tailwater_file.h"
#include "test_support.h"

namespace tailwater_file_test_file {

namespace {

// Header, slope, method, A, B, n, then n elevations and n stations (1, 2, ... and 10, 20, ...).
std::string TailwaterText(int method, int a, int b, int n,
                          const std::vector<std::string>& manningsLines) {
  std::string t = "h1\r\nh2\r\nh3\r\nh4\r\nh5\r\n0.004\r\n";
  t += std::to_string(method) + "\r\n" + std::to_string(a) + "\r\n" + std::to_string(b) + "\r\n" +
       std::to_string(n) + "\r\n";
  // A negative n runs neither loop, so the text for -3 goes straight from the count to the
  // Manning's lines.
  for (int i = 1; i <= n; ++i) t += std::to_string(100 + i) + "\r\n";
  // The text after the comma checks that only the leading number of a station line is used.
  for (int i = 1; i <= n; ++i) t += std::to_string(10 * i) + ", ignored\r\n";
  for (const std::string& line : manningsLines) t += line + "\r\n";
  return t;
}

class TailwaterFileTest : public testing::Test {
 protected:
  // The channel goes in as the caller prepared it, so a test can preset values and see which of
  // them survive the read.
  bool Read(const std::string& text, TailwaterChannelData& channel) {
    const std::string path = m_dir.path() + "x.TW";
    qv7test::WriteFileBytes(path, text);
    return ReadTailwaterFile(path, channel);
  }
  // GoogleTest builds a new fixture object for each test, so tests share no directory.
  qv7test::ScopedTempDir m_dir;
};

TEST_F(TailwaterFileTest, ManningsNByMethod) {
  struct Case {
    const char* what;
    int method, a, b, n;
    std::vector<std::string> lines;
    std::vector<double> expected;
  };
  // No input line holds 0.5, so a point that still has it was not written.
  const double u = 0.5;  // the value before reading
  // The point numbered A or B already takes the next value. In the first case, A = 3 and B = 6
  // give points 1-2 0.05, points 3-5 0.035 and points 6-8 0.045.
  const Case cases[] = {
      {"method 2",
       2,
       3,
       6,
       8,
       {"0.05", "0.035", "0.045"},
       {0.05, 0.05, 0.035, 0.035, 0.035, 0.045, 0.045, 0.045}},
      {"method 1", 1, 3, 0, 4, {"0.05", "0.03"}, {0.05, 0.05, 0.03, 0.03}},
      {"method 1, A = 1", 1, 1, 0, 3, {"0.05", "0.03"}, {0.03, 0.03, 0.03}},
      {"method 3 skips a line", 3, 0, 2, 3, {"9.9", "0.04", "0.02"}, {0.04, 0.02, 0.02}},
      {"method 4 skips a line", 4, 0, 0, 3, {"9.9", "0.025"}, {0.025, 0.025, 0.025}},
      {"method 5 keeps n", 5, 0, 0, 2, {"0.01"}, {u, u}},
      // Point numbers beyond the section address no point.
      {"A and B beyond n", 2, 9, 12, 3, {"0.05", "0.035", "0.045"}, {0.05, 0.05, 0.05}},
      {"negative A", 1, -4, 0, 2, {"0.05", "0.03"}, {0.03, 0.03}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TailwaterChannelData channel;
    // Ten entries are more than any case has points, so the size check below also proves that the
    // list is cut to n.
    channel.m_crossSection.m_manningsN.assign(10, u);
    ASSERT_TRUE(Read(TailwaterText(c.method, c.a, c.b, c.n, c.lines), channel));
    const ChannelCrossSection& s = channel.m_crossSection;
    EXPECT_EQ(s.m_numPoints, c.n);
    // A wrong size must stop the test here, because the loop below indexes up to n - 1.
    ASSERT_EQ(s.m_manningsN.size(), static_cast<std::size_t>(c.n));
    ASSERT_EQ(s.m_stations.size(), static_cast<std::size_t>(c.n));
    for (int i = 0; i < c.n; ++i) {
      EXPECT_DOUBLE_EQ(s.m_manningsN[i], c.expected[i]) << i;
      EXPECT_DOUBLE_EQ(s.m_elevations[i], 101.0 + i);
      EXPECT_DOUBLE_EQ(s.m_stations[i], 10.0 * (i + 1));
    }
    EXPECT_DOUBLE_EQ(channel.m_channelSlope, 0.004);
    EXPECT_DOUBLE_EQ(s.m_channelSlope, 0.004);
  }
}

TEST_F(TailwaterFileTest, RefusedCountsAndMissingFilesChangeNothing) {
  TailwaterChannelData before;
  before.m_channelSlope = 0.123;
  before.m_channelType = 4;
  for (int n : {-3, 5001}) {
    SCOPED_TRACE(n);
    // A new copy for each count keeps a change made by one read from carrying over into the next.
    TailwaterChannelData channel = before;
    EXPECT_FALSE(Read(TailwaterText(4, 0, 0, n, {"x", "0.03"}), channel));
    EXPECT_DOUBLE_EQ(channel.m_channelSlope, 0.123);
    EXPECT_EQ(channel.m_crossSection.m_numPoints, before.m_crossSection.m_numPoints);
    EXPECT_EQ(channel.m_crossSection.m_stations.size(), before.m_crossSection.m_stations.size());
  }
  // The path is never written, so this read fails on the file itself and not on its contents.
  TailwaterChannelData channel = before;
  EXPECT_FALSE(ReadTailwaterFile(m_dir.path() + "missing.TW", channel));
  EXPECT_DOUBLE_EQ(channel.m_channelSlope, 0.123);
}

TEST_F(TailwaterFileTest, ACutFileKeepsWhatItCouldNotRead) {
  TailwaterChannelData channel;
  channel.m_channelType = 4;
  // With A = 2, point 1 takes 0.05 while points 2 and 3 depend on the missing line. The read still
  // succeeds, and point 3 stays at 0.
  std::string text = TailwaterText(1, 2, 0, 3, {"0.05"});  // the second value is missing
  ASSERT_TRUE(Read(text, channel));
  EXPECT_DOUBLE_EQ(channel.m_crossSection.m_manningsN[0], 0.05);
  EXPECT_DOUBLE_EQ(channel.m_crossSection.m_manningsN[2], 0.0);
  EXPECT_EQ(channel.m_channelType, 4);
}

}  // namespace

}  // namespace tailwater_file_test_file
