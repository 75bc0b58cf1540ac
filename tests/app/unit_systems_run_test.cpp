// One crossing per tailwater channel type, saved once with U.S. and once with SI units, through
// the program's open-run-save: the data are held in feet either way, so both runs must compute
// the same hydraulics. The flow records and the saved project agree byte for byte, and every
// table of the result file agrees once its SI values are converted back to feet.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "hand_hydraulics.h"
#include "test_support.h"

namespace unit_systems_run_test_file {

namespace {

using qv7test::ReadFileBytes;
using qv7test::ScopedTempDir;
using qv7test::WriteFileBytes;

const std::string kBase = std::string(QV7_SOURCE_DIR) + "/bench/data/one_pipe.qv7";
const std::string kBaseChannel =
    "TAILWATERTYPE        1\nCHANNELGEOMETRY      10.000000  0.000000   0.010000   0.035000   99.000000\n";

// The irregular section of the fixture is the shared one of hand_hydraulics.h.
double IrregularCapacity() { return qv7test::SharedIrregularSectionCapacity(); }

struct ChannelCase {
  const char* name;
  std::string cards;
};

std::vector<ChannelCase> ChannelCases() {
  return {
      {"rectangular", kBaseChannel},
      {"trapezoidal",
       "TAILWATERTYPE        2\nCHANNELGEOMETRY      6.000000   2.000000   0.010000   0.035000   99.000000\n"},
      {"triangular",
       "TAILWATERTYPE        3\nCHANNELGEOMETRY      0.000000   3.000000   0.010000   0.035000   99.000000\n"},
      {"irregular",
       "TAILWATERTYPE        4\nCHANNELGEOMETRY      0.000000   0.000000   0.010000   0.035000   99.000000\n"
       "IRREGTWCHANNELPTS    5\nIRREGTWCOORDS        0.0 102.0 0.035\n 10.0 100.0 0.035\n 20.0 99.0 0.035\n"
       " 30.0 100.0 0.035\n 40.0 102.0 0.035\n"},
      {"rating curve",
       "TAILWATERTYPE        5\nCHANNELGEOMETRY      0.000000   0.000000   0.010000   0.035000   99.000000\n"
       "RATINGCURVE\nNUMPOINTS 4\nFLOW 0\nELEVATION 99\nVELOCITY 0\nFLOW 50\nELEVATION 100.2\nVELOCITY 2.5\n"
       "FLOW 200\nELEVATION 101.3\nVELOCITY 4\nFLOW 500\nELEVATION 102.4\nVELOCITY 5.5\nEND RATINGCURVE\n"},
      {"constant elevation",
       "TAILWATERTYPE        6\nCHANNELGEOMETRY      0.000000   0.000000   0.010000   0.035000   99.000000\n"
       "NUMRATINGCURVE       1\nTWRATINGCURVE        101.500000 0.000000   0.000000   0.000000\n"},
  };
}

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  const size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

// The one-pipe project with the channel's cards, flows 25, 75 and 90 % of the irregular
// channel's capacity, in the given unit system.
std::string Project(const ChannelCase& c, int units) {
  std::string text;
  for (char ch : ReadFileBytes(kBase))
    if (ch != '\r') text += ch;
  text = Replaced(text, kBaseChannel, c.cards);
  char top[64];
  std::snprintf(top, sizeof top, "DISCHARGEXYUSER_Y    %f\n", 0.9 * IrregularCapacity());
  text = Replaced(text, "DISCHARGEXYUSER_Y    150.000000\n", top);
  return Replaced(text, "UNITS                0", "UNITS                " + std::to_string(units));
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::stringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

// Feet (or cfs, ft/s) per unit of an SI column title, and the SI title's U.S. counterpart.
struct UnitTag {
  const char* si;
  const char* us;
  double toUs;
};
const UnitTag kTags[] = {{"(cms)", "(cfs)", 1.0 / (0.3048 * 0.3048 * 0.3048)},
                         {"(m/s)", "(ft/s)", 1.0 / 0.3048},
                         {"(m)", "(ft)", 1.0 / 0.3048}};

std::vector<std::string> Cells(const std::string& line) {
  std::vector<std::string> cells;
  std::stringstream in(line);
  std::string cell;
  while (std::getline(in, cell, ',')) {
    while (!cell.empty() && cell.front() == ' ') cell.erase(0, 1);
    while (!cell.empty() && cell.back() == ' ') cell.pop_back();
    cells.push_back(cell);
  }
  return cells;
}

// Each line of the SI tables equals its U.S. line: texts exactly, values within the rounding
// of the two printed cells (half a unit of the last digit of each).
void ExpectSameTables(const std::string& us, const std::string& si, const std::string& name) {
  const std::vector<std::string> u = Lines(us);
  const std::vector<std::string> s = Lines(si);
  ASSERT_EQ(u.size(), s.size()) << name;
  for (size_t k = 0; k < u.size(); ++k) {
    const UnitTag* tag = nullptr;
    const std::string title = Cells(s[k]).empty() ? std::string() : Cells(s[k]).front();
    for (const UnitTag& t : kTags)
      if (title.size() >= std::strlen(t.si) &&
          title.compare(title.size() - std::strlen(t.si), std::string::npos, t.si) == 0) {
        tag = &t;
        break;
      }
    if (!tag) {
      EXPECT_EQ(s[k], u[k]) << name << " line " << k + 1;
      continue;
    }
    const std::vector<std::string> uc = Cells(u[k]);
    const std::vector<std::string> sc = Cells(s[k]);
    ASSERT_EQ(uc.size(), sc.size()) << name << ": " << u[k] << " | " << s[k];
    EXPECT_EQ(Replaced(sc[0], tag->si, tag->us), uc[0]) << name;
    for (size_t j = 1; j < uc.size(); ++j) {
      const double tolerance = 0.005 * tag->toUs + 0.005;
      EXPECT_NEAR(std::stod(sc[j]) * tag->toUs, std::stod(uc[j]), tolerance)
          << name << ": " << uc[0] << " cell " << j << " (" << s[k] << ")";
    }
  }
}

std::string WithoutUnitsCard(const std::string& project) {
  std::string out;
  for (const std::string& line : Lines(project))
    if (line.rfind("UNITS ", 0) != 0) out += line + "\n";
  return out;
}

TEST(UnitSystemsRun, EveryTailwaterChannelGivesTheSameHydraulicsInBothUnitSystems) {
  for (const ChannelCase& c : ChannelCases()) {
    ScopedTempDir dir;
    std::string rst[2], rsql[2], saved[2];
    for (int units = 0; units < 2; ++units) {
      const std::string stem = units ? "si" : "us";
      const std::string project = dir.path() + stem + ".qv7";
      WriteFileBytes(project, Project(c, units));
      const qv7test::ProgramRun r = qv7test::RunProgram(std::string(QV7_BINARY_DIR) + "/bin/qv7",
                                                        {"-openrunsave", project}, dir.path());
      ASSERT_EQ(r.status, 0) << c.name << " " << stem << ": " << r.err;
      // The irregular channel carries 90 % of its capacity in either system: no input error.
      EXPECT_EQ(r.err.find("input errors"), std::string::npos)
          << c.name << " " << stem << ": " << r.err;
      rst[units] = ReadFileBytes(dir.path() + stem + ".rst");
      rsql[units] = ReadFileBytes(dir.path() + stem + ".rsql");
      saved[units] = ReadFileBytes(project);
    }
    ASSERT_NE(rst[0].find("Tailwater Depth (ft)"), std::string::npos) << c.name << ": not computed";
    ASSERT_NE(rst[1].find("Tailwater Depth (m)"), std::string::npos) << c.name << ": not computed";
    EXPECT_EQ(rsql[1], rsql[0]) << c.name << ": the flow records are in feet in both systems";
    EXPECT_EQ(WithoutUnitsCard(saved[1]), WithoutUnitsCard(saved[0]))
        << c.name << ": the saved tailwater rows are in feet in both systems";
    ExpectSameTables(rst[0], rst[1], c.name);
  }
}

}  // namespace

}  // namespace unit_systems_run_test_file
