// The two feasibility tables (blocks, verdicts, Select rows) and the row counts of every page,
// against the limits and the count formulas worked out by hand.
#include <set>

#include "energy_dialog_fixture.h"
#include "foundation/settings/analysis_options.h"

namespace energy_dialog_test {
namespace energy_feasibility_test_file {
namespace {

using L = std::vector<std::string>;

class EnergyFeasibilityTest : public EnergyDialogTest {
 protected:
  // Culvert 0 of "Upper" at flow row 0 with the outlet's Froude number, tailwater and flow; the
  // dialog opens on that row in the mode, its table showing.
  ScriptedDesignPage& OpenTable(int mode, int externalType, double froude, double tailwater,
                                double flow = 100.0) {
    SetOutlet(0, 0, froude, tailwater, flow);
    Stored(0, 0).m_flowIndex = 0;
    Stored(0, 0).SetMode(mode);
    Stored(0, 0).SetViewAll(true);
    Stored(0, 0).m_external.m_selectedType = externalType;
    return Open();
  }
  // The rows of a block, "label|value", from the one below its heading to the next heading.
  L Block(const std::string& heading) {
    static const std::set<std::string> headings = {T::kIncreasedResistance,
                                                   T::kTumblingFlow,
                                                   T::kUsbr9,
                                                   T::kBoxDrop,
                                                   T::kStraightDrop,
                                                   T::kUsbr3,
                                                   T::kUsbr4,
                                                   T::kSaf,
                                                   T::kCsu,
                                                   T::kRiprap,
                                                   T::kContraCosta,
                                                   T::kHook,
                                                   T::kUsbr6Heading};
    const int first = Row(heading);
    L rows;
    if (first < 0) return {"<no block " + heading + ">"};
    for (int r = first + 1; r < Sheet().GetRowCount() && !headings.count(Cell(r, 0)); ++r)
      rows.push_back(Cell(r, 0) + "|" + Cell(r, 1));
    return rows;
  }
  bool HasSelect(const std::string& heading) {
    const int r = Row(heading);
    return r >= 0 && Cell(r + 1, 1) == T::kSelect &&
           Sheet().GetCellKind(r + 1, 1) != Sheet().GetCellKind(r + 1, 0);
  }
  // Rows shown are the rows written, and the last one is not blank.
  void ExpectNoSpareRows(ScriptedDesignPage& dialog) {
    EXPECT_EQ(Sheet().GetRowCount(), dialog.RowCursor() + 1);
    const int last = Sheet().GetRowCount() - 1;
    EXPECT_FALSE(Cell(last, 0).empty() && Cell(last, 1).empty()) << "blank last row " << last;
  }
};

const L kFeasible = {"|Select", "Feasibility|This Dissipator is Feasible"};

TEST_F(EnergyFeasibilityTest, DropStructureWithoutTailwaterListsBothReasons) {
  OpenTable(2, qv7Energy::kDsBox, 1.2, 0.0);
  EXPECT_EQ(Block(T::kBoxDrop),
            (L{"Restrictions|", "TailWater|REQUIRED", "Special Limitations|FROUDE < 1",
               "This Dissipator is not feasible!|", "Reasons|TW NEEDED", "|FR OUT OF RANGE"}));
  EXPECT_FALSE(HasSelect(T::kBoxDrop));
  // The limit labels are right-aligned, the others are not.
  const int restrictions = Row(T::kBoxDrop) + 1;
  EXPECT_EQ(Sheet().GetCell(restrictions + 1, 0)->GetFormat(), kTextRight);
  EXPECT_NE(Sheet().GetCell(restrictions + 4, 0)->GetFormat(), kTextRight);
}

TEST_F(EnergyFeasibilityTest, FroudeBoundsOfTheStreambedLevelBasins) {
  struct Case {
    const char* heading;
    double froude;
    bool feasible;
  };
  const Case cases[] = {
      {T::kRiprap, 2.999, true}, {T::kRiprap, 3.0, false}, {T::kHook, 1.79, false},
      {T::kHook, 1.8, true},     {T::kHook, 2.999, true},  {T::kHook, 3.0, false},
      {T::kCsu, 2.999, true},    {T::kCsu, 3.0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.heading << " at Fr " << c.froude);
    OpenTable(2, qv7Energy::kSlCsu, c.froude, 1.0);
    EXPECT_EQ(HasSelect(c.heading), c.feasible);
    const L block = Block(c.heading);
    if (c.feasible) {
      EXPECT_EQ(block.back(), "Feasibility|This Dissipator is Feasible");
    } else {
      ASSERT_GE(block.size(), 2u);
      EXPECT_EQ(block[block.size() - 2], "This Dissipator is not feasible!|");
      EXPECT_EQ(block.back(), "Reason|FR OUT OF RANGE");
    }
  }
}

TEST_F(EnergyFeasibilityTest, ContraCostaStaysFeasibleWhateverItsChecksFind) {
  OpenTable(2, qv7Energy::kSlContraCosta, 4.0, 3.0);  // Fr over 3, tailwater above 0.5 D
  EXPECT_TRUE(HasSelect(T::kContraCosta));
  EXPECT_EQ(Block(T::kContraCosta),
            (L{"|Select", "Restrictions|", "Froude Number|<3", "TailWater|<.5D",
               "Feasibility|This Dissipator is Feasible"}));
}

TEST_F(EnergyFeasibilityTest, UsbrSixLimitsStayInUsUnitsInSi) {
  for (int si : {0, 1}) {
    SetUnitSystemFlag(static_cast<unsigned char>(si));
    OpenTable(2, qv7Energy::kSlUsbr6, 0.5, 1.0, 400.0);
    EXPECT_EQ(Block(T::kUsbr6Heading),
              (L{"Restrictions|", "TailWater|DESIRABLE", "Special Limitations|Q < 400 cfs",
                 "Special Limitations|VO <  50 fps", "This Dissipator is not feasible!|",
                 "Reason|Q TOO HIGH"}))
        << si;
  }
}

TEST_F(EnergyFeasibilityTest, StillingBasinsHaveNoFroudeRow) {
  OpenTable(2, qv7Energy::kSbUsbr4, 20.0, 1.0);
  for (const char* basin : {T::kUsbr3, T::kUsbr4, T::kSaf}) {
    EXPECT_EQ(Block(basin), (L{"|Select", "Restrictions|", "TailWater|REQUIRED",
                               "Feasibility|This Dissipator is Feasible"}))
        << basin;
  }
}

// A basin whose design meets a basin Froude number outside the band of its length formula is
// not feasible, its reason naming the band: over outlet Froude numbers from 2 to 20 at a
// 20 ft basin width, each verdict follows the basin Froude number of its design.
TEST_F(EnergyFeasibilityTest, StillingBasinsOutsideTheirFroudeBandAreNotFeasible) {
  struct Basin {
    const char* heading;
    double low, high;
    const char* reason;
  } basins[] = {{T::kUsbr3, 4.5, 17.0, "BASIN FR OUT OF RANGE (4.5 TO 17)"},
                {T::kUsbr4, 2.5, 9.0, "BASIN FR OUT OF RANGE (2.5 TO 9)"},
                {T::kSaf, 1.7, 17.0, "BASIN FR OUT OF RANGE (1.7 TO 17)"}};
  int feasible = 0, notFeasible = 0;
  for (double froude = 2.0; froude <= 20.0; froude += 1.0) {
    SetOutlet(0, 0, froude, 1.0, 150.0);
    auto& set = Stored(0, 0).m_external.m_stillingBasins;
    set.m_usbr3.SetBasinWidth(20.0);
    set.m_usbr4.SetBasinWidth(20.0);
    std::vector<bool> outside;
    for (int k = 0; k < 3; ++k) {
      qv7Energy::EnergyDissipationData copy = Stored(0, 0);
      const std::unique_ptr<qv7Energy::EEnergyDissipator> d =
          qv7Energy::MakeDissipator(copy, qv7Energy::kSbUsbr3 + k);
      auto& basin = static_cast<qv7Energy::EDissStillingBasinData&>(d->Data());
      basin.SetCulvert(0);
      const bool designed = d->Compute(g_crossings[0], 0);
      const double fr = basin.GetBasinFroude();
      outside.push_back(!designed && fr > 0.0 && (fr < basins[k].low || fr >= basins[k].high) &&
                        basin.GetWarning().find("BASIN FROUDE NUMBER") != std::string::npos);
    }
    OpenTable(2, qv7Energy::kSbUsbr3, froude, 1.0, 150.0);
    for (int k = 0; k < 3; ++k) {
      const L block = Block(basins[k].heading);
      if (outside[static_cast<size_t>(k)]) {
        ++notFeasible;
        EXPECT_EQ(block,
                  (L{"Restrictions|", "TailWater|REQUIRED", "This Dissipator is not feasible!|",
                     std::string("Reason|") + basins[k].reason}))
            << basins[k].heading << " " << froude;
        EXPECT_FALSE(HasSelect(basins[k].heading));
      } else {
        ++feasible;
        EXPECT_EQ(block.back(), "Feasibility|This Dissipator is Feasible")
            << basins[k].heading << " " << froude;
      }
    }
  }
  EXPECT_GT(notFeasible, 0);
  EXPECT_GT(feasible, 0);
}

TEST_F(EnergyFeasibilityTest, CategoryAndTypeCellsOfADropStructure) {
  OpenTable(2, qv7Energy::kDsStraight, 0.5, 1.0);
  EXPECT_EQ(Cell(14, 0), T::kExternalData);
  EXPECT_EQ(Cell(15, 0) + "|" + Cell(15, 1), "External Dissipator Category|Drop Structures");
  EXPECT_EQ(Cell(16, 0) + "|" + Cell(16, 1), "External Dissipator Type|View All");
  EXPECT_EQ(Cell(17, 0), T::kBoxDrop);
  EXPECT_LT(Row(T::kBoxDrop), Row(T::kStraightDrop));
  EXPECT_EQ(Sheet().GetCell(17, 0)->GetImage(), CDlgEnergyDissipation::kHelpImage);
}

TEST_F(EnergyFeasibilityTest, SelectUnderTheSafBasinOpensItsDesignPage) {
  ScriptedDesignPage& dialog = OpenTable(2, qv7Energy::kSbUsbr3, 0.5, 1.0);
  ASSERT_TRUE(Grid().clickButton(Row(T::kSaf) + 1, 1));
  EXPECT_EQ(dialog.Record().m_external.m_selectedType, qv7Energy::kSbSaf);
  EXPECT_EQ(dialog.calls, L{"external"});
  EXPECT_FALSE(dialog.ViewAll());
  EXPECT_FALSE(dialog.Record().GetViewAll());
  // Picking in the table leaves the remembered type of the category alone.
  EXPECT_EQ(dialog.LastType(1), qv7Energy::kSbUsbr3);
}

TEST_F(EnergyFeasibilityTest, InternalTableTakesTheVariantsOfTheShape) {
  ScriptedDesignPage& dialog = OpenTable(1, qv7Energy::kDsBox, 0.5, 1.0);  // the box culvert
  EXPECT_EQ(Cell(15, 0) + "|" + Cell(15, 1), "Type of Dissipator|View All");
  const qv7Energy::InternalDissipatorSet& set = dialog.Record().m_internal;
  EXPECT_GT(set.m_tumFlowBox.GetNumReasons(), 0);
  EXPECT_EQ(set.m_tumFlowCirc.GetNumReasons(), 0);  // never checked
  // Fr 0.5 and a slope of 0.02: the box tumbling flow fails twice.
  EXPECT_EQ(
      Block(T::kTumblingFlow),
      (L{"Restrictions|", "Froude Number|> 1", "Special Limitations|4<SO<25",
         "Special Limitations|Inlet Control",
         "Special Limitations|Culvert must be either a Concrete Box or Circular",
         "This Dissipator is not feasible!|", "Reasons|FR OUT OF RANGE", "|SO OUT OF RANGE"}));
  EXPECT_EQ(Block(T::kIncreasedResistance),
            (L{"|Select", "Restrictions|",
               "Special Limitations|Culvert must be either a Concrete Box or Circular",
               "Feasibility|This Dissipator is Feasible"}));
  EXPECT_EQ(Block(T::kUsbr9), kFeasible);  // no restrictions at all

  g_crossings[0].m_culverts[0].m_shapeCode = 1;
  Driver().choose(kModes, 1);
  EXPECT_GT(set.m_tumFlowCirc.GetNumReasons(), 0);
}

TEST_F(EnergyFeasibilityTest, APipeArchFailsBothShapedKinds) {
  g_currentCrossing = 1;
  Stored(1, 0).SetMode(1);
  Stored(1, 0).SetViewAll(true);
  Open();
  EXPECT_EQ(
      Block(T::kIncreasedResistance),
      (L{"Restrictions|", "Special Limitations|Culvert must be either a Concrete Box or Circular",
         "This Dissipator is not feasible!|",
         "Reason|Culvert is not a Concrete Box or a Circular culvert"}));
  const L tumbling = Block(T::kTumblingFlow);
  EXPECT_NE(std::find(tumbling.begin(), tumbling.end(),
                      "|Culvert is not a Concrete Box or a Circular culvert"),
            tumbling.end());
  EXPECT_EQ(tumbling[6], "Reasons|FR OUT OF RANGE");
  EXPECT_EQ(Block(T::kUsbr9), kFeasible);
  EXPECT_EQ(Cell(15, 1), T::kViewAll);
}

// ---- counts ----

// L(d) of the kinds, by their limits: heading + Froude + tailwater + other limits.
constexpr int kLIncRes = 2, kLTumbling = 5, kLDrop = 3, kLBasin = 2, kLCsu = 3, kLRiprap = 2,
              kLContraCosta = 3, kLHook = 2, kLUsbr6 = 4;

TEST_F(EnergyFeasibilityTest, FeasibilityCountsAgainstTheFormulas) {
  // B(d) = L + 1 + n + 2, the last of a table L + 1 + n; Contra Costa L + 3.
  auto b = [](int l, int n) { return l + 1 + n + 2; };
  struct Case {
    const char* what;
    int mode, type;
    double froude, tailwater, flow;
    int count;    // by the formulas
    int written;  // rows of the page, worked out block by block
  };
  const Case cases[] = {
      // Internal, box: increased resistance feasible (5 rows), tumbling flow FR and SO (9), USBR IX (3).
      {"internal box", 1, 8, 0.5, 1.0, 100, 16 + b(kLIncRes, 0) + b(kLTumbling, 2) + 1,
       16 + 5 + 9 + 3},
      // Drop structures at TW 0, Fr 1.2: both fail twice (heading, 3 limits, red, 2 reasons each).
      {"drops infeasible", 2, 8, 1.2, 0.0, 100, 19 + b(kLDrop, 2) + kLDrop + 1 + 2, 17 + 7 + 7},
      {"drops feasible", 2, 9, 0.5, 1.0, 100, 19 + b(kLDrop, 0) + kLDrop + 1, 17 + 6 + 6},
      // Stilling basins: all feasible with tailwater, all fail without.
      {"basins feasible", 2, 10, 0.5, 1.0, 100, 19 + 2 * b(kLBasin, 0) + kLBasin + 1, 17 + 3 * 5},
      {"basins infeasible", 2, 12, 0.5, 0.0, 100, 19 + 2 * b(kLBasin, 1) + kLBasin + 1 + 1,
       17 + 3 * 5},
      // Streambed level at Fr 4 with tailwater: CSU, riprap, hook fail on Fr, Contra Costa stays,
      // USBR VI is feasible.
      {"streambed", 2, 13, 4.0, 1.0, 100,
       19 + b(kLCsu, 1) + b(kLRiprap, 1) + kLContraCosta + 3 + b(kLHook, 1) + kLUsbr6 + 1,
       17 + 6 + 5 + 6 + 5 + 7},
      {"type outside the categories", 2, 3, 0.5, 1.0, 100, 16, 17},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScriptedDesignPage& dialog = OpenTable(c.mode, c.type, c.froude, c.tailwater, c.flow);
    EXPECT_EQ(dialog.RowCount(), c.count);
    EXPECT_EQ(Sheet().GetRowCount(), c.written);
    ExpectNoSpareRows(dialog);
    if (c.mode == 2) {
      // The external count includes the Select rows that failed blocks remove.
      int removed = 0;
      for (int t = 8; t <= 17; ++t) {
        const std::string heading = EnergyDis::ExternalTypeName(t);
        if (EnergyDis::ExternalCategory(t) == EnergyDis::ExternalCategory(c.type) &&
            Row(heading) >= 0 && !HasSelect(heading))
          ++removed;
      }
      if (EnergyDis::ExternalCategory(c.type) >= 0) {
        EXPECT_EQ(dialog.RowCount(), c.written + removed);
      }
    }
  }
}

TEST_F(EnergyFeasibilityTest, DesignCountOfAFeasibleUsbrNineGivesItsDefaultsOnce) {
  ScriptedDesignPage& dialog = OpenTable(1, qv7Energy::kDsBox, 0.5, 1.0);
  dialog.rows = {{T::kApproachChannelSlope, 0.0, "", ""}};
  ASSERT_TRUE(Grid().clickButton(Row(T::kUsbr9) + 1, 1));
  qv7Energy::EDissUsbr9Data& apron = dialog.Record().m_internal.m_usbr9;
  qv7Energy::EDissUsbr9 calc(apron);
  EXPECT_TRUE(apron.IsApproachChannelSlopeSet());
  EXPECT_TRUE(apron.IsVerticalDropHeightSet());
  EXPECT_TRUE(apron.IsApronSlopeSet());
  EXPECT_TRUE(apron.IsApronWidthSet());
  Grid().edit(Row(T::kApproachChannelSlope), 1, "0.07");
  EXPECT_DOUBLE_EQ(apron.GetApproachChannelSlope(), 0.07);
  Driver().choose(kModes, 1);
  ASSERT_TRUE(Grid().clickButton(Row(T::kUsbr9) + 1, 1));
  EXPECT_DOUBLE_EQ(apron.GetApproachChannelSlope(), 0.07);
  // 17 + L 0, + 7, + 2 when the approach flow is supercritical, + 20 or + 1 by the design.
  const bool subcritical = calc.IsApproachFlowSubcritical(g_crossings[0], 0);
  const int designed = dialog.RowCount() - 17 - 7 - (subcritical ? 0 : 2);
  EXPECT_TRUE(designed == 20 || designed == 1) << dialog.RowCount();
}

TEST_F(EnergyFeasibilityTest, InfeasibleTumblingFlowCountsItsReasonsAndGetsNoDefault) {
  g_crossings[0].m_culverts[0].m_shapeCode = 1;
  SetOutlet(0, 0, 0.5, 1.0);
  Stored(0, 0).m_flowIndex = 0;
  Stored(0, 0).SetMode(1);
  Stored(0, 0).SetViewAll(false);
  Stored(0, 0).m_internal.m_selectedType = qv7Energy::kTumFlowCirc;
  ScriptedDesignPage& dialog = Open();
  EXPECT_EQ(dialog.RowCount(), 17 + kLTumbling + 2);  // FR and SO out of range
  EXPECT_FALSE(dialog.Record().m_internal.m_tumFlowCirc.IsEnlargedDiameterSet());
}

TEST_F(EnergyFeasibilityTest, ExternalDesignCounts) {
  auto open = [this](int type, double froude, double tailwater, int saf) -> ScriptedDesignPage& {
    SetOutlet(0, 0, froude, tailwater);
    Stored(0, 0).m_flowIndex = 0;
    Stored(0, 0).SetMode(2);
    Stored(0, 0).SetViewAll(false);
    Stored(0, 0).m_external.m_selectedType = type;
    Stored(0, 0).m_external.m_stillingBasins.m_saf.SetShapeOption(saf);
    Stored(0, 0).m_external.m_stillingBasins.m_saf.SetSidewallFlare(2.0);
    qv7Energy::EDissSlContraCostaData& costa =
        Stored(0, 0).m_external.m_streambedLevel.m_contraCosta;
    costa.SetBaffleHeightRatio(4.0);
    costa.SetEndSillRatio(0.08);
    costa.SetBasinWidth(20.0);
    return Open();
  };
  // SAF: "Flared" counts 3 rows more than "Rectangular".
  const int rectangular = open(qv7Energy::kSbSaf, 5.0, 3.0, 1).RowCount();
  const int flared = open(qv7Energy::kSbSaf, 5.0, 3.0, 2).RowCount();
  EXPECT_EQ(flared - rectangular, 3);
  // A Contra Costa basin failing its checks is still designed: 18 + L + 14 + 19.
  ScriptedDesignPage& costa = open(qv7Energy::kSlContraCosta, 4.0, 3.0, 1);
  EXPECT_GT(costa.Record().m_external.m_streambedLevel.m_contraCosta.GetNumReasons(), 0);
  EXPECT_GT(costa.Record().m_external.m_streambedLevel.m_contraCosta.GetBasinLength(), 0.0);
  EXPECT_EQ(costa.RowCount(), 18 + kLContraCosta + 14 + 19);
  // An infeasible hook counts its reason and gets no downstream width.
  ScriptedDesignPage& hook = open(qv7Energy::kSlHook, 0.5, 1.0, 1);
  EXPECT_EQ(hook.RowCount(), 18 + kLHook + 1);
  EXPECT_FALSE(hook.Record().m_external.m_streambedLevel.m_hook.IsDownstreamWidthSet());
  // An infeasible drop structure: 17 + L + 1 + n.
  EXPECT_EQ(open(qv7Energy::kDsBox, 1.2, 0.0, 1).RowCount(), 17 + kLDrop + 1 + 2);
  // The stub design pages show exactly the rows they write.
  ExpectNoSpareRows(hook);
  // Riprap at Fr 2 from a box: ye is the outlet depth, 1 ft, so TW / ye is the tailwater; at
  // exactly 0.75 the 13 rows of the downstream table come in: 18 + L + 5 + 24 (+ 13).
  for (double tailwater : {0.75, 0.7499}) {
    Stored(0, 0).m_external.m_streambedLevel.m_riprap.SetD50(0.5);
    Stored(0, 0).m_external.m_streambedLevel.m_riprap.SetDMax(1.0);
    ScriptedDesignPage& riprap = open(qv7Energy::kSlRiprap, 2.0, tailwater, 1);
    EXPECT_EQ(riprap.RowCount(), 18 + kLRiprap + 5 + 24 + (tailwater >= 0.75 ? 13 : 0))
        << tailwater;
  }
}

TEST_F(EnergyFeasibilityTest, NonCircularShapesCountTheBoxVariants) {
  g_currentCrossing = 1;
  Stored(1, 0).SetMode(1);
  Stored(1, 0).SetViewAll(true);
  ScriptedDesignPage& dialog = Open();
  const qv7Energy::InternalDissipatorSet& set = dialog.Record().m_internal;
  EXPECT_EQ(set.m_incResBox.GetNumReasons(), 1);
  EXPECT_EQ(set.m_incResCirc.GetNumReasons(), 0);
  // 16 + B(inc. res., 1 reason) + B(tumbling, 3 reasons) + USBR IX 1.
  EXPECT_EQ(dialog.RowCount(), 16 + (kLIncRes + 1 + 1 + 2) + (kLTumbling + 1 + 3 + 2) + 1);
}

}  // namespace
}  // namespace energy_feasibility_test_file
}  // namespace energy_dialog_test
