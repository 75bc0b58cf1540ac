// The WOLMANCOUNTCALC block (exact layout, reading back, older and damaged cards) and the
// computation of all its gradations together.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "channel/wolman_count.h"
#include "channel_test_support.h"

namespace wolman_count_test_file {

using WolmanCountCalcs::EWolmanCountCalcs;
using WolmanCountCalcs::ParticleCountCalcs::EParticleCountCalcs;
using WolmanCountCalcs::ParticleCountCalcs::kD100;
using WolmanCountCalcs::ParticleCountCalcs::kD50;

namespace {

const char* const kGuid = "6f1c2a7e-0d3b-4c5a-9e8f-1a2b3c4d5e6f";
const char* const kImageGuid = "0b6a3c1e-5f2d-4e8a-b7c9-d0e1f2a3b4c5";

// One riprap gradation (the standard profile's second class) and one pebble count.
EWolmanCountCalcs GoldenCount() {
  EWolmanCountCalcs w;
  w.m_name = "Reach gradations";
  w.m_notes = "Bar sample\r\nApron rock";
  w.m_latitude = 38.5;
  w.m_longitude = -105.25;
  EXPECT_TRUE(w.SetGuidFromText(kGuid));
  EParticleCountCalcs riprap;
  riprap.m_gradationName = "Apron rock";
  riprap.m_gradationType = 1;
  riprap.ApplyRiprapIndex(1);
  EParticleCountCalcs pebbles;
  pebbles.m_gradationName = "Bar sample";
  pebbles.m_particleSize = 2.5;
  pebbles.AddTransect();
  pebbles.m_transects[0].SetYValues({5, 10, 50});
  EXPECT_TRUE(pebbles.SetImageGuidFromText(kImageGuid));
  w.m_particleCounts = {riprap, pebbles};
  return w;
}

std::string Golden() {
  return qv7test::ReadFileBytes(std::string(QV7_SOURCE_DIR) +
                                "/tests/channel/data/wolman_count.golden");
}

std::string Written(EWolmanCountCalcs& a_count) {
  qv7test::ScopedTempDir dir;
  return channeltest::WriteCards(dir.path() + "out.txt",
                                 [&](FILE* f) { return a_count.WriteToFile(f); });
}

// Reading starts behind the block's first line, as an owner that recognised it would.
bool Read(EWolmanCountCalcs& a_count, const std::string& a_bytes) {
  const std::string first = "WOLMANCOUNTCALC\r\n";
  const bool hasFirst = a_bytes.compare(0, first.size(), first) == 0;
  const std::string body = hasFirst ? a_bytes.substr(first.size()) : a_bytes;
  return channeltest::ReadCards(body, [&](FILE* f) { return a_count.ReadFromFile(f); });
}

class WolmanCount : public ::testing::Test {
 protected:
  channeltest::DatabaseHome m_home;
};

}  // namespace

TEST_F(WolmanCount, WritesTheGoldenBlockAndReadsItBack) {
  EWolmanCountCalcs w = GoldenCount();
  const std::string golden = Golden();
  ASSERT_FALSE(golden.empty());
  EXPECT_EQ(Written(w), golden);

  EWolmanCountCalcs back;
  ASSERT_TRUE(Read(back, golden));
  EXPECT_EQ(Written(back), golden);
  EXPECT_EQ(back.m_name, "Reach gradations");
  EXPECT_EQ(back.m_notes, "Bar sample\r\nApron rock");
  EXPECT_EQ(back.m_latitude, 38.5);
  EXPECT_EQ(back.m_longitude, -105.25);
  EXPECT_EQ(back.GetGuidText(), kGuid);
  ASSERT_EQ(back.m_particleCounts.size(), 2u);
  const EParticleCountCalcs& riprap = back.m_particleCounts[0];
  EXPECT_EQ(riprap.m_gradationName, "Apron rock");
  EXPECT_EQ(riprap.m_riprapIndex, 1);
  // Reading RIPRAPINDEX computed the gradation at once: CLASS II, D50 11 in and 8 in.
  EXPECT_DOUBLE_EQ(riprap.m_dValues[kD50], 11);
  EXPECT_DOUBLE_EQ(riprap.m_lowerDValues[kD100], 15);
  const EParticleCountCalcs& pebbles = back.m_particleCounts[1];
  EXPECT_EQ(pebbles.m_particleSize, 2.5);
  EXPECT_EQ(pebbles.GetImageGuidText(), kImageGuid);
  ASSERT_EQ(pebbles.m_transects.size(), 1u);
  EXPECT_EQ(pebbles.m_transects[0].m_yValues, (std::vector<double>{5, 10, 50}));
}

TEST_F(WolmanCount, OlderNameCardAndReplacedCounts) {
  EWolmanCountCalcs w = GoldenCount();
  ASSERT_TRUE(Read(w,
                   "NAME                 \"Old name\"\r\nIMAGECOUNTS          4\r\n"
                   "ALLOWONLYONE         1\r\nPARTICLES            0\r\n"
                   "ENDWOLMANCOUNTCALC\r\n"));
  EXPECT_EQ(w.m_name, "Old name");
  EXPECT_TRUE(w.m_allowOnlyOne);
  EXPECT_TRUE(w.m_particleCounts.empty());
  EXPECT_EQ(w.m_notes, "Bar sample\r\nApron rock");  // a card not in the block stays
}

TEST_F(WolmanCount, EmptyCountComputesAndWritesNoBlock) {
  EWolmanCountCalcs w;
  EXPECT_EQ(w.m_name, "Rock/Sediment Gradation Analysis");
  EXPECT_EQ(w.GetCalcKind(), HydCalcs::kWolmanCountCalc);
  EXPECT_TRUE(w.HasAllTransects());
  EXPECT_TRUE(w.Compute());
  const std::string text = Written(w);
  EXPECT_NE(text.find("\r\nPARTICLES            0\r\nWOLMANCOUNTGUID      "), std::string::npos)
      << text;
  EXPECT_EQ(text.find("ENDPARTICLECOUNT"), std::string::npos);
}

TEST_F(WolmanCount, ACountWithoutTransectsStopsTheWholeComputation) {
  EWolmanCountCalcs w = GoldenCount();
  bool flag = false;
  ASSERT_TRUE(w.ComputeAll(flag));
  const EParticleCountCalcs before = w.m_particleCounts[1];
  EXPECT_DOUBLE_EQ(before.m_dValues[kD50], 10.25);  // as in the particle-count hand check
  // The pebbles change, and a third count has no transect: nothing is computed again.
  w.m_particleCounts[1].m_transects[0].SetYValues({1, 2});
  w.m_particleCounts.emplace_back();
  EXPECT_FALSE(w.HasAllTransects());
  EXPECT_FALSE(w.ComputeAll(flag));
  EXPECT_FALSE(w.Compute());
  EXPECT_EQ(w.m_particleCounts[1].m_dValues, before.m_dValues);
  EXPECT_EQ(w.m_particleCounts[1].m_classCounts, before.m_classCounts);
}

TEST_F(WolmanCount, DamagedCountsReadWhatIsThere) {
  // The golden block's first count, behind a count card no file could hold.
  const std::string golden = Golden();
  const std::size_t begin = golden.find("\tGRADATIONNAME");
  const std::size_t end = golden.find("\tENDPARTICLECOUNT\r\n") + 19;
  ASSERT_NE(begin, std::string::npos);
  const std::string oneBlock = golden.substr(begin, end - begin);
  EWolmanCountCalcs w;
  EXPECT_FALSE(Read(w, "PARTICLES            2000000\r\n" + oneBlock));
  ASSERT_EQ(w.m_particleCounts.size(), 1u);
  EXPECT_EQ(w.m_particleCounts[0].m_gradationName, "Apron rock");

  // The same for the transects of one count: one read, then the end of the file.
  const std::string transects =
      "\tTRANSECTS            999999999\r\nSERIESNAME           "
      "\"Only\"\r\nYSERIES              1\r\n7\r\nENDXYSERIES\r\n";
  EParticleCountCalcs c;
  EXPECT_FALSE(channeltest::ReadCards(transects, [&](FILE* f) { return c.ReadFromFile(f); }));
  ASSERT_EQ(c.m_transects.size(), 1u);
  EXPECT_EQ(c.m_transects[0].m_seriesName, "Only");
  EXPECT_EQ(c.m_transects[0].m_yValues, std::vector<double>{7});
}

}  // namespace wolman_count_test_file
