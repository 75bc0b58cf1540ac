#include "project/crossing_block.h"

#include <algorithm>

#include "foundation/card_format.h"
#include "foundation/random_guid.h"
#include "foundation/text_helpers.h"
#include "project/aop_blocks.h"
#include "project/culvert_block.h"
#include "project/project_store.h"

namespace {

const char* const kContinuation = "";   // padded to 20 blanks by the card's own format
constexpr double kUndefinedCriticalElevation = -9999.99;

double At(const std::vector<double>& v, size_t i) { return i < v.size() ? v[i] : 0.0; }

// A count from a card: false (nothing changes) when no number reads; negatives count as 0.
bool ReadCount(const std::string& rest, int cap, int& count) {
  int n = 0;
  if (!StringToInt(rest, n)) return false;
  count = std::clamp(n, 0, cap);
  return true;
}

// Each reader leaves its target as it was when the field does not read.
void ReadDouble(std::string& rest, double& target) { ReadDoubleField(rest, target); }
void ReadInt(std::string& rest, int& target) { ReadIntField(rest, target); }

std::string GuidText(const GuidValue& guid) { return guid.valid ? GuidToString(guid) : std::string(); }

void WriteFlowSeries(FILE* file, const char* countCard, const char* valueCard, const char* nameCard,
                     const XYSeries::EXYSeries& series) {
  const int n = series.GetNumPoints();
  CardPrintf(file, "%-20s %-i\n", countCard, n);
  for (int i = 0; i < n; ++i) {
    const double q = i < series.GetYSize() ? series.m_yValues[static_cast<size_t>(i)] : 0.0;
    CardPrintf(file, "%-20s %-10lf\n", valueCard, q);
    WriteTextCardLiteral(nameCard, series.GetNameVecEntry(i), file);
  }
}

void WriteTailwaterTable(FILE* file, const EQV7Output& out) {
  const size_t rows = out.m_TWELEV.size();
  CardPrintf(file, "%-20s %i\n", "NUMRATINGCURVE", static_cast<int>(rows));
  const size_t written = std::max<size_t>(rows, 1);
  for (size_t r = 0; r < written; ++r) {
    CardPrintf(file, "%-20s %-10lf %-10lf %-10lf %-10lf\n", r == 0 ? "TWRATINGCURVE" : kContinuation,
               At(out.m_TWELEV, r), At(out.m_VEL, r), At(out.m_TWSHEAR, r), At(out.m_TWFROUDE, r));
  }
}

void WriteIrregularChannel(FILE* file, const ChannelCrossSection& section) {
  const int n = std::max(section.m_numPoints, 0);
  CardPrintf(file, "%-20s %-10d\n", "IRREGTWCHANNELPTS", n);
  const int written = std::max(n, 1);
  for (int i = 0; i < written; ++i) {
    const size_t k = static_cast<size_t>(i);
    CardPrintf(file, "%-20s %-10.5lf %-10.5lf %-10.5lf\n", i == 0 ? "IRREGTWCOORDS" : kContinuation,
               At(section.m_stations, k), At(section.m_elevations, k), At(section.m_manningsN, k));
  }
}

void WriteRoadway(FILE* file, RoadwayData& roadway) {
  if (roadway.m_roadwayType == 1) {
    // A constant roadway is stored as its two end points.
    roadway.SetNumPoints(2);
    roadway.m_stations[1] = roadway.m_stations[0] + roadway.m_crestLength;
    roadway.m_elevations[0] = roadway.m_crestElevation;
    roadway.m_elevations[1] = roadway.m_crestElevation;
  }
  CardPrintf(file, "%-20s %-d\n", "ROADWAYSHAPE", roadway.m_roadwayType);
  CardPrintf(file, "%-20s %-10lf\n", "ROADWIDTH", roadway.m_topWidth);
  CardPrintf(file, "%-20s %-10lf\n", "WEIRCOEFF", roadway.m_weirCoefficient);
  CardPrintf(file, "%-20s %-d\n", "SURFACE", roadway.m_surface);
  const int points = roadway.GetNumPoints();
  CardPrintf(file, "%-20s %-d\n", "NUMSTATIONS", points);
  CardPrintf(file, "%-20s %-10lf %-10lf\n", "ROADWAYSECDATA", At(roadway.m_stations, 0),
             At(roadway.m_elevations, 0));
  for (int i = 1; i < points; ++i) {
    CardPrintf(file, "%-20s %-10lf %-10lf\n", "ROADWAYPOINT", At(roadway.m_stations, static_cast<size_t>(i)),
               At(roadway.m_elevations, static_cast<size_t>(i)));
  }
}

void ReadFlowCount(std::string& rest, XYSeries::EXYSeries& series, int offset, ProjectReaderState& state) {
  int n = 0;
  if (!ReadCount(rest, kMaxProjectListCount, n)) return;
  series.SetSize(std::max(n - offset, 0));
  state.flowValueCounter = 0;
  state.flowNameCounter = 0;
}

void ReadFlowValue(std::string& rest, XYSeries::EXYSeries& series, ProjectReaderState& state) {
  double q = 0.0;
  if (ReadDoubleField(rest, q)) series.SetYValue(state.flowValueCounter, q);
  ++state.flowValueCounter;
}

void ReadFlowName(std::string& rest, FILE* file, XYSeries::EXYSeries& series, ProjectReaderState& state) {
  series.SetNameVecEntry(state.flowNameCounter, ReadTextCardValue(rest, file));
  ++state.flowNameCounter;
}

void ReadTailwaterTable(std::string& rest, FILE* file, EQV7Output& out, const ProjectReaderState& state) {
  if (out.m_TWELEV.empty()) {
    out.m_TWELEV.push_back(0.0);
    out.m_TWCRITELEV.push_back(kUndefinedCriticalElevation);
  }
  const int rows = std::clamp(state.ratingCurveRows, 0, kMaxProjectListCount);
  const size_t size = static_cast<size_t>(std::max(12, rows));
  out.m_TWELEV.resize(size, 0.0);
  out.m_TWCRITELEV.resize(size, kUndefinedCriticalElevation);
  out.m_TWFROUDE.resize(size, 0.0);
  out.m_TWSHEAR.resize(size, 0.0);
  out.m_VEL.resize(size, 0.0);
  std::string line = rest;
  for (int r = 0; r < std::max(rows, 1); ++r) {
    if (r > 0 && !ReadFileLine(line, file)) break;
    const size_t k = static_cast<size_t>(r);
    ReadDouble(line, out.m_TWELEV[k]);
    ReadDouble(line, out.m_VEL[k]);
    ReadDouble(line, out.m_TWSHEAR[k]);
    ReadDouble(line, out.m_TWFROUDE[k]);
  }
}

void SetSectionPoints(ChannelCrossSection& section, int n) {
  section.SetNumPoints(n);
  section.m_numPoints = n;
}

void ReadSectionPoint(std::string& line, ChannelCrossSection& section, size_t k) {
  if (k >= section.m_stations.size() || k >= section.m_elevations.size() || k >= section.m_manningsN.size())
    return;
  ReadDouble(line, section.m_stations[k]);
  ReadDouble(line, section.m_elevations[k]);
  ReadDouble(line, section.m_manningsN[k]);
}

void ReadOldRoadway(FILE* file, RoadwayData& roadway) {
  // The old layout's 14 plain lines need the 15 entries every roadway has.
  if (roadway.m_stations.size() < static_cast<size_t>(kMinRoadwayVectorSize)) {
    roadway.m_stations.resize(kMinRoadwayVectorSize, 0.0);
    roadway.m_elevations.resize(kMinRoadwayVectorSize, 0.0);
  }
  std::string line;
  for (size_t i = 1; i < static_cast<size_t>(kMinRoadwayVectorSize); ++i) {
    if (!ReadFileLine(line, file)) break;
    ReadDouble(line, roadway.m_stations[i]);
    ReadDouble(line, roadway.m_elevations[i]);
  }
  roadway.m_crestElevation = roadway.m_elevations[0];
  roadway.m_crestLength = roadway.m_stations[1] - roadway.m_stations[0];
}

std::string ReadRawNotes(const std::string& rest, FILE* file, const char* endWord) {
  std::string notes = rest;
  std::string line;
  while (ReadFileLine(line, file)) {
    std::string word = line;
    TrimRightChars(word, kWhiteSpaceChars);
    if (IEquals(word, endWord)) break;
    notes += "\r\n";
    notes += line;
  }
  return notes;
}

void ReadHydrograph(std::string& rest, FILE* file, ECrossing& crossing) {
  int n = 0;
  if (!StringToInt(rest, n)) return;
  n = std::clamp(n, 0, kMaxProjectListCount);
  std::vector<double> times;
  std::vector<double> flows;
  std::string line;
  for (int i = 0; i < n && ReadFileLine(line, file); ++i) {
    double t = 0.0;
    double q = 0.0;
    ReadDoubleField(line, t);
    ReadDoubleField(line, q);
    times.push_back(t);
    flows.push_back(q);
  }
  crossing.m_hydrographTimes = times;
  crossing.m_hydrographFlows = flows;
}

std::string FirstToken(const std::string& rest) {
  std::string line = rest;
  std::string token;
  ReadNextToken(line, token);
  return token;
}

void EndCrossingBlock(ECrossing& crossing, ProjectReaderState& state) {
  RoadwayData& roadway = crossing.m_roadway;
  if (state.version > kLastFixedRoadwayVersion && roadway.m_roadwayType == 1 && roadway.m_stations.size() > 1 &&
      roadway.m_elevations.size() > 1) {
    roadway.m_crestElevation = roadway.m_elevations[0];
    roadway.m_crestLength = roadway.m_stations[1] - roadway.m_stations[0];
  }
  crossing.m_tailwaterChannel.UpdateIrregularInvert();
  crossing.SetDefaultTailwaterInvert();
  LoadIrregularShapeCoordinates(crossing);
  // The count cards size the design and recurrence lists one short of their standard
  // length; rebuilding them keeps every flow read and restores the overtopping row.
  crossing.m_output.m_crossingFlow.UpdateFlowLists();
  AddCrossingToProject(crossing, state.crossGuidText, true);
  state.culvertCounter = -1;
  state.inCrossing = false;
  state.inCulvert = false;
}

}  // namespace

