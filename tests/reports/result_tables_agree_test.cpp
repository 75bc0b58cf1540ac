// One run, one answer: the result tables and the flow records of a computed crossing show the
// same headwater and flow type wherever they show one, however many culverts and breaks the
// barrels have and in either unit system. Writing the records draws every flow's profile, so
// these also hold the profile drawing to leaving the analysed results as they were.
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "crossing_fixtures.h"
#include "foundation/settings/analysis_options.h"
#include "foundation/shape_db/shape_db.h"
#include "project/project_file.h"
#include "project/project_store.h"
#include "reports/crossing_analysis.h"
#include "reports/host_result_files.h"
#include "reports/output_table_vector.h"

namespace result_tables_agree_test_file {

namespace {

struct Table {
  int type = -1;
  int culvert = -1;
  int section = 0;
  std::vector<std::pair<std::string, std::vector<std::string>>> rows;
  const std::vector<std::string>* Row(const std::string& labelStart) const {
    for (const auto& r : rows)
      if (r.first.rfind(labelStart, 0) == 0) return &r.second;
    return nullptr;
  }
};

std::vector<Table> ParseTables(const std::string& rst) {
  std::vector<Table> tables;
  std::istringstream in(rst);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    if (line.rfind("Table: ", 0) == 0) {
      tables.emplace_back();
      tables.back().type = std::atoi(line.c_str() + 7);
      continue;
    }
    if (tables.empty() || line.rfind("Dialog: ", 0) == 0) continue;
    Table& t = tables.back();
    if (line.rfind("Culvert: ", 0) == 0 && t.rows.empty()) {
      t.culvert = std::atoi(line.c_str() + 9);
      continue;
    }
    if (line.rfind("BrokenBack: ", 0) == 0 && t.rows.empty()) {
      t.section = std::atoi(line.c_str() + 12);
      continue;
    }
    std::istringstream cells(line);
    std::string cell, label;
    std::vector<std::string> values;
    bool first = true;
    while (std::getline(cells, cell, ',')) {
      while (!cell.empty() && cell.front() == ' ') cell.erase(0, 1);
      if (first)
        label = cell;
      else
        values.push_back(cell);
      first = false;
    }
    t.rows.emplace_back(label, values);
  }
  return tables;
}

const Table* Find(const std::vector<Table>& tables, int type, int culvert) {
  for (const Table& t : tables)
    if (t.type == type && (culvert < 0 || t.culvert == culvert)) return &t;
  return nullptr;
}

// A 4 ft concrete pipe falling 9.4 ft over 100 ft; with a break, a steep drop and a mild
// runout (one break) or a short mild lead-in, a steep drop and a runout (two breaks).
EQV7CulvertCalcs FallingPipe(const std::string& name, int breaks) {
  EQV7CulvertCalcs c = qv7test::CircularCulvert(name, 4.0, 110.0, 100.6);
  c.m_roadwayStation = 50;
  SiteData& s = c.m_siteData;
  c.m_brokenBackData.m_brokenBackType = breaks;
  if (breaks == 1) {
    s.m_breakStation = 60.0;
    s.m_breakElevation = 101.0;
  } else if (breaks == 2) {
    s.m_upperBreakStation = 15.0;
    s.m_upperBreakElevation = 109.7;
    s.m_lowerBreakStation = 70.0;
    s.m_lowerBreakElevation = 101.0;
  }
  return c;
}

struct Case {
  const char* name;
  std::vector<int> breaks;         // one culvert each
  std::vector<double> inletRaise;  // ft above the 110 ft inlet invert, one culvert each
};

ECrossing MakeCrossing(const Case& k) {
  ECrossing x(false);
  x.m_name = k.name;
  qv7test::SetUserFlows(x, {40, 80, 120, 160, 200});
  qv7test::SetRectangularChannel(x.m_tailwaterChannel, 12.0, 0.004, 0.035, 100.0);
  qv7test::SetPavedRoadway(x.m_roadway, 118.0);
  for (size_t i = 0; i < k.breaks.size(); ++i) {
    EQV7CulvertCalcs c = FallingPipe("Pipe " + std::to_string(i + 1), k.breaks[i]);
    // Barrels a little apart in size and height, so that the balance leaves their headwaters
    // a tolerance apart.
    c.m_rise = c.m_span = 4.0 - 0.5 * static_cast<double>(i);
    c.m_siteData.m_inletElevation += k.inletRaise[i];
    x.m_culverts.push_back(c);
  }
  return x;
}

const Case kCases[] = {
    {"one break", {1}, {0.0}},
    {"two breaks", {2}, {0.0}},
    {"two straight pipes", {0, 0}, {0.0, 0.3}},
    {"three pipes, broken-back among them", {0, 1, 2}, {0.0, 0.3, 0.6}},
};

class ResultTablesAgree : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    ResetAnalysisOptions();
    ResetProjectStore();
    ResetHostResultFiles();
    SetCrossingAnalysis(nullptr);
    qv7test::EnsureShapeDatabase();
    ASSERT_FALSE(g_shapeDatabase.empty());
    SetUnitSystemFlag(GetParam());
    g_writeResultPictures = false;
  }
  void TearDown() override {
    ResetAnalysisOptions();
    ResetProjectStore();
    ResetHostResultFiles();
  }

  // The crossing analysed and written as open-run-save writes it.
  static void Write(ECrossing& x, std::string& rst, std::string& rsql) {
    GetCrossingAnalysis().AnalyzeCrossing(x, false);
    ASSERT_TRUE(x.m_computed) << x.m_name;
    std::ostringstream a, b, c;
    EOutputTableVector writer;
    writer.m_crossing = &x;
    writer.WriteResults(a, b, c);
    rst = a.str();
    rsql = b.str();
  }
};

