// Runs one stored crossing case and prints every per-flow result of its analysed
// crossing: what the deviation checks need to see beyond the compared values.
//   case_dump <list: culvert|analysis> <entry or crossing name>
// Table 2B cases are named ("Table 2B-5"). Output is tab-separated, one row per flow.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/barrel/culvert_calcs.h"
#include "engine/crossing/crossing.h"
#include "foundation/shape_db/shape_db.h"
#include "verification/crossing/case_framework.h"
#include "verification/crossing/case_lists.h"

namespace {

// Gives NAN for a cell outside the table, since rows may be missing or shorter than others. The
// dump then shows nan instead of reading past the end.
double Cell(const std::vector<std::vector<double>>& t, size_t r, size_t c) {
  return r < t.size() && c < t[r].size() ? t[r][c] : NAN;
}
double At(const std::vector<double>& v, size_t r) { return r < v.size() ? v[r] : NAN; }

// Called with the analysed crossing while the case runs. It prints the crossing, a block for each
// culvert, and then the table with one row per flow.
void Dump(const ECrossing& x) {
  const EQV7Output& o = x.m_output;
  const int flows = o.m_crossingFlow.GetNumFlows();
  std::printf("crossing\t%s\tflows %d\tculverts %zu\n", x.m_name.c_str(), flows,
              x.m_culverts.size());
  for (size_t c = 0; c < x.m_culverts.size(); ++c) {
    const EQV7CulvertCalcs& k = x.m_culverts[c];
    std::printf(
        "culvert %zu\t%s\tshape %d\tspan %.6g\trise %.6g\tembed(in) %.6g\tn %.6g/%.6g\tbarrels %d\n",
        c, k.m_name.c_str(), k.m_shapeCode, k.m_span, k.m_rise, k.m_embedmentDepth, k.m_manningsN,
        k.m_bottomManningsN, k.m_siteData.m_numberOfBarrels);
    std::printf("  Ke %.6g Ks %.6g coef %.8g %.8g %.8g %.8g %.8g %.8g\n",
                k.m_entranceLossCoefficient, k.m_slopeCorrection, k.m_inletCoefA, k.m_inletCoefB,
                k.m_inletCoefC, k.m_inletCoefD, k.m_inletCoefE, k.m_inletCoefF);
    std::printf(
        "  inlet invert %.6f outlet invert %.6f length %.6f slope %.8f outlet crown depth %.6f\n",
        At(o.m_inletInvertElev, c), At(o.m_outletInvertElev, c), At(o.m_barrelLength, c),
        At(o.m_barrelSlope, c), k.m_outletCrownDepth);
    std::printf("  Qlow %.6g Qhigh %.6g Kl %.6g C %.6g\n", At(k.m_lowFlowLimits, c),
                At(k.m_orificeFlowLimits, c), At(k.m_lowFlowLossFactors, c),
                At(k.m_orificeFactors, c));
  }
  // m_QP holds the road's flow in the column after the last culvert: with two culverts, columns 0
  // and 1 are theirs and column 2 is the road.
  const size_t roadCol = x.m_culverts.size();
  std::printf("flow\tQ\tQroad\tHW\tTW\tVtw\tbalance");
  for (size_t c = 0; c < x.m_culverts.size(); ++c) {
    // These nine headings must stay in the order of the values printed for each culvert below, or
    // the columns shift against their names.
    std::printf("\tQc%zu\tHWc%zu\tTICH%zu\tTOCH%zu\tyn%zu\tyc%zu\tyo%zu\tVo%zu\ttype%zu", c, c, c,
                c, c, c, c, c, c);
  }
  std::printf("\n");
  for (int i = 0; i < flows; ++i) {
    const size_t r = static_cast<size_t>(i);
    const bool converged = r < x.m_balanceConverged.size() && x.m_balanceConverged[r];
    // -1 marks a flow without a recorded count, so such a row reads NO/-1 if its convergence entry
    // is missing too.
    const int iterations = r < x.m_balanceIterations.size() ? x.m_balanceIterations[r] : -1;
    std::printf("%d\t%.6f\t%.6f\t%.6f\t%.6f\t%.6f\t%s%d", i, o.m_crossingFlow.GetFlowFromIndex(i),
                Cell(o.m_QP, r, roadCol), At(o.m_headwaterElev, r), At(o.m_TWDEPTH, r),
                At(o.m_VEL, r), converged ? "ok/" : "NO/", iterations);
    for (size_t c = 0; c < x.m_culverts.size(); ++c) {
      std::string type = r < o.m_flowTypeTextTable.size() && c < o.m_flowTypeTextTable[r].size()
                             ? o.m_flowTypeTextTable[r][c]
                             : "";
      std::printf("\t%.6f\t%.6f\t%.6f\t%.6f\t%.6f\t%.6f\t%.6f\t%.6f\t%s", Cell(o.m_QP, r, c),
                  Cell(o.m_culvertHeadwaterElev, r, c), Cell(o.m_TICH, r, c), Cell(o.m_TOCH, r, c),
                  Cell(o.m_TDNO, r, c), Cell(o.m_TDCO, r, c), Cell(o.m_TDOUT, r, c),
                  Cell(o.m_TVEL, r, c), type.c_str());
    }
    std::printf("\n");
  }
}

}  // namespace

// Returns 0 once a case has run, and 2 for wrong arguments or a case that is not found.
int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s culvert|analysis <entry or crossing name>\n", argv[0]);
    return 2;
  }
  using namespace crossingCases;
  const std::string list = argv[1];
  const std::string which = argv[2];
  // Any first argument other than culvert selects the analysis list.
  std::vector<CaseEntry> cases = list == "culvert" ? CulvertAnalysisCases() : AnalysisCases();
  if (g_shapeDatabase.empty()) LoadShapeDatabase();
  SetResultsFilePath("/dev/null");
  // Set before the case runs, because the dump is made from inside the run and not from a result
  // returned afterwards.
  SetAnalysedCrossingObserver(Dump);
  // A number is an entry of the list; anything else ("1.0' Embedded") a crossing name.
  const bool byEntry = !which.empty() && which.find_first_not_of("0123456789") == std::string::npos;
  const size_t entry = byEntry ? static_cast<size_t>(std::atoi(which.c_str())) : 0;
  // Taken before the Table 2B cases are appended, so those can be reached by name only. With 20
  // listed entries, 21 finds nothing although the vector is longer.
  const size_t listed = cases.size();
  for (const CaseEntry& c : Table2BCases()) cases.push_back(c);
  for (size_t i = 0; i < cases.size(); ++i) {
    // Entries count from 1, so 8 matches index 7 and 0 matches nothing. A name must match in full,
    // and the first match is the only one run.
    if (byEntry ? (i < listed && entry == i + 1) : which == cases[i].name) {
      // This entry stands for the Table 2B cases together, so it is passed over. A search by name
      // can still reach a single one further on; its number ends in the message below.
      if (cases[i].run == RunTable2BCases) continue;
      BeginCase(list, static_cast<int>(i) + 1, cases[i].name);
      cases[i].run();
      EndCase();
      return 0;
    }
  }
  std::fprintf(stderr, "no case %s in the %s list\n", which.c_str(), list.c_str());
  return 2;
}
