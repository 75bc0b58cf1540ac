#pragma once
// The crossing the host-link suites ask about: one 3 ft concrete pipe, inlet invert 100 ft
// and outlet invert 99 ft, over a rectangular channel with its invert at 99 ft, under a
// paved road with its crest at 106 ft; analysed by the power-law fake unless a test says
// otherwise.

#include <gtest/gtest.h>

#include <string>

#include "app/shared_memory_link.h"
#include "crossing_fixtures.h"
#include "foundation/settings/command_line_options.h"
#include "power_law_analysis.h"
#include "project/project_store.h"

namespace qv7test {

constexpr const char* kHostGuid = "6b1c2d3e-4f50-4a61-8b72-93a4b5c6d7e8";
constexpr double kHostInlet = 100.0;  // ft
constexpr double kHostOutlet = 99.0;  // ft
constexpr double kHostCrest = 106.0;  // ft

inline ECrossing MakeHostCrossing() {
  ECrossing x(false);
  x.m_name = "Host Creek";
  x.m_culverts.push_back(CircularCulvert("Pipe", 3.0, kHostInlet, kHostOutlet));
  SetUserFlows(x, {10.0, 50.0, 100.0});
  SetRectangularChannel(x.m_tailwaterChannel, 10.0, 0.01, 0.035, kHostOutlet);
  SetPavedRoadway(x.m_roadway, kHostCrest);
  return x;
}

inline GuidValue HostGuid() {
  GuidValue g;
  StringToGuid(g, kHostGuid);
  return g;
}

class HostLinkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetProjectStore();
    ResetCommandLineOptions();
    ResetHostIdlePollCount();
    AddCrossing(MakeHostCrossing(), kHostGuid);
  }
  void TearDown() override {
    ResetProjectStore();
    ResetCommandLineOptions();
    ResetHostIdlePollCount();
  }
  ECrossing& Crossing() { return GetCrossing(0); }
  PowerLawAnalysis m_fake;
};

}  // namespace qv7test