int ClassifyRatingCurveCard(const std::string& word) {
  if (word == "NUMPOINTS") return 0;
  if (word == "FLOW") return 1;
  if (word == "ELEVATION") return 2;
  if (word == "VELOCITY") return 3;
  if (word == "END") return 5;
  return 4;
}

bool WriteRatingCurveBlock(FILE* file, const TailwaterRatingCurve& curve) {
  CardPrintf(file, "\t\tRATINGCURVE\n");
  CardPrintf(file, "\t\tNUMPOINTS %i\n", curve.m_numRows);
  const size_t rows = static_cast<size_t>(std::max(curve.m_numRows, 0));
  for (size_t r = 0; r < rows; ++r) {
    CardPrintf(file, "\t\tFLOW %-8lf\n", At(curve.m_flows, r));
    CardPrintf(file, "\t\tELEVATION %-8lf\n", At(curve.m_elevations, r));
    CardPrintf(file, "\t\tVELOCITY %-8lf\n", At(curve.m_velocities, r));
  }
  CardPrintf(file, "\t\tEND RATINGCURVE\n");
  return true;
}

bool ReadRatingCurveBlock(FILE* file, TailwaterRatingCurve& curve) {
  std::vector<double> flows;
  std::vector<double> elevations;
  std::vector<double> velocities;
  int rows = curve.m_numRows;
  bool ended = false;
  std::string line;
  while (ReadFileLine(line, file)) {
    std::string word;
    if (!ReadNextToken(line, word)) continue;
    const int card = ClassifyRatingCurveCard(word);
    if (card == 5) {
      ended = true;
      break;
    }
    std::string value;
    ReadNextToken(line, value);
    if (card == 0) {
      ReadCount(value, kMaxProjectListCount, rows);
    } else if (card >= 1 && card <= 3) {
      double v = 0.0;
      StringToDouble(value, v);
      (card == 1 ? flows : card == 2 ? elevations : velocities).push_back(v);
    }
  }
  curve.m_flows = flows;
  curve.m_elevations = elevations;
  curve.m_velocities = velocities;
  curve.m_numRows = rows;
  return ended;
}

