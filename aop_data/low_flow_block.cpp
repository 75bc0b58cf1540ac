// The LOWFLOW block of a project file: only the low-flow input and the culvert-bed
// gradations are stored; the minimum threshold width is read but never written. Its cards
// are rows of the AOP block's table.

#include <string>

#include "aop_data/aop_block.h"
#include "aop_data/low_flow_data.h"

namespace AOP {

LowFlowCardToken ClassifyLowFlowCard(const std::string& word) {
  return ClassifyAopBlockCard(word).lowFlow;
}

bool LowFlowData::WriteToFile(FILE* file) {
  WriteAopBlockCards(file, *this);
  // A write the stream already knows failed is not reported as success.
  return std::ferror(file) == 0;
}

bool LowFlowData::ReadFromFile(FILE* file) {
  if (ReadAopBlockCards(file, *this)) {
    // Only the upper bed's rows show the values read; the lower beds' series stay.
    SetManningsNMethod(m_manningMethod);
    m_upperBedGradation.UpdateSeriesFromDValues();
    return true;
  }
  m_upperBedGradation.UpdateSeriesFromDValues();
  SetManningsNMethod(m_manningMethod);
  return false;
}

}  // namespace AOP