// Every table that shows a headwater row shows the crossing summary's, cell for cell.
void ExpectTheCrossingHeadwaterEverywhere(const std::vector<Table>& tables, size_t culverts) {
  const Table* summary = Find(tables, 0, -1);
  ASSERT_TRUE(summary && summary->Row("Headwater Elevation"));
  const std::vector<std::string>& crossing = *summary->Row("Headwater Elevation");
  size_t compared = 0;
  for (const Table& t : tables) {
    const std::vector<std::string>* hw = t.type == 0 ? nullptr : t.Row("Headwater Elevation");
    if (!hw) continue;
    // The culvert tables list the flows without the crossing summary's overtopping column.
    ASSERT_EQ(hw->size() + 1, crossing.size()) << "table " << t.type << " culvert " << t.culvert;
    for (size_t j = 0; j < hw->size(); ++j)
      EXPECT_EQ((*hw)[j], crossing[j]) << "table " << t.type << " culvert " << t.culvert
                                       << " section " << t.section << " flow " << j;
    ++compared;
  }
  EXPECT_GE(compared, 2 * culverts);
}

// The profile table repeats the rows it shares with its culvert's summary table.
void ExpectProfileTablesRepeatTheCulvertSummaries(const std::vector<Table>& tables,
                                                  size_t culverts) {
  for (int c = 0; c < static_cast<int>(culverts); ++c) {
    const Table* culvert = Find(tables, 1, c);
    const Table* profile = Find(tables, 2, c);
    ASSERT_TRUE(culvert && profile) << "culvert " << c;
    int shared = 0;
    for (const auto& [label, cells] : profile->rows) {
      for (const auto& [other, expected] : culvert->rows) {
        if (other != label) continue;
        EXPECT_EQ(cells, expected) << "culvert " << c << " row " << label;
        ++shared;
      }
    }
    EXPECT_GE(shared, 4) << "culvert " << c;
  }
}

// Each flow record gives its culvert table's flow type, and a type always has its name ("0-"
// alone is a record that lost its flow).
void ExpectRecordsGiveTheTablesFlowTypes(const std::vector<Table>& tables, const std::string& rsql,
                                         size_t expectedRecords) {
  std::istringstream in(rsql);
  std::string line;
  int culvert = -1, flow = -1;
  size_t records = 0;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.rfind("Culvert: ", 0) == 0) culvert = std::atoi(line.c_str() + 9);
    if (line.rfind("FlowProfile: ", 0) == 0) flow = std::atoi(line.c_str() + 13);
    if (line.rfind("FlowType: ", 0) != 0) continue;
    const Table* table = Find(tables, 1, culvert);
    ASSERT_TRUE(table && table->Row("Flow Type")) << "culvert " << culvert;
    const std::vector<std::string>& types = *table->Row("Flow Type");
    ASSERT_LT(static_cast<size_t>(flow), types.size());
    const std::string type = line.substr(10);
    EXPECT_EQ(type, types[static_cast<size_t>(flow)]) << "culvert " << culvert << " flow " << flow;
    EXPECT_GT(type.size(), type.find('-') + 1) << "culvert " << culvert << " flow " << flow;
    ++records;
  }
  EXPECT_EQ(records, expectedRecords);
}