void WriteCrossingBlock(FILE* file, ECrossing& crossing) {
  WriteTextCardLiteral("STARTCROSSING", crossing.m_name, file);
  if (crossing.m_hasMapLocation) {
    CardPrintf(file, "%-20s %-.0lf %-.0lf\n", "CROSSINGLOCATIONS", static_cast<double>(crossing.m_mapLocationX),
               static_cast<double>(crossing.m_mapLocationY));
  }
  if (crossing.m_latitude > 0.0) {
    CardPrintf(file, "%-20s %-4.15lf\n", "LATITUDE", crossing.m_latitude);
    CardPrintf(file, "%-20s %-4.14lf\n", "LONGITUDE", crossing.m_longitude);
    WriteTextCardLiteral("EXISTINGCROSSING", crossing.m_existingCrossing, file);
  }
  if (crossing.m_district > 0 || !crossing.m_address.empty()) {
    CardPrintf(file, "%-20s %i\n", "DISTRICT", crossing.m_district);
    WriteTextCardLiteral("ADDRESS", crossing.m_address, file);
    WriteTextCardLiteral("COUNTY", crossing.m_county, file);
    WriteTextCardLiteral("CITY", crossing.m_city, file);
    WriteTextCardLiteral("STATE", crossing.m_state, file);
    CardPrintf(file, "%-20s %i\n", "ZIP", crossing.m_zip);
  }
  WriteTextCardLiteral("STARTCROSSNOTES", crossing.m_notes, file);

  const crossingFlow::ECrossingFlow& flow = crossing.m_output.m_crossingFlow;
  CardPrintf(file, "%-20s %-10lf %-10lf %-10lf\n", "DISCHARGERANGE", flow.m_minimumFlow, flow.m_designFlow,
             flow.m_maximumFlow);
  CardPrintf(file, "%-20s %-i\n", "DISCHARGEMETHOD", flow.m_dischargeMethod);
  WriteFlowSeries(file, "DISCHARGEXYDESIGN", "DISCHARGEXYDESIGN_Y", "DISCHARGEXYDESIGN_NAME", flow.m_designSeries);
  WriteFlowSeries(file, "DISCHARGEXYUSER", "DISCHARGEXYUSER_Y", "DISCHARGEXYUSER_NAME", flow.m_userSeries);
  WriteFlowSeries(file, "DISCHARGEXYRECURRENCE", "DISCHARGEXYRECURRENCE_Y", "DISCHARGEXYRECURRENCE_NAME",
                  flow.m_recurrenceSeries);

  const TailwaterChannelData& channel = crossing.m_tailwaterChannel;
  CardPrintf(file, "%-20s %-d\n", "TAILWATERTYPE", channel.m_channelType);
  CardPrintf(file, "%-20s %-10lf %-10lf %-10lf %-10lf %-10lf\n", "CHANNELGEOMETRY", channel.m_bottomWidth,
             channel.m_sideSlope, channel.m_channelSlope, channel.m_manningsN, channel.m_invertElevation);
  WriteTailwaterTable(file, crossing.m_output);
  if (channel.m_channelType == kTailwaterIrregular) WriteIrregularChannel(file, channel.m_crossSection);
  WriteRatingCurveBlock(file, crossing.m_output.m_tailwaterRatingCurve);

  WriteRoadway(file, crossing.m_roadway);
  CardPrintf(file, "%-20s %-d\n", "NUMCULVERTS", static_cast<int>(crossing.m_culverts.size()));
  WriteCulvertBlocks(file, crossing);

  const std::string cross = GuidText(crossing.m_crossGuid);
  if (!cross.empty()) CardPrintf(file, "%-20s %-s\n", "CROSSGUID", cross.c_str());
  const std::string detention = GuidText(crossing.m_detentionGuid);
  if (!detention.empty()) CardPrintf(file, "%-20s %-s\n", "DETENTIONGUID", detention.c_str());
  const std::string outlet = GuidText(crossing.m_outletGuid);
  if (!outlet.empty()) CardPrintf(file, "%-20s %-s\n", "OUTLETGUID", outlet.c_str());

  const size_t points = std::min(crossing.m_hydrographTimes.size(), crossing.m_hydrographFlows.size());
  if (points > 0) {
    CardPrintf(file, "%-20s %-i\n", "HYDTIMEFLOW", static_cast<int>(points));
    for (size_t i = 0; i < points; ++i) {
      CardPrintf(file, "%-8lf, %-8lf\n", crossing.m_hydrographTimes[i], crossing.m_hydrographFlows[i]);
    }
  }
  if (crossing.m_output.m_reachData) crossing.m_output.m_reachData->WriteToFile(file);
  if (crossing.m_output.m_lowFlowData) crossing.m_output.m_lowFlowData->WriteToFile(file);
  WriteTextCardLiteral("ENDCROSSING", crossing.m_name, file);
}

