#pragma once
// The one rule that turns a number into shown text: grid cells, numeric edits and plot
// value tables all go through NumberToText. Text is written in the C locale whatever the
// process locale is.

#include <string>

// Flags of NumberToText.
constexpr unsigned kNumberSinglePrecision =
    1;  // the value came from a float: 7 significant digits, not 14
constexpr unsigned kNumberExponentForm = 2;  // set only inside NumberToText
constexpr unsigned kNumberPrecisionIsMaximum =
    4;  // choose the decimals, but never more than the precision

// The width the callers pass: 15 characters for doubles, 8 for single precision.
constexpr int kNumberWidthDouble = 15;
constexpr int kNumberWidthSingle = 8;

// precision: decimals, or -1 (any value of 800 or more as well) to choose them from the value
// within the width; a chosen count is trimmed of trailing zeros but keeps one digit after the
// full stop. Values too large or too small for the width are written in exponent form.
// Infinite and undefined values are written as the C runtime writes them ("inf", "nan").
std::string NumberToText(double value, int precision, int width, unsigned flags);
void SetNumberText(std::string& text, double value, int precision, int width, unsigned flags);
