// The card-row mechanism on its own: the three field rules a family reads its members by, the
// members written in a row's format, the keyword match and a table walked for writing.
#include "foundation/text/card_rows.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace card_rows_test_file {

namespace {

// What a write puts into a plain stream (no line-end translation).
template <class Write>
std::string Printed(Write write) {
  char* buffer = nullptr;
  std::size_t size = 0;
  FILE* f = open_memstream(&buffer, &size);
  EXPECT_NE(f, nullptr);
  if (!f) return std::string();
  write(f);
  std::fclose(f);
  std::string text(buffer, size);
  std::free(buffer);
  return text;
}

// The keyword as the card formats pad it.
std::string Pad20(const std::string& keyword) {
  return keyword + std::string(20 - keyword.size(), ' ');
}

struct Numbers {
  double a = -1.0;
  double b = -1.0;
  double c = -1.0;
};

TEST(CardRows, EachRuleReadsNumbersItsOwnWay) {
  struct Case {
    const char* rest;
    CardFieldRule rule;
    double a, b, c;
  };
  const Case cases[] = {
      // An unreadable field stops the positional reader where it stays ...
      {"1.5 abc 3", CardFieldRule::kStays, 1.5, -1.0, -1.0},
      // ... and is stepped over where it is skipped.
      {"1.5 abc 3", CardFieldRule::kSkipped, 1.5, -1.0, 3.0},
      {"1.5,2.5,3.5", CardFieldRule::kSkipped, 1.5, 2.5, 3.5},
      {"\"4\" 5", CardFieldRule::kStays, 4.0, 5.0, -1.0},
      // Tokens split at blanks only and read their leading number.
      {"1.5 abc 3", CardFieldRule::kTokens, 1.5, -1.0, 3.0},
      {"12abc 7x", CardFieldRule::kTokens, 12.0, 7.0, -1.0},
      {"1.5,2.5 3", CardFieldRule::kTokens, 1.5, 3.0, -1.0},
      {"", CardFieldRule::kTokens, -1.0, -1.0, -1.0},
      {"\"8 9\" 2", CardFieldRule::kTokens, 8.0, 2.0, -1.0},
  };
  for (const Case& c : cases) {
    Numbers n;
    std::string rest = c.rest;
    ReadCardMembers(rest, nullptr, CardDoubles(n.a, n.b, n.c), c.rule);
    EXPECT_EQ(n.a, c.a) << c.rest << " rule " << static_cast<int>(c.rule);
    EXPECT_EQ(n.b, c.b) << c.rest << " rule " << static_cast<int>(c.rule);
    EXPECT_EQ(n.c, c.c) << c.rest << " rule " << static_cast<int>(c.rule);
  }
}

TEST(CardRows, UnreadableIntegersAndFlagsKeepOrSetByTheirRule) {
  struct Case {
    const char* rest;
    CardFieldRule rule;
    int number;  // starts at 40
    bool flag;   // starts true
  };
  const Case cases[] = {
      {"abc abc", CardFieldRule::kTokens, 40, false},  // a flag is set only by 1
      {"7.9 1", CardFieldRule::kTokens, 7, true},
      {"3 2", CardFieldRule::kTokens, 3, false},
      {"3", CardFieldRule::kTokens, 3, false},  // a missing flag is false
      {"abc 0", CardFieldRule::kSkipped, 40, false},
      {"-2.7 5", CardFieldRule::kSkipped, -2, true},  // truncated, then nonzero
      {"abc 0", CardFieldRule::kStays, 40, true},
  };
  for (const Case& c : cases) {
    int number = 40;
    bool flag = true;
    std::string rest = c.rest;
    ReadCardMembers(rest, nullptr, CardInts(number), c.rule);
    ReadCardMembers(rest, nullptr, CardFlags(flag), c.rule);
    EXPECT_EQ(number, c.number) << c.rest << " rule " << static_cast<int>(c.rule);
    EXPECT_EQ(flag, c.flag) << c.rest << " rule " << static_cast<int>(c.rule);
  }
}

TEST(CardRows, TextIsATokenOrATextCard) {
  std::string text = "before";
  std::string rest = "\"Cut here\" on";
  ReadCardMembers(rest, nullptr, CardText(text), CardFieldRule::kTokens);
  EXPECT_EQ(text, "Cut here");
  rest = "\"one|n|two\"";
  ReadCardMembers(rest, nullptr, CardText(text), CardFieldRule::kStays);
  EXPECT_EQ(text, "one\r\ntwo");
}

TEST(CardRows, MembersAreWrittenInTheRowsFormat) {
  double d1 = 1.5;
  double d2 = -2.25;
  int i = 7;
  bool yes = true;
  bool no = false;
  std::string text = "a\r\nb";
  const std::string key = Pad20("KEY");
  struct Case {
    const char* format;
    CardMembers members;
    std::string expected;
  };
  const Case cases[] = {
      {"%-20s %-10lf %-10lf\n", CardDoubles(d1, d2), key + " 1.500000   -2.250000 \n"},
      {"%-20s %i\n", CardInts(i), key + " 7\n"},
      {"%-20s %d %d\n", CardFlags(yes, no), key + " 1 0\n"},
      // A text in a format is printed as it is; without one it is a text card.
      {"%-20s \"%s\"\n", CardText(text), key + " \"a\r\nb\"\n"},
      {nullptr, CardText(text), key + " \"a|n|b\"\n"},
      {"\n%s\n", CardMembers{}, "\nKEY\n"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Printed([&](FILE* f) { WriteCardMembers(f, "KEY", c.format, c.members); }),
              c.expected)
        << (c.format ? c.format : "no format");
  }
}

struct Record {
  int count = 2;
  double value = 0.5;
  bool hidden = false;
};

using Row = CardRow<Record, int>;

constexpr Row kRows[] = {
    {1, "COUNT", "%-20s %d\n", [](Record& r) { return CardInts(r.count); }, nullptr, nullptr},
    {2, "HIDDEN", "%-20s %-8lf\n", [](Record& r) { return CardDoubles(r.value); }, nullptr, nullptr,
     [](Record& r) { return !r.hidden; }},
    {3, "Mixed", "%-20s\n", NoCardMembers<Record>, nullptr, nullptr},
    // Read only: written by no row.
    {4, "READONLY", nullptr, nullptr, [](Record& r, std::string&) { r.count = -1; }, nullptr},
};

TEST(CardRows, KeywordsMatchWithoutRegardToCaseOrExactly) {
  EXPECT_EQ(FindCardToken(kRows, "count", 0), 1);
  EXPECT_EQ(FindCardToken(kRows, "MIXED", 0), 3);
  EXPECT_EQ(FindCardToken(kRows, "MIXED", 0, CardKeywordCase::kExact), 0);
  EXPECT_EQ(FindCardToken(kRows, "Mixed", 0, CardKeywordCase::kExact), 3);
  EXPECT_EQ(FindCardToken(kRows, "COUNTS", 0), 0);
  EXPECT_EQ(FindCardRow(kRows, 2), &kRows[1]);
  Record r;
  std::string rest = "9";
  ReadCardRow(*FindCardRow(kRows, "readonly"), r, rest, nullptr, CardFieldRule::kTokens);
  EXPECT_EQ(r.count, -1) << "a row's own read comes before its members";
}

TEST(CardRows, TheTableIsWrittenInOrderWithoutTheRowsThatAreNot) {
  Record r;
  EXPECT_EQ(Printed([&](FILE* f) { WriteCardRows(kRows, r, f); }),
            Pad20("COUNT") + " 2\n" + Pad20("HIDDEN") + " 0.500000\n" + Pad20("Mixed") + "\n");
  r.hidden = true;
  EXPECT_EQ(Printed([&](FILE* f) { WriteCardRows(kRows, r, f); }),
            Pad20("COUNT") + " 2\n" + Pad20("Mixed") + "\n");
}

}  // namespace

}  // namespace card_rows_test_file
