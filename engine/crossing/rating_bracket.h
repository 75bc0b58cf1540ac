#pragma once
// Bounds of the culverts' rating rows by blocks, which let the bracket search of the balance
// pass a block whose rows cannot reach the headwater it looks for: within one balance the
// ratings stand, and each discharge asked the search from row 0 through a long list.

#include <cstddef>

class ECrossing;

// The bounds of every culvert column's rating rows as they stand now, for the flow count now.
void BuildRatingBracketBlocks(ECrossing& crossing);
// The first row from row `from` (0 or the end of a block) on that may reach the headwater hw
// of a row with tailwater tw in column col: no row before it, from `from`, reaches hw with its
// tailwater adjustment. `from` itself without bounds for this column and flow count n.
int NextRatingBracketCandidate(const ECrossing& crossing, std::size_t col, int from, int n,
                               double hw, double tw);
// Where the block of `row` ends (n without bounds for this flow count).
int RatingBracketBlockEnd(const ECrossing& crossing, int row, int n);
