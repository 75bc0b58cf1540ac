// Holds the grids and the host answers of a project to the accuracy rule: the culverts'
// flows at the asked headwater (each by the balance's own inversion) and the roadway's give
// every answer back within 0.1 %, and the crossing's whole analysis at the answer (the
// open-run-save path) lands on a headwater whose own sum lies within the 1 % the analysis
// accepts of its rows. How far that landing lies from the asked headwater is shown, with
// every one beyond 0.005 ft and the rating's slope there.
//   host_answer_check grids <project.qv7> <folder of the grids>
//   host_answer_check requests <project.qv7> [--list]
// "grids" reads each crossing's "<GUID>.txt" as -buildhwtwtable wrote it (US units);
// "requests" asks the host link, as a host does, for headwaters from just above the inlet
// to 2 ft over the crest, every third with a tailwater. One line per crossing: what was
// checked, how many miss the rule and the largest landing; --list also prints every request
// and its flow (cfs), to compare the answers of two builds. Exit 0 when every answer holds,
// 1 when one does not, 2 when the project or a grid cannot be read.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/shared_memory_link.h"
#include "engine/crossing/analyze_crossing.h"
#include "engine/crossing/crossing.h"
#include "forward_headwater.h"
#include "foundation/shape_db/shape_db.h"
#include "platform/system/shared_memory.h"
#include "project/project_file.h"
#include "project/project_store.h"

namespace {

constexpr int kRequests = 120;

struct Tally {
  int checked = 0;
  int missed = 0;
  double largest = 0.0;  // ft: the landing farthest from its headwater
  std::string worst;
  std::vector<std::string> noted;  // landings beyond kAnswerHeadwaterNote
  qv7test::DirectSums sums;

