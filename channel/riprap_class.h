// Riprap classes: bands of rock gradation between an upper and a lower limit curve of
// cumulative percent smaller against the particle's intermediate dimension (inches).
#pragma once

#include <cstdio>
#include <string>

#include "foundation/numbers/xy_series.h"

// The axis setup every gradation curve shares: sizes stored in "in", percent smaller in "%",
// the sizes shown in the gradation unit given ("mm", "in" or "ft").
void SetupGradationCurve(XYSeries::EXYSeries& a_curve, const std::string& a_gradationUnits);

enum RiprapClassCardId : int {
  kCardRiprapClassName = 0,
  kCardRiprapClassNumber,
  kCardUpperLimit,
  kCardLowerLimit,
  kCardEndRiprapClass,
  kCardNotARiprapClassCard,
};

RiprapClassCardId GetRiprapClassCardId(const std::string& a_keyword);

class RiprapClass {
 public:
  // An empty class about to be read from cards: no points, "No Name", number 0.
  explicit RiprapClass(const std::string& a_gradationUnits);
  // A numbered default class: 1 to 10 "CLASS I" to "CLASS X" with their points, 11 "User
  // Defined" without points; any other number an unnamed class without points.
  RiprapClass(int a_number, const std::string& a_gradationUnits);

  // Both curves get the gradation axis setup and a logarithmic size axis.
  void SetupGradationCurves(const std::string& a_gradationUnits);
  // The rest of one RIPRAPCLASS block (its first line already read): true at
  // ENDRIPRAPCLASS, false when the file ended first (what was read stays).
  bool ReadCards(FILE* a_file);

  XYSeries::EXYSeries m_upper;  // coarse edge of the band: x size (in), y percent smaller
  XYSeries::EXYSeries m_lower;  // fine edge of the band
  std::string m_name;
  int m_number = 0;
};
