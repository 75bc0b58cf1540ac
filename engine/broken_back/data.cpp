#include "engine/records/broken_back_data.h"

namespace brokenBack {

BrokenBackCulvertData::BrokenBackCulvertData(const int& segmentIndex)
    : m_segmentIndex(segmentIndex) {}

BrokenBackCulvertData::~BrokenBackCulvertData() = default;

namespace {
const int kUpper = 0;
const int kMiddle = 1;
const int kLower = 2;
}  // namespace

BrokenBackData::BrokenBackData()
    : m_upperBarrel(kUpper), m_middleBarrel(kMiddle), m_lowerBarrel(kLower) {}

BrokenBackData::~BrokenBackData() = default;

void BrokenBackData::SetBrokenBackType(const int& type) {
  m_brokenBackType = type;
  m_upperBarrel.m_brokenBackType = type;
  m_middleBarrel.m_brokenBackType = type;
  m_lowerBarrel.m_brokenBackType = type;
}

}  // namespace brokenBack
