// The sanitizer pass runs the engine some ten times slower. A sweep too heavy for it takes a
// smaller set there that still reaches each of its paths; the normal pass runs the whole set.
#pragma once

namespace qv7test {

#if defined(QV7_SANITIZED)
inline constexpr bool kSanitizerPass = true;
#else
inline constexpr bool kSanitizerPass = false;
#endif

// A sweep over two choices of two values each (0/1 or 1/2) runs pair (a, b) on its turn: every
// pair in the normal pass; in the sanitizer pass two of the four, the other two on the next turn,
// so that each value of each choice runs on every turn.
constexpr bool RunsPair(int turn, int a, int b) {
  return !kSanitizerPass || (turn + a + b) % 2 == 1;
}

}  // namespace qv7test