  void Add(const ECrossing& a_record, double a_headwater, const double* a_tailwater, double a_flow,
           const std::string& a_what) {
    ++checked;
    const qv7test::DirectSums::Check c = sums.Hold(a_record, a_headwater, a_tailwater, a_flow);
    char text[320];
    std::snprintf(text, sizeof text,
                  "%s Q %.6g: sum %.4f %% off, lands at %.4f ft (%+.4f), its sum %+.3f %% of Q, "
                  "slope %.3g ft/cfs",
                  a_what.c_str(), a_flow, 100.0 * c.sumShare, c.forward, c.forward - a_headwater,
                  100.0 * c.forwardShare, (c.forward - a_headwater) / (c.forwardShare * a_flow));
    if (!c.Holds()) {
      ++missed;
      std::printf("  misses: %s\n", text);
    }
    double miss = std::fabs(c.forward - a_headwater);
    if (std::isnan(miss)) miss = INFINITY;
    if (!(miss <= largest)) {
      largest = miss;
      worst = text;
    }
    if (miss > qv7test::kAnswerHeadwaterNote) noted.push_back(text);
  }
  void Print(const std::string& a_crossing, const char* a_kind) const {
    std::printf(
        "%s: %d %s checked, %d off their sum or the analysis band; largest landing %.4f ft from "
        "its headwater (%s); %zu beyond 0.005 ft\n",
        a_crossing.c_str(), checked, a_kind, missed, largest, worst.c_str(), noted.size());
    for (const std::string& n : noted) std::printf("  beyond 0.005 ft: %s\n", n.c_str());
  }
};

std::vector<double> Cells(const std::string& a_line) {
  std::vector<double> v;
  std::istringstream in(a_line);
  std::string cell;
  while (std::getline(in, cell, '\t')) {
    if (!cell.empty() && cell.back() == '\r') cell.pop_back();
    v.push_back(std::strtod(cell.c_str(), nullptr));
  }
  return v;
}

int CheckGrids(const std::string& a_folder) {
  int status = 0;
  for (const ECrossing& record : g_crossings) {
    const GuidValue guid = record.m_crossGuid;
    const ECrossing* forward = FindCrossingByGuid(guid);
    const ECrossing* reversed = FindReversedCrossingByGuid(guid);
    const std::string path = a_folder + "/" + GuidToString(guid) + ".txt";
    std::ifstream in(path, std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    if (!forward || !reversed || lines.size() < 2 || lines[0].size() < 6) {
      std::printf("%s: no grid %s\n", record.m_name.c_str(), path.c_str());
      return 2;
    }
    const std::vector<double> heads = Cells(lines[0].substr(6));  // after "TW\HW\t"
    Tally tally;
    for (std::size_t r = 1; r < lines.size(); ++r) {
      const std::vector<double> row = Cells(lines[r]);
      const double tw = row.empty() ? 0.0 : row[0];
      for (std::size_t k = 0; k + 1 < row.size() && k < heads.size(); ++k) {
        const double q = row[k + 1];
        if (!(q > 0.0)) continue;
        const double hw = heads[k];
        // Water higher downstream is answered on the mirrored crossing.
        const bool back = hw < tw;
        const double target = back ? tw : hw;
        const double low = back ? hw : tw;
        char what[96];
        std::snprintf(what, sizeof what, "TW %.4f HW %.4f", tw, hw);
        tally.Add(back ? *reversed : *forward, target, &low, q, what);
      }
    }
    tally.Print(record.m_name, "cells");
    if (tally.missed > 0) status = 1;
  }
  return status;
}

int CheckRequests(bool a_list) {
  int status = 0;
  std::string bytes(512, '\0');
  BufferRegion region(bytes.data(), bytes.size());
  for (const ECrossing& record : g_crossings) {
    ESharedMemoryLink served;
    served.view = &region;
    served.requestPause = [] {};
    ECrossing computed = record;
    computed.m_computed = false;
    AnalyzeCrossing(computed, false);
    double inlet = INFINITY, outlet = INFINITY;
    for (std::size_t c = 0; c < computed.m_culverts.size(); ++c) {
      inlet = std::min(inlet, computed.m_output.m_inletInvertElev[c]);
      outlet = std::min(outlet, computed.m_output.m_outletInvertElev[c]);
    }
    const double crest = record.m_roadway.m_crestElevation;
    Tally tally;
    for (int pass = 0; pass < kRequests; ++pass) {
      // In a host's time steps: 0.37 ft apart, folded into the range.
      const double hw = inlet + 0.1 + std::fmod(0.37 * pass, crest + 2.0 - inlet - 0.1);
      const bool withTailwater = pass % 3 == 2;
      const double tw = RoundTailwater(outlet + 0.3 * (hw - outlet));
      std::string text =
          "QV7IN " + GuidToString(record.m_crossGuid) + " US ELEV HW " + DoubleToString(hw);
      if (withTailwater) text += " TW " + DoubleToString(tw);
      region.WriteAtStart(text + '\0');
      served.PollOnce();
      if (a_list)
        std::printf("%s\t%s\t%.17g\n", record.m_name.c_str(),
                    text.substr(text.find(" US ") + 4).c_str(), served.reply.flow);
      // A status (no flow, or the tailwater drowning the inlet) is no answer to hold.
      if (!(served.reply.flow > 0.0) || served.reply.saturated) continue;
      tally.Add(record, served.request.headwater, withTailwater ? &tw : nullptr, served.reply.flow,
                text.substr(text.find(" US ") + 4));
    }
    served.CancelTimer();
    tally.Print(record.m_name, "requests");
    if (tally.missed > 0) status = 1;
  }
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  const bool list = mode == "requests" && argc == 4 && std::string(argv[3]) == "--list";
  if (!((mode == "grids" && argc == 4) || (mode == "requests" && (argc == 3 || list)))) {
    std::fprintf(stderr,
                 "usage: %s grids <project.qv7> <folder> | requests <project.qv7> [--list]\n",
                 argv[0]);
    return 2;
  }
  LoadShapeDatabase();
  if (!ReadProjectFile(argv[2], true).Complete() || !BuildCrossingVariants()) {
    std::fprintf(stderr, "%s could not be read whole\n", argv[2]);
    return 2;
  }
  return mode == "grids" ? CheckGrids(argv[3]) : CheckRequests(list);
}
