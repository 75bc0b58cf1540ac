// Profile codes of broken-back segments: the final code of a segment run, its
// text, the flow type, the per-flow result lists, and the calculator factory.

#include <algorithm>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "engine/broken_back/calc.h"
#include "engine/records/broken_back_data.h"

namespace brokenBack {

namespace {

// Texts of codes 0 to 29; true marks the codes followed by the segment's outlet letter.
struct CodeText {
  const char* text;
  bool withLetter;
};

const CodeText kCodeTexts[] = {
    {"NF", false},  {"M1", false},  {"M1f", false},  {"M1t", false},  {"M2", true},
    {"M2c", false}, {"M2t", false}, {"JM2t", false}, {"JM2c", false}, {"M3", true},
    {"S1n", false}, {"S1f", false}, {"S1t", false},  {"JS1f", false}, {"JS1t", false},
    {"S2n", false}, {"S3", true},   {"S3n", true},   {"H", false},    {"H2", true},
    {"H3", true},   {"JH2", true},  {"A", false},    {"A2", true},    {"A3", true},
    {"JA2", true},  {"FF", false},  {"FFf", false},  {"Fft", false},  {"Ffc", false},
};
constexpr int kCodeCount = static_cast<int>(sizeof(kCodeTexts) / sizeof(kCodeTexts[0]));

constexpr int kFirstFullCode = 26;

BrokenBackCalcFactory& Factory() {
  static BrokenBackCalcFactory factory;
  return factory;
}

}  // namespace

void BrokenBackCulvertData::RefineProfileCode(int& code) {
  const double d = m_rise;
  const double ds = m_downstreamBoundaryDepth;
  const double yc = m_criticalDepth;
  const bool fullAtOutlet = d <= ds + 0.01;
  const bool criticalAtOutlet = ds - 0.02 <= yc && yc <= ds + 0.02;
  const int jumpCode = fullAtOutlet ? 13 : 14;
  if (code >= 1 && code <= 3) {
    code = fullAtOutlet ? 2 : 3;
  } else if (code >= 4 && code <= 6) {
    code = criticalAtOutlet ? 5 : 6;
  } else if (code >= 7 && code <= 9) {
    code = m_jumpInSegment ? (criticalAtOutlet ? 8 : 7) : 9;
  } else if (code >= 10 && code <= 14) {
    code = m_jumpInSegment ? jumpCode : (fullAtOutlet ? 11 : 12);
  } else if (code == 15 || code == 16) {
    if (m_jumpInSegment) code = jumpCode;
  }
  m_profileCode = code;
}

std::string BrokenBackCulvertData::GetProfileTypeName() {
  int code = m_profileCode;
  RefineProfileCode(code);
  if (code < 0 || code >= kCodeCount) return std::string();
  std::string text = kCodeTexts[code].text;
  if (kCodeTexts[code].withLetter) text += m_profileText;
  return text;
}

std::string BrokenBackCulvertData::ClassifyFlowType() {
  const std::string name = GetProfileTypeName();
  const double hw = m_headwaterDepth;
  const double d = m_rise;
  const double yo = m_downstreamDepth;
  const int code = m_profileCode;
  if (m_flow <= 0.01) {
    m_flowType = 0;
  } else if (m_horizontalBarrel || m_adverseBarrel) {
    m_flowType = 7;
  } else if (m_normalDepth <= m_criticalDepth) {
    m_flowType = hw >= d ? 5 : 1;
  } else if (hw < d) {
    m_flowType = (code == 5 && yo < d) ? 2 : 3;
  } else if (yo >= d) {
    m_flowType = code >= kFirstFullCode ? 4 : 3;
  } else if (code >= kFirstFullCode || m_horizontalLength <= m_lengthFull + 0.01) {
    m_flowType = 6;
  } else {
    m_flowType = 7;
  }
  return name;
}

void BrokenBackCulvertData::AppendFlowResults() {
  m_normalDepthVec.push_back(m_normalDepth);
  m_criticalDepthVec.push_back(m_criticalDepth);
  m_tailwaterVelocityVec.push_back(m_tailwaterVelocity);
  m_flowTypeNameVec.push_back(GetProfileTypeName());
  m_flowTypeVec.push_back(m_flowType);
  m_usDepthVec.push_back(std::min(m_upstreamDepth, m_rise));
  const double outletDepth = std::min(m_downstreamDepth, m_rise);
  m_dsDepthVec.push_back(outletDepth);
  m_outletDepthVec.push_back(outletDepth);
  m_outletVelocityVec.push_back(m_downstreamVelocity);
  m_usVelocityVec.push_back(m_upstreamVelocity);
  m_dsVelocityVec.push_back(m_downstreamVelocity);
}

void BrokenBackCulvertData::TakeFlowResults(const BrokenBackCulvertData& from) {
  if (&from == this) return;
  std::vector<double> BrokenBackCulvertData::*const lists[] = {
      &BrokenBackCulvertData::m_normalDepthVec,       &BrokenBackCulvertData::m_criticalDepthVec,
      &BrokenBackCulvertData::m_outletDepthVec,       &BrokenBackCulvertData::m_outletVelocityVec,
      &BrokenBackCulvertData::m_tailwaterVelocityVec, &BrokenBackCulvertData::m_usDepthVec,
      &BrokenBackCulvertData::m_dsDepthVec,           &BrokenBackCulvertData::m_usVelocityVec,
      &BrokenBackCulvertData::m_dsVelocityVec};
  // Moved aside and back, never copied: they hold an entry for every flow of the pass.
  std::vector<double> kept[std::size(lists)];
  for (std::size_t i = 0; i < std::size(lists); ++i) kept[i] = std::move(this->*lists[i]);
  std::vector<std::string> names = std::move(m_flowTypeNameVec);
  std::vector<int> types = std::move(m_flowTypeVec);
  *this = from;
  for (std::size_t i = 0; i < std::size(lists); ++i) this->*lists[i] = std::move(kept[i]);
  m_flowTypeNameVec = std::move(names);
  m_flowTypeVec = std::move(types);
}

void BrokenBackCulvertData::ClearFlowLists() {
  m_normalDepthVec.clear();
  m_criticalDepthVec.clear();
  m_tailwaterVelocityVec.clear();
  m_flowTypeNameVec.clear();
  m_flowTypeVec.clear();
  m_usDepthVec.clear();
  m_dsDepthVec.clear();
  m_outletDepthVec.clear();
  m_outletVelocityVec.clear();
  m_usVelocityVec.clear();
  m_dsVelocityVec.clear();
}

std::shared_ptr<BrokenBackCalc> MakeBrokenBackCalc() {
  if (Factory()) return Factory()();
  return std::make_shared<BrokenBackCalc>();
}

void SetBrokenBackCalcFactory(BrokenBackCalcFactory factory) { Factory() = std::move(factory); }

void ResetBrokenBackCalcFactory() { Factory() = nullptr; }

}  // namespace brokenBack
