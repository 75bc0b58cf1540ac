#pragma once
// The "(see No.: ...)" texts that the point editors append to their problems: a list of point
// or segment numbers written with runs ("2-4"), commas and a final " & ".

#include <string>
#include <vector>

// Numbers in increasing order (duplicates are dropped): " 2-3, 6 & 7", " 5". "" when empty.
std::string NumberListText(std::vector<int> numbers);
// Out-of-order neighbours given by the first point of each pair (3 for points 3 and 4): the
// points of every pair as a number list (" 2-3, 9 & 10").
std::string PairListText(const std::vector<int>& firstOfPairs);
// The first point (1-based) of every neighbouring pair among the first count values whose
// value falls (equal values pass): the stations or X values out of order.
std::vector<int> FallingPairs(const std::vector<double>& values, int count);
// "(see No.:" + the number list + ")".
std::string SeeNumbersText(const std::vector<int>& numbers);
std::string SeePairsText(const std::vector<int>& firstOfPairs);
