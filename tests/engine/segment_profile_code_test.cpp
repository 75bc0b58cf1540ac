// Broken-back segment profile codes: the refinement of a segment run's provisional
// code, the code texts, the flow types and the order of the per-flow lists.

#include <gtest/gtest.h>

#include <string>

#include "engine/records/broken_back_data.h"

namespace segment_profile_code_test_file {

namespace {

using brokenBack::BrokenBackCulvertData;

// Builds a segment with just the fields the profile code depends on here. The flow type and list
// tests set the flow, normal depth and end depths themselves afterwards.
BrokenBackCulvertData Segment(double rise, double boundaryDepth, double yc, bool jump) {
  BrokenBackCulvertData s(2);
  s.m_rise = rise;
  s.m_downstreamBoundaryDepth = boundaryDepth;
  s.m_criticalDepth = yc;
  s.m_jumpInSegment = jump;
  return s;
}

// The provisional code fixes little more than the family of the profile; the jump flag and the
// downstream boundary depth settle the final code. With the rise at 4, a depth of 3.995 already
// counts as full, so M1 becomes 2, while 3.0 gives 3. For M2 the depth is compared with critical:
// a gap of 0.015 gives 5, a gap of 0.03 gives 6.
TEST(SegmentProfileCode, Refinement) {
  struct Row {
    const char* name;
    int provisional;
    // The jump flag outranks the incoming code: 16 with a jump and a full outlet ends as 13, and 7
    // without a jump falls to 9 even though the depth is critical.
    double boundaryDepth, yc;
    bool jump;
    int code;
    const char* text;
  } rows[] = {
      {"M2 critical within 0.015", 4, 2.0, 2.015, false, 5, "M2c"},
      {"M2 0.03 from critical", 4, 2.0, 2.03, false, 6, "M2t"},
      {"M1 full at the outlet", 1, 3.995, 1.0, false, 2, "M1f"},
      {"M1 below the crown", 3, 3.0, 1.0, false, 3, "M1t"},
      {"M2 jump, critical", 7, 2.0, 2.0, true, 8, "JM2c"},
      {"M2 jump, not critical", 8, 2.0, 1.0, true, 7, "JM2t"},
      {"M3 without a jump", 7, 2.0, 2.0, false, 9, "M3"},
      {"S1 full", 10, 4.0, 2.0, false, 11, "S1f"},
      {"S1 free", 14, 3.0, 2.0, false, 12, "S1t"},
      {"S1 jump, full", 12, 4.0, 2.0, true, 13, "JS1f"},
      {"S2 jump, free", 15, 3.0, 2.0, true, 14, "JS1t"},
      {"S2 without a jump", 15, 3.0, 2.0, false, 15, "S2n"},
      {"S3 without a jump", 16, 3.0, 2.0, false, 16, "S3"},
      {"S3 jump, full", 16, 4.0, 2.0, true, 13, "JS1f"},
      {"full barrel", 26, 4.0, 2.0, false, 26, "FF"},
      {"full under pressure", 27, 4.0, 2.0, false, 27, "FFf"},
      {"full, tailwater", 28, 4.0, 2.0, false, 28, "Fft"},
      {"full, critical", 29, 4.0, 2.0, false, 29, "Ffc"},
      {"outside the table", 30, 4.0, 2.0, false, 30, ""},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    BrokenBackCulvertData s = Segment(4.0, r.boundaryDepth, r.yc, r.jump);
    int code = r.provisional;
    s.RefineProfileCode(code);
    EXPECT_EQ(code, r.code);
    // Refinement writes its result both to the caller's variable and to the segment, and the two
    // must agree.
    EXPECT_EQ(s.m_profileCode, r.code);
    // Putting the provisional code back shows that the name is not a plain lookup of the stored
    // code: 4 must still read M2c or M2t, depending on the depths.
    s.m_profileCode = r.provisional;
    EXPECT_EQ(s.GetProfileTypeName(), r.text);
  }
}

// For these codes the outlet letter is taken from m_profileText instead of being worked out from
// depths. Codes 18, 22 and 0 ignore it. The J of 21 and 25 comes from the code, since the jump
// flag is off here.
TEST(SegmentProfileCode, OutletLetterFollowsTheOpenCodes) {
  BrokenBackCulvertData s = Segment(4.0, 2.0, 1.0, false);
  s.m_profileText = "c";
  // The list's element type is deduced from the first entry, the one that spells out its pair
  // type; the braced entries after it rely on that.
  for (auto [code, text] : {std::pair<int, const char*>{19, "H2c"},
                            {20, "H3c"},
                            {21, "JH2c"},
                            {23, "A2c"},
                            {24, "A3c"},
                            {25, "JA2c"},
                            {18, "H"},
                            {22, "A"},
                            {0, "NF"}}) {
    s.m_profileCode = code;
    EXPECT_EQ(s.GetProfileTypeName(), text) << code;
  }
}

// The rows follow the order of decisions: negligible flow, horizontal barrel, steep or mild, then
// whether headwater and outlet reach the rise of 4. A headwater equal to the rise already counts
// as submerged.
TEST(SegmentProfileCode, FlowTypes) {
  struct Row {
    const char* name;
    double flow;
    bool flat;
    // Equal normal and critical depths (2.0 and 2.0) are classed as steep, giving type 5 under a
    // submerged inlet.
    double yn, yc, headwater, outletDepth;
    int code;
    // A full length of 49.995 out of 50 passes as full over the length and gives type 6; 40 out of
    // 50 gives type 7.
    double horizontalLength, lengthFull;
    int flowType;
  } rows[] = {
      {"no flow", 0.01, false, 1.0, 2.0, 1.0, 1.0, 15, 0, 0, 0},
      {"horizontal", 5.0, true, 1.0, 2.0, 1.0, 1.0, 19, 0, 0, 7},
      {"steep, headwater below the rise", 5.0, false, 1.0, 2.0, 3.0, 1.0, 15, 0, 0, 1},
      {"steep, submerged inlet", 5.0, false, 2.0, 2.0, 4.0, 1.0, 15, 0, 0, 5},
      {"mild M2c", 5.0, false, 3.0, 2.0, 3.0, 2.0, 4, 0, 0, 2},
      {"mild, otherwise", 5.0, false, 3.0, 2.0, 3.0, 2.0, 1, 0, 0, 3},
      {"mild, both ends full, full code", 5.0, false, 3.0, 2.0, 4.0, 4.0, 26, 0, 0, 4},
      {"mild, both ends full, profile code", 5.0, false, 3.0, 2.0, 4.0, 4.0, 1, 0, 0, 3},
      {"mild, free outlet, full code", 5.0, false, 3.0, 2.0, 4.0, 3.0, 28, 0, 0, 6},
      {"mild, free outlet, full over the length", 5.0, false, 3.0, 2.0, 4.0, 3.0, 4, 50.0, 49.995,
       6},
      {"mild, free outlet, otherwise", 5.0, false, 3.0, 2.0, 4.0, 3.0, 4, 50.0, 40.0, 7},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    // Passing yc as the boundary depth too lets provisional code 4 resolve to M2c, which the type
    // 2 row needs.
    BrokenBackCulvertData s = Segment(4.0, r.yc, r.yc, false);  // critical at the outlet
    s.m_flow = r.flow;
    s.m_horizontalBarrel = r.flat;
    s.m_normalDepth = r.yn;
    s.m_headwaterDepth = r.headwater;
    s.m_downstreamDepth = r.outletDepth;
    s.m_profileCode = r.code;
    s.m_horizontalLength = r.horizontalLength;
    s.m_lengthFull = r.lengthFull;
    s.m_profileText = "t";
    const std::string name = s.ClassifyFlowType();
    EXPECT_EQ(s.m_flowType, r.flowType);
    // The returned string is the profile name, not a name for the flow type, and asking again
    // after classification must give the same text.
    EXPECT_EQ(name, s.GetProfileTypeName());
  }
}

// One append adds one entry to every list, so an index means the same flow in all of them.
TEST(SegmentProfileCode, AppendAndClearFlowLists) {
  BrokenBackCulvertData s = Segment(4.0, 3.0, 1.5, false);
  s.m_normalDepth = 1.0;
  s.m_tailwaterVelocity = 2.0;
  s.m_profileCode = 15;
  s.m_flowType = 1;
  s.m_upstreamDepth = 5.0;  // above the rise: the lists hold the rise
  s.m_downstreamDepth = 1.25;
  s.m_upstreamVelocity = 6.0;
  s.m_downstreamVelocity = 7.0;
  s.AppendFlowResults();
  // The second flow leaves the outlet above the rise, so 4.5 must be stored as 4.0, while the
  // first entry stays at 1.25.
  s.m_downstreamDepth = 4.5;
  s.AppendFlowResults();
  EXPECT_EQ(s.m_normalDepthVec, (std::vector<double>{1.0, 1.0}));
  EXPECT_EQ(s.m_criticalDepthVec, (std::vector<double>{1.5, 1.5}));
  EXPECT_EQ(s.m_tailwaterVelocityVec, (std::vector<double>{2.0, 2.0}));
  EXPECT_EQ(s.m_flowTypeNameVec, (std::vector<std::string>{"S2n", "S2n"}));
  EXPECT_EQ(s.m_flowTypeVec, (std::vector<int>{1, 1}));
  EXPECT_EQ(s.m_usDepthVec, (std::vector<double>{4.0, 4.0}));
  EXPECT_EQ(s.m_dsDepthVec, (std::vector<double>{1.25, 4.0}));
  // The outlet depth and velocity lists carry the same values as the downstream ones, including
  // the limit at the rise.
  EXPECT_EQ(s.m_outletDepthVec, (std::vector<double>{1.25, 4.0}));
  EXPECT_EQ(s.m_outletVelocityVec, (std::vector<double>{7.0, 7.0}));
  EXPECT_EQ(s.m_usVelocityVec, (std::vector<double>{6.0, 6.0}));
  EXPECT_EQ(s.m_dsVelocityVec, (std::vector<double>{7.0, 7.0}));
  s.ClearFlowLists();
  for (const auto* list : {&s.m_normalDepthVec, &s.m_criticalDepthVec, &s.m_tailwaterVelocityVec,
                           &s.m_usDepthVec, &s.m_dsDepthVec, &s.m_outletDepthVec,
                           &s.m_outletVelocityVec, &s.m_usVelocityVec, &s.m_dsVelocityVec})
    EXPECT_TRUE(list->empty());
  // The name and type lists hold other element types, so they can't join the loop over the double
  // lists.
  EXPECT_TRUE(s.m_flowTypeNameVec.empty());
  EXPECT_TRUE(s.m_flowTypeVec.empty());
}

}  // namespace

}  // namespace segment_profile_code_test_file
