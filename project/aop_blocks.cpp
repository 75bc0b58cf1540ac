#include "project/aop_blocks.h"

#include "foundation/card_format.h"
#include "foundation/text_helpers.h"

namespace {
AopBlockFactory g_defaultFactory;
AopBlockFactory* g_factory = nullptr;
}  // namespace

bool RawAopBlock::Read(FILE* file) {
  m_lines.clear();
  std::string line;
  while (ReadFileLine(line, file)) {
    m_lines.push_back(line);
    std::string word = line;
    TrimChars(word, kWhiteSpaceChars);
    if (word == "ENDAOP") return true;
  }
  return false;
}

bool RawAopBlock::Write(FILE* file, const char* firstLine) const {
  if (CardPrintf(file, "\n%s\n", firstLine) < 0) return false;
  for (const std::string& line : m_lines) {
    if (CardPrintf(file, "%s\n", line.c_str()) < 0) return false;
  }
  return true;
}

std::shared_ptr<AOP::ReachData> AopBlockFactory::MakeReachData() {
  return std::make_shared<AOP::ReachData>();
}

std::shared_ptr<AOP::LowFlowData> AopBlockFactory::MakeLowFlowData() {
  return std::make_shared<PassThroughLowFlowData>();
}

AopBlockFactory& GetAopBlockFactory() { return g_factory ? *g_factory : g_defaultFactory; }
void SetAopBlockFactory(AopBlockFactory* factory) { g_factory = factory; }