TEST_P(ResultTablesAgree, BuiltCrossingsGiveOneAnswerInEveryTableAndRecord) {
  for (const Case& k : kCases) {
    SCOPED_TRACE(k.name);
    ECrossing x = MakeCrossing(k);
    std::string rst, rsql;
    Write(x, rst, rsql);
    const std::vector<Table> tables = ParseTables(rst);
    ExpectTheCrossingHeadwaterEverywhere(tables, k.breaks.size());
    ExpectProfileTablesRepeatTheCulvertSummaries(tables, k.breaks.size());
    // The user list names its first and last flows for each culvert.
    ExpectRecordsGiveTheTablesFlowTypes(tables, rsql, 2 * k.breaks.size());
  }
}

// An embedded arch beside a user-shaped barrel of two breaks: the balance leaves the arch's own
// headwater 0.24 ft below the crossing's at the second flow, and every flow carries water
// through the broken-back barrel.
TEST_P(ResultTablesAgree, EmbeddedArchBesideABrokenBackBarrel) {
  const std::string path =
      std::string(QV7_SOURCE_DIR) + "/tests/reports/data/embedded_arch_beside_broken_back.qv7";
  ASSERT_TRUE(ReadProjectFile(path, true).Complete());
  ASSERT_EQ(g_crossings.size(), 1u);
  SetUnitSystemFlag(GetParam());
  ECrossing x = g_crossings[0];
  std::string rst, rsql;
  Write(x, rst, rsql);
  const std::vector<Table> tables = ParseTables(rst);
  ExpectTheCrossingHeadwaterEverywhere(tables, 2);
  ExpectProfileTablesRepeatTheCulvertSummaries(tables, 2);
  // Recurrence flows: every named flow has its record.
  ExpectRecordsGiveTheTablesFlowTypes(tables, rsql, 2 * 9);
}

// Drawing any flow's profile, the first included, changes no result of the analysed crossing.
TEST_P(ResultTablesAgree, DrawingAProfileChangesNoResult) {
  for (const Case& k : kCases) {
    SCOPED_TRACE(k.name);
    ECrossing x = MakeCrossing(k);
    GetCrossingAnalysis().AnalyzeCrossing(x, false);
    ASSERT_TRUE(x.m_computed);
    const EQV7Output before = x.m_output;
    const std::vector<EQV7CulvertCalcs> culverts = x.m_culverts;
    const int flows = x.m_output.m_crossingFlow.GetNumFlows() - 1;
    for (size_t c = 0; c < x.m_culverts.size(); ++c) {
      for (int f = 0; f < flows; ++f) {
        GetCrossingAnalysis().ComputeWaterSurfaceProfile(x.m_culverts[c], f, static_cast<int>(c),
                                                         x);
        const EQV7Output& after = x.m_output;
        EXPECT_EQ(after.m_headwaterElev, before.m_headwaterElev)
            << "culvert " << c << " flow " << f;
        EXPECT_EQ(after.m_culvertHeadwaterElev, before.m_culvertHeadwaterElev);
        EXPECT_EQ(after.m_QP, before.m_QP);
        EXPECT_EQ(after.m_TICH, before.m_TICH);
        EXPECT_EQ(after.m_TOCH, before.m_TOCH);
        EXPECT_EQ(after.m_flowTypeCodeTable, before.m_flowTypeCodeTable);
        EXPECT_EQ(after.m_flowTypeTextTable, before.m_flowTypeTextTable);
        EXPECT_EQ(after.m_TDOUT, before.m_TDOUT);
        EXPECT_EQ(after.m_TVEL, before.m_TVEL);
        for (size_t k2 = 0; k2 < culverts.size(); ++k2) {
          const auto& was = culverts[k2].m_brokenBackData;
          const auto& now = x.m_culverts[k2].m_brokenBackData;
          for (const auto& [a, b] : {std::pair{&was.m_upperBarrel, &now.m_upperBarrel},
                                     std::pair{&was.m_middleBarrel, &now.m_middleBarrel},
                                     std::pair{&was.m_lowerBarrel, &now.m_lowerBarrel}}) {
            EXPECT_EQ(b->m_flowTypeVec, a->m_flowTypeVec)
                << "culvert " << k2 << " after flow " << f;
            EXPECT_EQ(b->m_flowTypeNameVec, a->m_flowTypeNameVec);
            EXPECT_EQ(b->m_criticalDepthVec, a->m_criticalDepthVec);
            EXPECT_EQ(b->m_dsDepthVec, a->m_dsDepthVec);
          }
        }
      }
    }
  }
}

