// The bracket search's bounds: a rating row j of column col reaches a headwater hw when
// rated(j) + a(j) >= hw, where the adjustment a(j) is 0, or for an outlet-control row under
// a tailwater tw above its reference elevation ref(j), tw - max(T(j), ref(j)) with T(j) the
// tailwater the row stood on. Since max(T, ref) >= ref, rated + a <= max(rated, rated - ref
// + tw) whatever T is (the balance rewrites the tailwaters, never the ratings): a block whose
// bound lies below hw by more than the round-off of these sums holds no answer. Values not
// finite, in a block or in the search, leave the search to go row by row.

#include "engine/crossing/rating_bracket.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/crossing/crossing.h"

namespace {

constexpr int kBlockRows = 32;
constexpr double kLowest = -std::numeric_limits<double>::infinity();

using Bound = ECrossing::RatingBracketBlocks::Bound;

Bound Join(const Bound& a, const Bound& b) {
  Bound j;
  j.highest = std::max(a.highest, b.highest);
  j.highestOverReference = std::max(a.highestOverReference, b.highestOverReference);
  j.magnitude = std::max(a.magnitude, b.magnitude);
  j.unbounded = a.unbounded || b.unbounded;
  return j;
}

// True when no row under the bound reaches hw at tailwater tw (hw, tw finite). The computed
// adjusted headwater exceeds the bound by at most about 6 u (|tw| + magnitude), u the unit
// round-off; the margin takes 32 u of |tw| + |hw| + magnitude.
bool BelowHeadwater(const Bound& b, double hw, double tw) {
  if (b.unbounded) return false;
  const double bound = std::max(b.highest, tw + b.highestOverReference);
  const double margin =
      16.0 * std::numeric_limits<double>::epsilon() * (std::fabs(tw) + std::fabs(hw) + b.magnitude);
  return bound < hw - margin;
}

bool Usable(const ECrossing& x, std::size_t col, int n) {
  const ECrossing::RatingBracketBlocks& r = x.m_ratingBracketBlocks;
  return r.flows == n && n > 0 && col < r.blocks.size();
}

}  // namespace

void BuildRatingBracketBlocks(ECrossing& x) {
  ECrossing::RatingBracketBlocks& r = x.m_ratingBracketBlocks;
  r = ECrossing::RatingBracketBlocks();
  const EQV7Output& out = x.m_output;
  const int n = out.m_crossingFlow.GetNumFlows();
  const std::size_t rows = static_cast<std::size_t>(std::max(n, 0));
  if (rows == 0 || out.m_ratingHeadwaters.size() < rows || out.m_ratingControl.size() < rows ||
      out.m_outletReferenceElev.size() < rows)
    return;
  const std::size_t columns = x.m_culverts.size();
  const std::size_t blockCount = (rows + kBlockRows - 1) / kBlockRows;
  r.blocks.assign(columns, std::vector<Bound>(blockCount));
  r.prefixes.assign(columns, std::vector<Bound>(blockCount));
  for (std::size_t col = 0; col < columns; ++col) {
    for (std::size_t b = 0; b < blockCount; ++b) {
      Bound bound;
      bound.highest = kLowest;
      bound.highestOverReference = kLowest;
      bound.unbounded = false;
      const std::size_t end = std::min(rows, (b + 1) * kBlockRows);
      for (std::size_t j = b * kBlockRows; j < end; ++j) {
        const std::vector<double>& rated = out.m_ratingHeadwaters[j];
        const std::vector<double>& reference = out.m_outletReferenceElev[j];
        const std::vector<int>& control = out.m_ratingControl[j];
        if (col >= rated.size() || col >= reference.size() || col >= control.size()) {
          bound.unbounded = true;
          continue;
        }
        const double h = rated[col];
        const double ref = reference[col];
        if (!std::isfinite(h) || !std::isfinite(ref)) {
          bound.unbounded = true;
          continue;
        }
        bound.highest = std::max(bound.highest, h);
        if (control[col] == 2)
          bound.highestOverReference = std::max(bound.highestOverReference, h - ref);
        bound.magnitude = std::max(bound.magnitude, std::fabs(h) + std::fabs(ref));
      }
      r.blocks[col][b] = bound;
      r.prefixes[col][b] = b == 0 ? bound : Join(r.prefixes[col][b - 1], bound);
    }
  }
  r.flows = n;
}

int NextRatingBracketCandidate(const ECrossing& x, std::size_t col, int from, int n, double hw,
                               double tw) {
  if (!Usable(x, col, n) || from < 0 || from >= n || !std::isfinite(hw) || !std::isfinite(tw))
    return from;
  const std::vector<Bound>& blocks = x.m_ratingBracketBlocks.blocks[col];
  std::size_t b = static_cast<std::size_t>(from / kBlockRows);
  if (b == 0) {
    // The leading blocks that all lie below hw, by bisection over their joined bounds.
    const std::vector<Bound>& prefixes = x.m_ratingBracketBlocks.prefixes[col];
    std::size_t low = 0, high = prefixes.size();
    while (low < high) {
      const std::size_t mid = low + (high - low) / 2;
      if (BelowHeadwater(prefixes[mid], hw, tw))
        low = mid + 1;
      else
        high = mid;
    }
    b = low;
  }
  while (b < blocks.size() && BelowHeadwater(blocks[b], hw, tw)) ++b;
  return std::max(from, std::min(n, static_cast<int>(b) * kBlockRows));
}

int RatingBracketBlockEnd(const ECrossing& x, int row, int n) {
  if (x.m_ratingBracketBlocks.flows != n || row < 0) return n;
  return std::min(n, (row / kBlockRows + 1) * kBlockRows);
}
