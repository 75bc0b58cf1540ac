// NumberToText: the decimals of an automatic precision come from the digits the value
// needs within the width and the significant-digit cap.
#include "ui/number_text.h"

#include <cfloat>
#include <cmath>

#include "foundation/text/card_format.h"

namespace {

constexpr int kPrecisionAutomatic = -1;
constexpr int kPrecisionTreatedAsAutomatic = 800;
constexpr double kSmallestFixedMagnitude = 0.00001;  // below this, exponent form

// a is at least b, within the relative tolerance of the two.
bool AboutAtLeast(double a, double b) { return a - b > -(DBL_EPSILON * (a + b)); }

std::string WithoutFullStop(std::string text) {
  const auto dot = text.find('.');
  if (dot != std::string::npos) text.erase(dot, 1);
  return text;
}

// The decimals of an automatic precision; may add kNumberExponentForm to the flags.
int AutoDecimals(double x, unsigned& flags, int width) {
  if (!std::isfinite(x)) return 0;
  const double magnitude = std::fabs(x);
  if (width >= 8) {
    const bool tooLarge = AboutAtLeast(magnitude, std::pow(10.0, width - 3));
    const bool tooSmall = x != 0.0 && kSmallestFixedMagnitude - magnitude >
                                          DBL_EPSILON * (kSmallestFixedMagnitude + magnitude);
    if (tooLarge || tooSmall) flags |= kNumberExponentForm;
  }
  const bool single = (flags & kNumberSinglePrecision) != 0;
  const bool exponent = (flags & kNumberExponentForm) != 0;

  std::string integerText;   // I
  std::string digits;        // D
  double integerPart = 0.0;  // c
  if (exponent) {
    const std::string text = CardFormat("%1.15e", x);
    integerText = text.substr(0, text.find('.'));
    digits = WithoutFullStop(text.substr(0, text.find_first_of("eE")));
  } else {
    integerPart = std::trunc(x) + 0.0;  // + 0.0: the integer part of -0.5 is written "0"
    integerText = CardFormat("%.0f", integerPart);
    const int length = static_cast<int>(integerText.size());
    int decimals = (single ? 7 : 14) - length;
    if (decimals < 0) decimals = 0;
    digits = WithoutFullStop(single ? CardFormat("%*.*f", length, decimals, static_cast<float>(x))
                                    : CardFormat("%*.*lf", length, decimals, x));
  }
  const int integerDigits = static_cast<int>(integerText.size()) - (x < 0.0 ? 1 : 0);  // m
  int significant = (single ? 6 : 13) - integerDigits;                                 // s
  if (integerDigits == 1 && integerPart == 0.0) ++significant;

  const int digitCount = static_cast<int>(digits.size());
  int p = significant < digitCount ? significant : digitCount - 1;
  while (p >= 0 && digits[p] == '0') --p;
  const int needed = p + 1;  // L

  int room;  // A
  if (exponent) {
    room = width - 8;
  } else {
    int powers = 0;
    for (double power = 10.0; powers < DBL_MAX_10_EXP && AboutAtLeast(magnitude, power);
         power *= 10.0)
      ++powers;
    room = width - 3 - powers;
  }
  if (x >= 0.0) ++room;  // a negative number needs one character for its sign

  if (needed > room) {
    int n = room;
    while (n > 0 && n <= digitCount && digits[n - 1] == '0') --n;
    return n;
  }
  return needed > 1 ? needed : 1;
}

}  // namespace

std::string NumberToText(double value, int precision, int width, unsigned flags) {
  if (precision >= kPrecisionTreatedAsAutomatic) precision = kPrecisionAutomatic;
  const bool automatic = precision == kPrecisionAutomatic || (flags & kNumberPrecisionIsMaximum);
  int decimals = precision;
  if (automatic) {
    decimals = AutoDecimals(value, flags, width);
    if ((flags & kNumberPrecisionIsMaximum) && precision < decimals) decimals = precision;
  }
  if (decimals < 0) decimals = -decimals;
  const std::string format = (flags & kNumberExponentForm) ? CardFormat("%%.%de", decimals)
                                                           : CardFormat("%%.%dlf", decimals);
  std::string text = CardFormat(format.c_str(), value);

  if (automatic && text.find('.') != std::string::npos) {
    const auto letter = text.find_first_of("eE");
    if (letter == std::string::npos) {
      text.erase(text.find_last_not_of('0') + 1);
      if (text.back() == '.') text += '0';
    } else {
      // Zeros just before the exponent go, but the full stop keeps one digit behind it.
      size_t at = letter;
      while (at >= 2 && text[at - 1] == '0' && text[at - 2] != '.') {
        text.erase(at - 1, 1);
        --at;
      }
    }
  }
  return text;
}

void SetNumberText(std::string& text, double value, int precision, int width, unsigned flags) {
  text = NumberToText(value, precision, width, flags);
}
