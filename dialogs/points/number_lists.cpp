/*
 * Turns point numbers into short texts for messages. FallingPairs finds neighbours that are out of
 * order, PairListText spreads each pair into its two points, and NumberListText sorts the numbers,
 * drops repeats and joins runs.
 */
#include "dialogs/points/number_lists.h"

#include <algorithm>

std::string NumberListText(std::vector<int> numbers) {
  std::sort(numbers.begin(), numbers.end());
  numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
  if (numbers.empty()) return "";
  const size_t m = numbers.size();
  std::string text = " " + std::to_string(numbers[0]);
  bool inRun = false;
  // The last number is left to the code below, which picks its joint: 2, 3, 4 ends as " 2-4", 2,
  // 3, 9 as " 2-3 & 9", and 2, 3 alone as " 2 & 3".
  for (size_t i = 1; i + 1 < m; ++i) {
    if (numbers[i] == numbers[i - 1] + 1) {
      inRun = true;
      continue;
    }
    if (inRun) text += "-" + std::to_string(numbers[i - 1]);
    inRun = false;
    text += ", " + std::to_string(numbers[i]);
  }
  if (m >= 2) {
    const int last = numbers[m - 1];
    const int before = numbers[m - 2];
    if (inRun && last == before + 1) {
      text += "-" + std::to_string(last);
    } else {
      if (inRun) text += "-" + std::to_string(before);
      text += " & " + std::to_string(last);
    }
  }
  return text;
}

std::string PairListText(const std::vector<int>& firstOfPairs) {
  std::vector<int> points;
  points.reserve(firstOfPairs.size() * 2);
  // Overlapping pairs share a point: 2 and 3 give 2, 3, 3, 4, which is written as " 2-4".
  for (int k : firstOfPairs) {
    points.push_back(k);
    points.push_back(k + 1);
  }
  return NumberListText(std::move(points));
}

std::vector<int> FallingPairs(const std::vector<double>& values, int count) {
  std::vector<int> pairs;
  const size_t n = std::min(values.size(), static_cast<size_t>(std::max(count, 0)));
  for (size_t k = 1; k < n; ++k)
    if (values[k - 1] > values[k]) pairs.push_back(static_cast<int>(k));
  return pairs;
}

std::string SeeNumbersText(const std::vector<int>& numbers) {
  return "(see No.:" + NumberListText(numbers) + ")";
}

std::string SeePairsText(const std::vector<int>& firstOfPairs) {
  return "(see No.:" + PairListText(firstOfPairs) + ")";
}