void BeginCrossingBlock(std::string& rest, FILE* file, ECrossing& crossing, ProjectReaderState& state) {
  crossing = ECrossing(false);
  state.ratingCurveRows = 11;
  state.roadwayPointCounter = 1;
  state.flowValueCounter = 0;
  state.flowNameCounter = 0;
  state.culvertCounter = -1;
  // Each block names its own GUID; one without CROSSGUID gets a new one.
  state.crossGuidText.clear();
  state.inCrossing = true;
  state.inCulvert = false;
  crossing.m_name = state.quotedText ? ReadTextCardValue(rest, file) : rest;
  GuidValue guid;
  GenerateRandomGuid(guid);
  crossing.SetCrossGuid(guid);
}

bool ReadCrossingCard(ProjectCardToken token, std::string& rest, FILE* file, ECrossing& crossing,
                      ProjectReaderState& state) {
  crossingFlow::ECrossingFlow& flow = crossing.m_output.m_crossingFlow;
  TailwaterChannelData& channel = crossing.m_tailwaterChannel;
  RoadwayData& roadway = crossing.m_roadway;
  switch (token) {
    case PC_STARTCROSSING:
      BeginCrossingBlock(rest, file, crossing, state);
      break;
    case PC_CROSSINGLOCATIONS: {
      double x = crossing.m_mapLocationX;
      double y = crossing.m_mapLocationY;
      ReadDouble(rest, x);
      ReadDouble(rest, y);
      crossing.m_mapLocationX = static_cast<int>(x);
      crossing.m_mapLocationY = static_cast<int>(y);
      crossing.m_hasMapLocation = true;
      break;
    }
    case PC_LATITUDE:
    case PC_LONGITUDE: {
      double v = 0.0;
      if (StringToDouble(rest, v)) (token == PC_LATITUDE ? crossing.m_latitude : crossing.m_longitude) = v;
      break;
    }
    case PC_EXISTINGCROSSING:
      crossing.m_existingCrossing = ReadTextCardValue(rest, file);
      break;
    case PC_ADDRESS:
      crossing.m_address = ReadTextCardValue(rest, file);
      break;
    case PC_COUNTY:
      crossing.m_county = ReadTextCardValue(rest, file);
      break;
    case PC_CITY:
      crossing.m_city = ReadTextCardValue(rest, file);
      break;
    case PC_STATE:
      crossing.m_state = ReadTextCardValue(rest, file);
      break;
    case PC_DISTRICT:
    case PC_ZIP: {
      int v = 0;
      if (StringToInt(rest, v)) (token == PC_DISTRICT ? crossing.m_district : crossing.m_zip) = v;
      break;
    }
    case PC_STARTCROSSNOTES:
      crossing.m_notes = state.quotedText ? ReadTextCardValue(rest, file) : ReadRawNotes(rest, file, "ENDCROSSNOTES");
      break;
    case PC_DISCHARGERANGE:
      ReadDouble(rest, flow.m_minimumFlow);
      ReadDouble(rest, flow.m_designFlow);
      ReadDouble(rest, flow.m_maximumFlow);
      break;
    case PC_DISCHARGEMETHOD: {
      int method = flow.m_dischargeMethod;
      if (ReadIntField(rest, method)) flow.SetMethod(method);
      break;
    }
    case PC_DISCHARGEXYDESIGN:
      ReadFlowCount(rest, flow.m_designSeries, 1, state);
      break;
    case PC_DISCHARGEXYUSER:
      ReadFlowCount(rest, flow.m_userSeries, 0, state);
      break;
    case PC_DISCHARGEXYRECURRENCE:
      ReadFlowCount(rest, flow.m_recurrenceSeries, 1, state);
      break;
    case PC_DISCHARGEXYDESIGN_Y:
      ReadFlowValue(rest, flow.m_designSeries, state);
      break;
    case PC_DISCHARGEXYUSER_Y:
      ReadFlowValue(rest, flow.m_userSeries, state);
      break;
    case PC_DISCHARGEXYRECURRENCE_Y:
      ReadFlowValue(rest, flow.m_recurrenceSeries, state);
      break;
    case PC_DISCHARGEXYDESIGN_NAME:
      ReadFlowName(rest, file, flow.m_designSeries, state);
      break;
    case PC_DISCHARGEXYUSER_NAME:
      ReadFlowName(rest, file, flow.m_userSeries, state);
      break;
    case PC_DISCHARGEXYRECURRENCE_NAME:
      ReadFlowName(rest, file, flow.m_recurrenceSeries, state);
      break;
    case PC_TAILWATERTYPE:
      ReadInt(rest, channel.m_channelType);
      break;
    case PC_CHANNELGEOMETRY:
      ReadDouble(rest, channel.m_bottomWidth);
      ReadDouble(rest, channel.m_sideSlope);
      ReadDouble(rest, channel.m_channelSlope);
      ReadDouble(rest, channel.m_manningsN);
      ReadDouble(rest, channel.m_invertElevation);
      break;
    case PC_NUMRATINGCURVE: {
      int rows = 0;
      if (!ReadCount(rest, kMaxProjectListCount, rows)) rows = 0;
      state.ratingCurveRows = rows;
      break;
    }
    case PC_TWRATINGCURVE:
      ReadTailwaterTable(rest, file, crossing.m_output, state);
      break;
    case PC_IRREGTWCHANNEL: {
      int n = 0;
      if (!ReadCount(rest, kMaxProjectListCount, n)) break;
      SetSectionPoints(channel.m_crossSection, n);
      std::string line;
      for (int i = 0; i < n && ReadFileLine(line, file); ++i) {
        ReadSectionPoint(line, channel.m_crossSection, static_cast<size_t>(i));
      }
      break;
    }
    case PC_IRREGTWCHANNELPTS: {
      int n = 0;
      if (ReadCount(rest, kMaxProjectListCount, n)) SetSectionPoints(channel.m_crossSection, n);
      break;
    }
    case PC_IRREGTWCOORDS: {
      ChannelCrossSection& section = channel.m_crossSection;
      ReadSectionPoint(rest, section, 0);
      std::string line;
      for (int i = 1; i < section.m_numPoints && ReadFileLine(line, file); ++i) {
        ReadSectionPoint(line, section, static_cast<size_t>(i));
      }
      break;
    }
    case PC_RATINGCURVE:
      crossing.m_output.m_tailwaterRatingCurve.m_filled = true;
      ReadRatingCurveBlock(file, crossing.m_output.m_tailwaterRatingCurve);
      break;
    case PC_ROADWAYSHAPE:
      ReadInt(rest, roadway.m_roadwayType);
      break;
    case PC_ROADWIDTH:
      ReadDouble(rest, roadway.m_topWidth);
      break;
    case PC_WEIRCOEFF:
      ReadDouble(rest, roadway.m_weirCoefficient);
      break;
    case PC_SURFACE:
      ReadInt(rest, roadway.m_surface);
      break;
    case PC_NUMSTATIONS: {
      int n = 0;
      if (ReadCount(rest, kMaxRoadwayPoints, n)) roadway.SetNumPoints(n);
      break;
    }
    case PC_ROADWAYSECDATA:
      if (!roadway.m_stations.empty() && !roadway.m_elevations.empty()) {
        ReadDouble(rest, roadway.m_stations[0]);
        ReadDouble(rest, roadway.m_elevations[0]);
      }
      if (state.version <= kLastFixedRoadwayVersion) ReadOldRoadway(file, roadway);
      break;
    case PC_ROADWAYPOINT: {
      const int i = state.roadwayPointCounter++;
      if (i < roadway.GetNumPoints() && static_cast<size_t>(i) < roadway.m_stations.size() &&
          static_cast<size_t>(i) < roadway.m_elevations.size()) {
        ReadDouble(rest, roadway.m_stations[static_cast<size_t>(i)]);
        ReadDouble(rest, roadway.m_elevations[static_cast<size_t>(i)]);
      }
      break;
    }
    case PC_CROSSGUID:
      state.crossGuidText = FirstToken(rest);
      break;
    case PC_DETENTIONGUID:
      crossing.SetDetentionGuidText(FirstToken(rest));
      break;
    case PC_OUTLETGUID:
      crossing.SetOutletGuidText(FirstToken(rest));
      break;
    case PC_HYDTIMEFLOW:
      ReadHydrograph(rest, file, crossing);
      break;
    case PC_AOP: {
      std::shared_ptr<AOP::ReachData> reach = GetAopBlockFactory().MakeReachData();
      crossing.m_output.m_reachData = reach;
      if (reach) reach->ReadFromFile(file);
      break;
    }
    case PC_LOWFLOW: {
      std::shared_ptr<AOP::LowFlowData> lowFlow = GetAopBlockFactory().MakeLowFlowData();
      crossing.m_output.m_lowFlowData = lowFlow;
      if (lowFlow) lowFlow->ReadFromFile(file);
      break;
    }
    case PC_ENDCROSSING:
      if (!state.inCrossing) break;
      EndCrossingBlock(crossing, state);
      return true;
    default:
      break;
  }
  return false;
}
