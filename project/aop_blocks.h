// The AOP and LOWFLOW blocks inside a crossing block. The reader makes their records through
// a factory: the reach record reads and writes its own block; the default low-flow record
// keeps its block's raw lines and writes them back unchanged, so a project holding such a
// block loses nothing on save.
#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "aop/data/aop_data.h"
#include "aop/data/reach_data.h"

// The block's lines after its first line, up to and including ENDAOP.
class RawAopBlock {
 public:
  bool Read(FILE* file);
  bool Write(FILE* file, const char* firstLine) const;
  const std::vector<std::string>& lines() const { return m_lines; }

 private:
  std::vector<std::string> m_lines;
};

class PassThroughLowFlowData : public AOP::LowFlowData {
 public:
  bool WriteToFile(FILE* file) override { return m_block.Write(file, "LOWFLOW"); }
  bool ReadFromFile(FILE* file) override { return m_block.Read(file); }
  const RawAopBlock& block() const { return m_block; }

 private:
  RawAopBlock m_block;
};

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
