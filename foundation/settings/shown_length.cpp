// Lengths in messages follow the project's unit system, and say which.

#include "foundation/settings/shown_length.h"

#include "foundation/numbers/units.h"
#include "foundation/settings/analysis_options.h"
#include "foundation/text/text_helpers.h"

namespace {

double InProjectUnits(double feet) { return IsSIUnits() ? ConvertUnits("ft", "m", feet) : feet; }
const char* LengthUnit() { return IsSIUnits() ? " m" : " ft"; }

}  // namespace

std::string ShownLength(double feet) { return DoubleToString(InProjectUnits(feet)) + LengthUnit(); }

std::string ShownLengthFixed(double feet, int decimals) {
  return DoubleToStringFixed(InProjectUnits(feet), decimals) + LengthUnit();
}
