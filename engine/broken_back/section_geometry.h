#pragma once
// The sections of a broken-back barrel as its geometry box and report show them: the length
// along the sections and the slope of each section.

#include <vector>

class EQV7CulvertCalcs;
class EQV7Output;

namespace brokenBack {

// The barrel's length along its sections (ft), from the computed inlet invert over the break
// point(s) to the computed outlet invert; the output block's barrel length for a culvert that
// is not broken-back.
double BarrelLengthAlongSections(const EQV7CulvertCalcs& culvert, const EQV7Output& output,
                                 int column);

// The slope of each section (ft/ft), inlet first: upper and runout of a single broken-back
// barrel, upper, steep and runout of a double one; empty for a culvert that is not
// broken-back. The ends are those of the site data (the toe points for embankment toe data).
std::vector<double> SectionSlopes(const EQV7CulvertCalcs& culvert);

}  // namespace brokenBack
