#include "engine/crossing/crossing.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "foundation/random_guid.h"

namespace {

const int kDefaultPerFlowEntries = 12;

bool SetGuidFromText(GuidValue& guid, const std::string& text) {
  StringToGuid(guid, text);
  return guid.valid;
}

bool CopyGuidText(const GuidValue& guid, char* buffer) {
  const std::string text = GuidToString(guid);
  if (text.empty() || buffer == nullptr) {
    return false;
  }
  std::memcpy(buffer, text.c_str(), text.size() + 1);
  return true;
}

GuidValue NilValidGuid() {
  GuidValue guid;
  guid.valid = true;
  return guid;
}

// Row by row, the copy's column takes the source's outline and the source's own column the
// copy's: both sides are read before either is written.
void SwapShapeColumn(EQV7CulvertCalcs::Table& copyTable, EQV7CulvertCalcs::Table& sourceTable,
                     size_t copyColumn, size_t sourceColumn) {
  const size_t rows = std::min(copyTable.size(), sourceTable.size());
  for (size_t r = 0; r < rows; ++r) {
    auto& copyRow = copyTable[r];
    auto& sourceRow = sourceTable[r];
    const size_t d = copyColumn;
    const size_t c = sourceColumn;
    if (d >= copyRow.size() || d >= sourceRow.size() || c >= copyRow.size() ||
        c >= sourceRow.size())
      continue;
    const double fromSource = sourceRow[c];
    const double fromCopy = copyRow[c];
    copyRow[d] = fromSource;
    sourceRow[d] = fromCopy;
  }
}

}  // namespace

int32_t ECrossing::DuplicateCulvertAt(int32_t index, const std::string& nameSuffix) {
  if (index < 0 || index >= static_cast<int32_t>(m_culverts.size())) return -1;
  EQV7CulvertCalcs copy = m_culverts[static_cast<size_t>(index)];
  copy.m_name += nameSuffix;
  m_culverts.push_back(copy);
  const size_t d = m_culverts.size() - 1;
  EQV7CulvertCalcs& added = m_culverts.back();
  EQV7CulvertCalcs& source = m_culverts[static_cast<size_t>(index)];
  const size_t c = static_cast<size_t>(index);
  SwapShapeColumn(added.m_shapeStations, source.m_shapeStations, d, c);
  SwapShapeColumn(added.m_shapeCrowns, source.m_shapeCrowns, d, c);
  SwapShapeColumn(added.m_shapeInverts, source.m_shapeInverts, d, c);
  return static_cast<int32_t>(d);
}

bool ECrossing::RemoveCulvertAt(int32_t index) {
  if (index < 0 || index >= static_cast<int32_t>(m_culverts.size())) return false;
  m_culverts.erase(m_culverts.begin() + index);
  for (size_t k = static_cast<size_t>(index); k < m_culverts.size(); ++k) {
    EQV7CulvertCalcs& moved = m_culverts[k];
    const size_t oldColumn = k + 1;
    for (auto* table : {&moved.m_shapeStations, &moved.m_shapeCrowns, &moved.m_shapeInverts}) {
      for (auto& row : *table) {
        if (oldColumn < row.size()) row[k] = row[oldColumn];
      }
    }
  }
  return true;
}

RoadwayData::RoadwayData()
    : m_stations(kMinRoadwayVectorSize, 0.0), m_elevations(kMinRoadwayVectorSize, 0.0) {}

int RoadwayData::GetNumPoints() const { return m_numPoints; }

void RoadwayData::SetNumPoints(const int& n) {
  const int count = std::min(n, kMaxRoadwayPoints);
  m_numPoints = count;
  const size_t size = static_cast<size_t>(std::max(count, kMinRoadwayVectorSize));
  m_stations.resize(size, 0.0);
  m_elevations.resize(size, 0.0);
}

double RoadwayData::GetMinCrestElevation() const {
  if (m_roadwayType == 1) {
    return m_crestElevation;
  }
  if (m_elevations.empty()) {
    return m_crestElevation;
  }
  const size_t count = std::min(static_cast<size_t>(std::max(m_numPoints, 0)), m_elevations.size());
  if (count == 0) {
    return m_elevations.front();
  }
  return *std::min_element(m_elevations.begin(), m_elevations.begin() + static_cast<long>(count));
}

ECrossing::ECrossing(bool addCulvert)
    : m_balanceIterations(kDefaultPerFlowEntries, 0),
      m_balanceConverged(kDefaultPerFlowEntries, false),
      m_existingCrossing("Existing"),
      m_flowError(kDefaultPerFlowEntries, 0.0),
      m_headwaterError(kDefaultPerFlowEntries, 0.0),
      m_bracketRow(kCulvertColumns, 0),
      m_name("Crossing"),
      m_crossGuid(NilValidGuid()),
      m_detentionGuid(NilValidGuid()),
      m_outletGuid(NilValidGuid()) {
  if (addCulvert) {
    m_culverts.emplace_back();
  }
  // Drawn last: a failing random source leaves no half-built record behind.
  GenerateRandomGuid(m_crossGuid);
}

std::string ECrossing::GetCrossingName() const { return m_name; }

GuidValue ECrossing::GetCrossGuid() const { return m_crossGuid; }

void ECrossing::SetCrossGuid(const GuidValue& guid) { m_crossGuid = guid; }

bool ECrossing::SetCrossGuidText(const std::string& text) {
  return SetGuidFromText(m_crossGuid, text);
}

bool ECrossing::GetCrossGuidText(char* buffer) const { return CopyGuidText(m_crossGuid, buffer); }

bool ECrossing::SetDetentionGuidText(const std::string& text) {
  return SetGuidFromText(m_detentionGuid, text);
}

bool ECrossing::GetDetentionGuidText(char* buffer) const {
  return CopyGuidText(m_detentionGuid, buffer);
}

bool ECrossing::SetOutletGuidText(const std::string& text) {
  return SetGuidFromText(m_outletGuid, text);
}

bool ECrossing::GetOutletGuidText(char* buffer) const { return CopyGuidText(m_outletGuid, buffer); }

bool ECrossing::GetNegativeLengthCulverts(std::vector<std::string>& names) const {
  names.clear();
  const std::vector<double>& lengths = m_output.m_effectiveBarrelLength;
  for (size_t c = 0; c < m_culverts.size() && c < lengths.size(); ++c) {
    if (lengths[c] < 0.0) {
      names.push_back(m_culverts[c].m_name);
    }
  }
  return names.empty();
}

void ECrossing::SetDefaultTailwaterInvert() {
  const int type = m_tailwaterChannel.m_channelType;
  if (type != 5 && type != 6) {
    return;
  }
  if (std::fabs(m_tailwaterChannel.m_invertElevation) > 1e-6) {
    return;
  }
  bool found = false;
  double lowest = std::numeric_limits<double>::max();
  for (const EQV7CulvertCalcs& culvert : m_culverts) {
    const SiteData& site = culvert.m_siteData;
    double outlet;
    if (site.m_siteDataOption == 1) {
      outlet = site.m_downstreamElevation;
    } else if (site.m_siteDataOption == 2) {
      outlet = site.m_outletElevation;
    } else {
      continue;
    }
    lowest = std::min(lowest, outlet);
    found = true;
  }
  if (found) {
    m_tailwaterChannel.m_invertElevation = lowest;
  }
}
