// The AOP and LOWFLOW blocks inside a crossing block. The reader makes their records through
// a factory; each record reads and writes its own block.
#pragma once

#include <memory>

#include "aop_data/low_flow_data.h"
#include "aop_data/reach_data.h"

class AopBlockFactory {
 public:
  virtual ~AopBlockFactory() = default;
  virtual std::shared_ptr<AOP::ReachData> MakeReachData();
  virtual std::shared_ptr<AOP::LowFlowData> MakeLowFlowData();
};

// The current factory: the default one when none is set.
AopBlockFactory& GetAopBlockFactory();
// Does not take ownership; nullptr restores the default.
void SetAopBlockFactory(AopBlockFactory* factory);
