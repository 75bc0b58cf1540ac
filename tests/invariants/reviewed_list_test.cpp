// The reviewed list's reader: every line it takes, and every malformed line named, not skipped.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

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

}  // namespace

}  // namespace reviewed_list_test_file
