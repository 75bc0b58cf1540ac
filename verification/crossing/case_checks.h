// The checks of a stored case's results. Each comparison is named by the case (the record's
// current case) and its quantity; the line a failure prints is the case's own call site,
// so the checks' source layout never shows in the verification output.
#pragma once

#include "engine/crossing/crossing.h"
#include "engine/records/qv7_output.h"
#include "verification/crossing/case_expected.h"

namespace crossingCases {

void CheckCulvertResults(const char* file, int line, const EQV7Output& a_output, int a_culvIndex,
                         const Exp& a_qTotals, const Exp& a_qCulverts,
                         const Exp& a_headwaterElevations, const Exp& a_inletControlDepths,
                         const Exp& a_outletControlDepths, const Exp& a_normalDepths,
                         const Exp& a_criticalDepths, const Exp& a_outletDepths,
                         const Exp& a_tailwaterDepths, const Exp& a_outletVelocities,
                         const Exp& a_tailwaterVelocities);

void CheckBrokenBackResults(int line, const ECrossing& a_cross, int a_culvIndex,
                            const BrokenBackExpected& e);
void CheckDoubleBrokenBackResults(int line, const ECrossing& a_cross, int a_culvIndex,
                                  const BrokenBackExpected& e);
void CheckOvertoppingResults(int line, const ECrossing& a_cross, double a_hw, double a_qTotal,
                             const Exp& a_qCulverts);
void CheckSingleValue(const char* file, int line, double a_originalValue, double a_testValue,
                      const char* quantity);
void CheckCulvert(int line, const EQV7Output& output, int culvIndex, const CulvertExpected& e);

}  // namespace crossingCases
