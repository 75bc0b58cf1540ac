// The "(see No.: ...)" texts: runs, commas and the final " & " for pairs and for single numbers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogs/points/number_lists.h"

namespace number_lists_test_file {

namespace {

// A list of numbers and the exact text it must give.
struct Case {
  std::vector<int> numbers;
  const char* text;
};

TEST(NumberLists, PairsNameBothPointsOfEveryPair) {
  // Each number k stands for the pair k and k + 1. Pairs that touch merge: 2 and 4 cover points 2
  // to 5. Otherwise earlier pairs use a hyphen and the last one an ampersand.
  const Case cases[] = {
      {{3}, "(see No.: 3 & 4)"},
      {{3, 4, 5}, "(see No.: 3-6)"},
      {{2, 9}, "(see No.: 2-3, 9 & 10)"},
      {{2, 4}, "(see No.: 2-5)"},
      {{1, 5, 9}, "(see No.: 1-2, 5-6, 9 & 10)"},
  };
  for (const Case& c : cases) EXPECT_EQ(SeePairsText(c.numbers), c.text) << c.text;
}

TEST(NumberLists, NumbersWithRunsCommasAndAmpersand) {
  // A closing run of two is split by the ampersand, as in "2-3, 6 & 7", while a closing run of
  // three keeps its hyphen after a comma.
  const Case cases[] = {
      {{1}, "(see No.: 1)"},
      {{5}, "(see No.: 5)"},
      {{3, 4, 5}, "(see No.: 3-5)"},
      {{3, 4}, "(see No.: 3 & 4)"},
      {{3, 7}, "(see No.: 3 & 7)"},
      {{2, 3}, "(see No.: 2 & 3)"},
      {{2, 3, 4}, "(see No.: 2-4)"},
      {{2, 3, 6, 7}, "(see No.: 2-3, 6 & 7)"},
      {{2, 3, 4, 7}, "(see No.: 2-4 & 7)"},
      {{1, 3, 5, 6, 7}, "(see No.: 1, 3, 5-7)"},
      {{7, 3, 3}, "(see No.: 3 & 7)"},  // unsorted, repeated
  };
  for (const Case& c : cases) EXPECT_EQ(SeeNumbersText(c.numbers), c.text) << c.text;
  EXPECT_EQ(NumberListText({}), "");
}

// The second argument is the number of shown points; 9 for three values must not read past the
// end. Results count from 1.
TEST(NumberLists, FallingPairsOnlyAmongTheShownValues) {
  EXPECT_EQ(FallingPairs({0, 10, 5, 20}, 4), (std::vector<int>{2}));
  EXPECT_EQ(FallingPairs({0, 10, 10, 20}, 4), (std::vector<int>{}));
  EXPECT_EQ(FallingPairs({0, 10, 20, 5}, 3), (std::vector<int>{}))
      << "a hidden point is not checked";
  EXPECT_EQ(FallingPairs({3, 2, 1}, 9), (std::vector<int>{1, 2}));
}

}  // namespace

}  // namespace number_lists_test_file
