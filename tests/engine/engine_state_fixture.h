#pragma once
// Suites that compute whole crossings start from the default settings, fresh balance counters
// and the generated shape database.

#include <gtest/gtest.h>

#include "crossing_fixtures.h"
#include "engine/crossing/flow_balance.h"
#include "foundation/settings/analysis_options.h"
#include "foundation/settings/computation_settings.h"
#include "foundation/shape_db/shape_db.h"

namespace qv7test {

class EngineStateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetComputationSettings();
    ResetQBalanceCounters();
    ResetAnalysisOptions();
    EnsureShapeDatabase();
    ASSERT_FALSE(g_shapeDatabase.empty());
  }
  void TearDown() override { ResetAnalysisOptions(); }
};

}  // namespace qv7test
