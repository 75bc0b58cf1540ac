/*
 * Holds the pointer to the factory that makes AOP and LOWFLOW records; while it is null, a
 * file-level default object makes plain shared records.
 */
#include "project/aop_blocks.h"

namespace {
AopBlockFactory g_defaultFactory;
AopBlockFactory* g_factory = nullptr;
}  // namespace

std::shared_ptr<AOP::ReachData> AopBlockFactory::MakeReachData() {
  return std::make_shared<AOP::ReachData>();
}

std::shared_ptr<AOP::LowFlowData> AopBlockFactory::MakeLowFlowData() {
  return std::make_shared<AOP::LowFlowData>();
}

AopBlockFactory& GetAopBlockFactory() { return g_factory ? *g_factory : g_defaultFactory; }
void SetAopBlockFactory(AopBlockFactory* factory) { g_factory = factory; }