// The tailwater velocity is the channel's at the tailwater depth, whichever barrel's table
// shows it: a broken-back pipe set 4 ft above a straight one carries nothing at the lowest
// flows, and its culvert summary still shows the channel's velocity there. Prismatic channels
// by hand, V = Q / (y (b + z y)); every channel type against the straight pipe's table.
TEST_P(ResultTablesAgree, ADryBrokenBackBarrelShowsTheChannelsTailwaterVelocity) {
  struct Channel {
    const char* name;
    int type;
    double width, sideSlope;  // ft, H:V
  } channels[] = {{"rectangular", kTailwaterRectangular, 12.0, 0.0},
                  {"trapezoidal", kTailwaterTrapezoidal, 8.0, 2.0},
                  {"triangular", kTailwaterTriangular, 0.0, 3.0},
                  {"constant elevation", kTailwaterConstantElevation, 0.0, 0.0}};
  const double perFt = GetParam() ? 0.3048 : 1.0;  // display length per ft
  for (int breaks : {1, 2}) {
    for (const Channel& ch : channels) {
      SCOPED_TRACE(std::string(ch.name) + (breaks == 1 ? ", one break" : ", two breaks"));
      ECrossing x = MakeCrossing({"dry broken-back pipe", {0, breaks}, {0.0, 4.0}});
      TailwaterChannelData& tw = x.m_tailwaterChannel;
      tw.m_channelType = ch.type;
      tw.m_bottomWidth = ch.width;
      tw.m_sideSlope = ch.sideSlope;
      if (ch.type == kTailwaterConstantElevation) x.m_output.m_TWELEV = {102.0};
      std::string rst, rsql;
      Write(x, rst, rsql);
      const std::vector<Table> tables = ParseTables(rst);
      const Table* straight = Find(tables, 1, 0);
      const Table* broken = Find(tables, 1, 1);
      ASSERT_TRUE(straight && broken);
      const auto* flows = broken->Row("Culvert Discharge");
      const auto* velocity = broken->Row("Tailwater Velocity");
      const auto* expected = straight->Row("Tailwater Velocity");
      ASSERT_TRUE(flows && velocity && expected);
      EXPECT_EQ(*velocity, *expected);
      ASSERT_GE(flows->size(), 1u);
      EXPECT_EQ(std::atof((*flows)[0].c_str()), 0.0) << "the raised pipe carries flow at row 0";
      if (ch.type == kTailwaterConstantElevation) continue;
      for (size_t i = 0; i < velocity->size(); ++i) {
        const double q = x.m_output.m_crossingFlow.GetFlowFromIndex(static_cast<int>(i));
        const double y = x.m_output.m_TWDEPTH[i];
        const double v = q / (y * (ch.width + ch.sideSlope * y));
        // The table shows two decimals.
        EXPECT_NEAR(std::atof((*velocity)[i].c_str()), v * perFt, 0.005 + 1e-9) << "row " << i;
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Units, ResultTablesAgree, ::testing::Values(0, 1),
                         [](const auto& info) { return info.param ? "SI" : "US"; });

}  // namespace

}  // namespace result_tables_agree_test_file
