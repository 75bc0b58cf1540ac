// The reviewed list's reader: every line it takes, and every malformed line named, not skipped.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "invariant_checks.h"
#include "reviewed_list.h"

namespace reviewed_list_test_file {

namespace {

using namespace invariants;

TEST(ReviewedListTest, ReadsSeedAndKindLines) {
  std::istringstream in(
      "# a comment\n"
      "\n"
      "kind order/headwater | open: not found yet\r\n"
      "kind runtime/time-limit | open: a slow balance\n"
      "order 3 | flow 154.44: headwater 101.110 | culverts:6 units:US | open: not found yet\n"
      "physics 28 | normal depth 5.577 ft | units:SI | the Manning constant 1.489\n");
  const ReviewedList list = ParseReviewedList(in);
  EXPECT_TRUE(list.problems.empty()) << list.problems.front();
  EXPECT_EQ(list.seeds, (std::set<std::string>{"order 3", "physics 28"}));
  ASSERT_EQ(list.kinds.size(), 2u);
  EXPECT_EQ(list.kinds.at("order/headwater"), "open: not found yet");
  EXPECT_EQ(list.kinds.at("runtime/time-limit"), "open: a slow balance");
}

TEST(ReviewedListTest, NamesEachMalformedLine) {
  struct Case {
    const char* line;
    const char* why;
  };
  const Case cases[] = {
      {"order 3 | flow 1 | culverts:1 |", "no reason after the last '|'"},
      {"order 3", "no reason after the last '|'"},
      {"order | flow 1 | culverts:1 | open: x", "two words before the first '|'"},
      {"order 3 4 | flow 1 | culverts:1 | open: x", "two words before the first '|'"},
      {"orders 3 | flow 1 | culverts:1 | open: x",
       "<invariant> <seed> or kind <invariant>/<class>"},
      {"order 3a | flow 1 | culverts:1 | open: x",
       "<invariant> <seed> or kind <invariant>/<class>"},
      {"kind headwater | open: x", "a kind is <invariant>/<class>"},
      {"kind order/ | open: x", "a kind is <invariant>/<class>"},
      {"kind speed/headwater | open: x", "a kind is <invariant>/<class>"},
  };
  for (const Case& c : cases) {
    std::istringstream in(std::string("# head\n") + c.line + "\n");
    const ReviewedList list = ParseReviewedList(in);
    ASSERT_EQ(list.problems.size(), 1u) << c.line;
    EXPECT_EQ(list.problems[0], std::string("line 2 (") + c.why + "): " + c.line);
    EXPECT_TRUE(list.seeds.empty() && list.kinds.empty()) << c.line;
  }
}

TEST(ReviewedListTest, ALineListedTwiceIsAProblem) {
  std::istringstream in(
      "order 3 | a | b | open: x\norder 3 | a | b | open: y\nkind order/headwater | x\nkind order/headwater | y\n");
  const ReviewedList list = ParseReviewedList(in);
  ASSERT_EQ(list.problems.size(), 2u);
  EXPECT_NE(list.problems[0].find("seed listed twice"), std::string::npos);
  EXPECT_NE(list.problems[1].find("kind listed twice"), std::string::npos);
}

// A kind bounded by classes accepts a violation only where a class takes its cause (each field
// a pattern) and its size is within that class's bound; a larger one, or another cause, is not
// accepted, and a kind listed whole takes any.
TEST(ReviewedListTest, AClassAcceptsItsCauseUpToItsBound) {
  std::istringstream in(
      "kind runtime/time-limit | a slow balance\n"
      "class monotone/headwater-falls S1t>S2n * * tapered 0.7 | the inlet's face control\n"
      "class monotone/headwater-falls M2t>FF? USU profiles * 2.8 | the USU exit loss\n");
  const ReviewedList list = ParseReviewedList(in);
  ASSERT_TRUE(list.problems.empty()) << list.problems.front();
  ASSERT_EQ(list.classes.size(), 2u);
  EXPECT_EQ(list.classes[0].bound, 0.7);
  EXPECT_EQ(list.classes[1].fields[0], "M2t>FF?");
  struct Case {
    const char* kind;
    const char* cause;
    double size;
    bool accepted;
    int byClass;  // -1 none
  };
  const Case cases[] = {
      {"monotone/headwater-falls", "S1t>S2n standard profiles tapered", 0.69, true, 0},
      {"monotone/headwater-falls", "S1t>S2n USU full-flow tapered", 0.70, true, 0},
      {"monotone/headwater-falls", "S1t>S2n standard profiles tapered", 0.71, false, -1},
      {"monotone/headwater-falls", "S1t>S2n standard profiles plain", 0.10, false, -1},
      {"monotone/headwater-falls", "M2t>FFf USU profiles broken-back", 2.75, true, 1},
      {"monotone/headwater-falls", "M2t>FFf standard profiles plain", 0.10, false, -1},
      {"monotone/headwater-falls", "M2t>FFf USU profiles", 0.10, false, -1},  // no feature
      {"monotone/headwater-falls", "", 0.0, false, -1},
      {"one-answer/rsql-culvert-headwater", "S1t standard profiles tapered", 0.01, false, -1},
      {"runtime/time-limit", "", 0.0, true, -1},
  };
  for (const Case& c : cases) {
    Violation v;
    v.kind = c.kind;
    v.cause = c.cause;
    v.size = c.size;
    const ReviewedClass* by = nullptr;
    EXPECT_EQ(Accepts(list, v, &by), c.accepted) << c.kind << " " << c.cause << " " << c.size;
    EXPECT_EQ(by, c.byClass < 0 ? nullptr : &list.classes[static_cast<size_t>(c.byClass)])
        << c.cause << " " << c.size;
  }
}

TEST(ReviewedListTest, NamesEachMalformedClassLine) {
  const char* shape = "class <kind> <flow types> <exit loss> <outlet control> <feature> <bound ft>";
  struct Case {
    const char* line;
    const char* why;
  };
  const Case cases[] = {
      {"class monotone/headwater-falls S1t>S2n * * tapered | no bound", shape},
      {"class monotone/headwater-falls S1t>S2n * * tapered 0.7ft | a unit", shape},
      {"class monotone/headwater-falls S1t>S2n * * tapered -0.1 | below 0", shape},
      {"class monotone/headwater-falls S1t>S2n * * tapered nan | not a number", shape},
      {"class monotone/headwater-falls S1t>S2n * * tapered 0.7 9 | a word more", shape},
      {"class monotone/headwater-falls S1t>S2n * * tapered 0.7 |", "no reason after the last '|'"},
      {"class speed/falls S1t>S2n * * tapered 0.7 | x", "a kind is <invariant>/<class>"},
  };
  for (const Case& c : cases) {
    std::istringstream in(std::string("# head\n") + c.line + "\n");
    const ReviewedList list = ParseReviewedList(in);
    ASSERT_EQ(list.problems.size(), 1u) << c.line;
    EXPECT_EQ(list.problems[0], std::string("line 2 (") + c.why + "): " + c.line);
    EXPECT_TRUE(list.classes.empty()) << c.line;
  }
  // A kind is listed whole or by classes, not both: a whole entry would take every size.
  std::istringstream both(
      "kind monotone/headwater-falls | any\n"
      "class monotone/headwater-falls S1t>S2n * * tapered 0.7 | bounded\n");
  const ReviewedList list = ParseReviewedList(both);
  ASSERT_EQ(list.problems.size(), 1u);
  EXPECT_NE(list.problems[0].find("listed whole and by classes"), std::string::npos);
}

}  // namespace

}  // namespace reviewed_list_test_file
