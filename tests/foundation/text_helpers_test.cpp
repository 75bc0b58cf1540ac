/*
 * Checks the text helpers: reading and writing GUIDs, formatting numbers, comparing without regard
 * to case, replacing and trimming. Most tests walk a table of inputs and expected results, and the
 * GUID reader runs as a parameterized test with one case per spelling. The GUID cases share the
 * sample bytes, from which variants with another version digit are derived. ReplaceAll and the
 * trim functions edit their argument in place, so their loops work on a copy of each case.
 */
#include "foundation/text/text_helpers.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace text_helpers_test_file {

namespace {

using Bytes = std::array<unsigned char, 16>;

// The bytes stand in the order in which the digits are written, so the text starting "123e" gives
// 0x12, 0x3e. The high half of byte 6, 0x42, is the version digit 4.
const Bytes kSample = {0x12, 0x3e, 0x45, 0x67, 0xe8, 0x9b, 0x42, 0xd3,
                       0xa4, 0x56, 0x42, 0x66, 0x14, 0x17, 0x4a, 0xbc};

// bytes and valid are checked separately because they can disagree: a well-formed text with a
// version outside the range keeps its bytes and still has valid false.
struct GuidCase {
  const char* text;
  Bytes bytes;
  bool valid;
};

class GuidParse : public ::testing::TestWithParam<GuidCase> {};

TEST_P(GuidParse, ReadsBytesAndValidFlag) {
  const GuidCase& c = GetParam();
  GuidValue g;
  g.bytes.fill(0xAA);  // proves a failed parse clears them
  // Starting from true means that a false result must have been written by the parse.
  g.valid = true;
  StringToGuid(g, c.text);
  EXPECT_EQ(g.bytes, c.bytes) << c.text;
  EXPECT_EQ(g.valid, c.valid) << c.text;
}

const Bytes kZero{};
Bytes WithVersion(unsigned char nibble) {
  Bytes b = kSample;
  // Replaces the high four bits of byte 6 and keeps the low four: 0x42 with nibble 0x6 becomes
  // 0x62, which matches the "62d3" group in the text.
  b[6] = static_cast<unsigned char>((nibble << 4) | (b[6] & 0x0F));
  return b;
}

// Hyphens must be present in all four places or in none, and a brace needs its partner. The
// all-zero text counts as valid although its version digit is 0, an exception to the 1 to 5 range.
INSTANTIATE_TEST_SUITE_P(
    Forms, GuidParse,
    ::testing::Values(
        // Every accepted spelling of the same digits reads the same bytes.
        GuidCase{"123e4567-e89b-42d3-a456-426614174abc", kSample, true},
        GuidCase{"123E4567-E89B-42D3-A456-426614174ABC", kSample, true},
        GuidCase{"{123e4567-e89b-42d3-a456-426614174abc}", kSample, true},
        GuidCase{"{123E4567E89B42D3A456426614174ABC}", kSample, true},
        GuidCase{"123e4567e89b42d3a456426614174abc", kSample, true},
        // Version nibble outside 1..5: bytes kept, flag false.
        GuidCase{"123e4567-e89b-02d3-a456-426614174abc", WithVersion(0x0), false},
        GuidCase{"123e4567-e89b-62d3-a456-426614174abc", WithVersion(0x6), false},
        GuidCase{"123e4567-e89b-f2d3-a456-426614174abc", WithVersion(0xf), false},
        GuidCase{"123e4567-e89b-12d3-a456-426614174abc", WithVersion(0x1), true},
        GuidCase{"00000000-0000-0000-0000-000000000000", kZero, true},
        // Parse errors: zero bytes, flag false.
        GuidCase{"123e4567-e89b-42d3-a456-426614174abc ", kZero, false},
        GuidCase{"{123e4567-e89b-42d3-a456-426614174abc", kZero, false},
        GuidCase{"(123e4567-e89b-42d3-a456-426614174abc)", kZero, false},
        GuidCase{"123e4567-e89b-42d3-a456-426614174ab", kZero, false},
        GuidCase{"123e4567e89b-42d3-a456-426614174abc", kZero, false},
        GuidCase{"123e4567-e89b42d3a456426614174abc", kZero, false},
        GuidCase{"123e4567-e89b-42d3-a456426614174abc", kZero, false}, GuidCase{"", kZero, false},
        GuidCase{"123e4567-e89b-42d3-a456-42661417zabc", kZero, false}));

TEST(GuidText, WritesLowerCaseGroupedWithoutBraces) {
  GuidValue g;
  StringToGuid(g, "{123E4567-E89B-42D3-A456-426614174ABC}");
  EXPECT_EQ(GuidToString(g), "123e4567-e89b-42d3-a456-426614174abc");
  // A value-initialized GuidValue has zero bytes, so it can be written without a parse before it.
  EXPECT_EQ(GuidToString(GuidValue{}), "00000000-0000-0000-0000-000000000000");
}

TEST(GuidText, EqualityComparesTheBytes) {
  GuidValue a, b;
  StringToGuid(a, "123e4567-e89b-42d3-a456-426614174abc");
  StringToGuid(b, "123E4567E89B42D3A456426614174ABC");
  EXPECT_TRUE(a == b);
  // Flips the lowest bit of the last byte, the smallest difference that the comparison must still
  // notice.
  b.bytes[15] ^= 1;
  EXPECT_TRUE(a != b);
}

TEST(NumberText, ClassicStreamForms) {
  struct Case {
    std::string got, want;
  };
  // DoubleToString keeps six significant digits and drops trailing zeros, so 1234567 turns into
  // 1.23457e+06. DoubleToStringFixed takes the number of decimals as its second argument and
  // rounds, so -1.26 with one decimal is -1.3.
  const std::vector<Case> cases = {
      {DoubleToString(1.5), "1.5"},
      {DoubleToString(1234567), "1.23457e+06"},
      {DoubleToString(0.0001), "0.0001"},
      {DoubleToString(30), "30"},
      {DoubleToString(-0.25), "-0.25"},
      {DoubleToStringFixed(2, 3), "2.000"},
      {DoubleToStringFixed(2.0005, 0), "2"},
      {DoubleToStringFixed(-1.26, 1), "-1.3"},
      {IntToString(-12), "-12"},
      {IntToString(0), "0"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.got, c.want);
}

TEST(CaseInsensitiveEquality, FoldsAsciiLettersOnly) {
  EXPECT_TRUE(IEquals("Ft", "FT"));
  EXPECT_TRUE(IEquals("nameVecEntry", "NAMEVECENTRY"));
  EXPECT_TRUE(IEquals("", ""));
  EXPECT_FALSE(IEquals("ft", "FT "));
  EXPECT_FALSE(IEquals("MIN", "MAX"));
  // Only a-z fold: other bytes compare as they are.
  EXPECT_FALSE(IEquals("\xc3\xa9", "\xc3\x89"));  // e-acute vs E-acute in UTF-8
  // These two characters differ by 0x20, just like an upper and lower case letter, so folding by
  // that bit alone would wrongly make them equal.
  EXPECT_FALSE(IEquals("[", "{"));
  EXPECT_TRUE(IEqualsLiteral("endXYseries", "ENDXYSERIES"));
  // One text is the beginning of the other, so the lengths have to count too.
  EXPECT_FALSE(IEqualsLiteral("ENDXYSERIES", "ENDXYSERIE"));
}

TEST(ReplaceAllText, Cases) {
  struct Case {
    std::string text, search, replacement, want;
  };
  // An empty search text leaves the input as it is; it matches at every position, so there is no
  // sensible place to replace.
  const std::vector<Case> cases = {
      {"A|n|B|n|C", "|n|", "\n", "A\nB\nC"},
      {"A|n|B", "", "\n", "A|n|B"},
      {"aaa", "aa", "b", "ba"},  // non-overlapping, left to right
      {"ab", "a", "aa", "aab"},  // inserted text is not searched again
      {"x\r\ny", "\r\n", "|n|", "x|n|y"},
      {"", "a", "b", ""},
  };
  // Taken by value, because ReplaceAll changes its first argument and the table is const.
  for (auto c : cases) {
    ReplaceAll(c.text, c.search, c.replacement);
    EXPECT_EQ(c.text, c.want);
  }
}

TEST(TrimText, Cases) {
  const std::string ws = " \f\n\r\t\v";
  struct Case {
    // A function pointer lets one table drive all three trim functions, which therefore have to
    // share this signature.
    void (*trim)(std::string&, const std::string&);
    std::string text, set, want;
  };
  // Trimming stops at the first character outside the set. With only \r in the set, "li\rne\r \r"
  // loses its last \r, and the blank protects the one before it.
  const std::vector<Case> cases = {
      {TrimChars, " \t\r\n\f\v", ws, ""},
      {TrimChars, "", ws, ""},
      {TrimChars, "  a b \t", ws, "a b"},
      {TrimLeftChars, "  a b  ", ws, "a b  "},
      {TrimRightChars, "  a b  ", ws, "  a b"},
      {TrimRightChars, "line\r\r\r", "\r", "line"},
      {TrimRightChars, "li\rne\r \r", "\r", "li\rne\r "},
      {TrimRightChars, "\r\r", "\r", ""},
  };
  for (auto c : cases) {
    c.trim(c.text, c.set);
    EXPECT_EQ(c.text, c.want);
  }
  EXPECT_EQ(std::string(kWhiteSpaceChars), ws);
}

}  // namespace

}  // namespace text_helpers_test_file
