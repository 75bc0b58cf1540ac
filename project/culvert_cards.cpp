// The culvert block of the project file: reading card by card into the working culvert, and
// writing every culvert of a crossing in card order.

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "engine/crossing.h"
#include "engine/culvert_calcs.h"
#include "engine/shape_db_apply.h"
#include "foundation/card_format.h"
#include "foundation/shape_db.h"
#include "foundation/text_helpers.h"
#include "platform/message_service.h"
#include "project/culvert_block.h"
#include "project/energy_block.h"
#include "project/older_input_file.h"
#include "project/shape_conversions.h"

namespace {

// Rows 1..20 of the outline tables hold points.
constexpr int kMaxShapeCoords = kOutlineRows - 1;

// The next field as a number; a missing or unreadable field leaves the value, is skipped and
// gives false.
bool NextDouble(std::string& rest, double& value) {
  if (ReadDoubleField(rest, value)) return true;
  std::string field;
  ReadField(rest, field);
  return false;
}

void NextInt(std::string& rest, int& value) {
  if (ReadIntField(rest, value)) return;
  std::string field;
  ReadField(rest, field);
}

// True when a number was read.
bool ReadInt(std::string& rest, int& value) { return ReadIntField(rest, value); }

std::string FirstWord(const std::string& line) {
  std::string copy = line;
  std::string word;
  ReadField(copy, word);
  return word;
}

bool IsOuterEnd(const std::string& word) {
  return IEquals(word, "ENDCULVERT") || IEquals(word, "ENDCROSSING") ||
         IEquals(word, "ENDPROJECTFILE") || IEquals(word, "STARTCROSSING");
}

void HandBack(ProjectReaderState& state, const std::string& line) {
  state.hasPendingLine = true;
  state.pendingLine = line;
}

std::string JoinFields(std::string rest) {
  std::string joined;
  std::string token;
  while (SplitNextToken(rest, token)) {
    if (!joined.empty()) joined += ' ';
    joined += token;
  }
  return joined;
}

// A crossing holds six culverts; the lines of a further block are consumed up to its ENDCULVERT.
void SkipCulvertBlock(FILE* file, ProjectReaderState& state) {
  std::string line;
  while (ReadFileLine(line, file)) {
    const std::string word = FirstWord(line);
    if (IEquals(word, "ENDCULVERT")) {
      state.inCulvert = false;
      return;
    }
    if (IsOuterEnd(word)) {
      state.inCulvert = false;
      HandBack(state, line);
      return;
    }
  }
}

void StartCulvert(std::string& rest, FILE* file, ECrossing& crossing, EQV7CulvertCalcs& culvert,
                  ProjectReaderState& state) {
  culvert = EQV7CulvertCalcs();
  ++state.culvertCounter;
  state.inCulvert = true;
  if (state.culvertCounter >= kMaxCrossingCulverts) {
    if (state.culvertCounter == kMaxCrossingCulverts)
      ShowMessage(2, MakeTooManyCulvertsText(crossing.m_name));
    SkipCulvertBlock(file, state);
    return;
  }
  culvert.m_name = state.quotedText ? ReadTextCardValue(rest, file) : JoinFields(rest);
}

void ReadEntranceType(std::string& rest, EQV7CulvertCalcs& culvert) {
  int type = 0;
  if (!ReadInt(rest, type)) return;
  if (g_shapeDatabase.empty()) LoadShapeDatabase();
  ApplyShapeEntranceType(culvert, type);
  // Without any database the count is unknown: the number is kept rather than lost.
  if (g_shapeDatabase.empty()) return;
  std::size_t types = 0;
  const int s = culvert.m_shapeCode - 1;
  const int m = culvert.m_material - 1;
  if (s >= 0 && static_cast<std::size_t>(s) < g_shapeDatabase.size()) {
    const ShapeDbShape& shape = g_shapeDatabase[static_cast<std::size_t>(s)];
    if (m >= 0 && static_cast<std::size_t>(m) < shape.m_materials.size())
      types = shape.m_materials[static_cast<std::size_t>(m)].m_entranceTypes.size();
  }
  if (type < 1 || static_cast<std::size_t>(type) > types) ApplyShapeEntranceType(culvert, 1);
}

// Points 1..c of the culvert's column: the card's values, then continuation lines.
void ReadShapeCoordinates(std::string& rest, FILE* file, EQV7CulvertCalcs& culvert,
                          ProjectReaderState& state) {
  const int count = std::min(std::max(culvert.m_numShapeCoords, 0), kMaxShapeCoords);
  const int column = state.culvertCounter;
  const bool inRange = column >= 0 && column < kCulvertColumns;
  std::string line = rest;
  for (int row = 1; row <= count; ++row) {
    if (row > 1) {
      if (!ReadFileLine(line, file)) return;
      std::string probe = line;
      double first = 0.0;
      if (!ReadDoubleField(probe, first)) {
        // Fewer continuation lines than points: the line belongs to the next card.
        HandBack(state, line);
        return;
      }
    }
    double x = 0.0;
    double top = 0.0;
    double bottom = 0.0;
    const std::size_t r = static_cast<std::size_t>(row);
    const std::size_t c = static_cast<std::size_t>(column);
    if (inRange && r < culvert.m_shapeStations.size() && r < culvert.m_shapeCrowns.size() &&
        r < culvert.m_shapeInverts.size()) {
      x = culvert.m_shapeStations[r][c];
      top = culvert.m_shapeCrowns[r][c];
      bottom = culvert.m_shapeInverts[r][c];
      NextDouble(line, x);
      NextDouble(line, top);
      NextDouble(line, bottom);
      culvert.m_shapeStations[r][c] = x;
      culvert.m_shapeCrowns[r][c] = top;
      culvert.m_shapeInverts[r][c] = bottom;
    }
  }
}

void ReadEmbedGeometry(std::string& rest, FILE* file, EQV7CulvertCalcs& culvert,
                       ProjectReaderState& state) {
  int count = 0;
  if (!ReadInt(rest, count)) return;
  count = ClampCardCount(count);
  std::string line;
  for (int i = 0; i < count; ++i) {
    if (!ReadFileLine(line, file)) return;
    std::string word;
    std::string values = line;
    ReadField(values, word);
    if (IEquals(word, "ENDEMBEDGEOMETRY")) return;
    if (IsOuterEnd(word)) {
      HandBack(state, line);
      return;
    }
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    NextDouble(values, x);
    NextDouble(values, y);
    NextDouble(values, z);
    culvert.AddEmbedCoordinate(x, y, z);
  }
  // The end card.
  if (!ReadFileLine(line, file)) return;
  if (!IEquals(FirstWord(line), "ENDEMBEDGEOMETRY")) HandBack(state, line);
}

std::string ReadCulvertNotes(std::string& rest, FILE* file, ProjectReaderState& state) {
  if (state.quotedText) return ReadTextCardValue(rest, file);
  std::string notes = rest;
  std::string line;
  while (ReadFileLine(line, file)) {
    std::string trimmed = line;
    TrimChars(trimmed, kWhiteSpaceChars);
    if (IEquals(trimmed, "ENDCULVNOTES")) break;
    notes += "\r\n";
    notes += line;
  }
  return notes;
}

void EndCulvert(ECrossing& crossing, EQV7CulvertCalcs& culvert, ProjectReaderState& state) {
  state.inCulvert = false;
  if (state.culvertCounter >= kMaxCrossingCulverts) return;
  RoadwayData& road = crossing.m_roadway;
  if (road.m_elevations.size() > 1 && road.m_stations.size() > 1) {
    const double e0 = road.m_elevations[0];
    const double e1 = road.m_elevations[1];
    road.m_crestElevation = (e1 == 0.0 && e0 != 0.0) ? e0 : e1;
    road.m_crestLength = road.m_stations[1] - road.m_stations[0];
  }
  if (!state.irregSizeSeen) FindShapeSpanRiseColumns(culvert);
  if (!state.newerLayout) {
    int size = culvert.m_sizeIndex;
    ApplyShapeSize(culvert.m_shapeCode, culvert.m_material, culvert.m_sizeCategory,
                   culvert.m_sizeTable, size, culvert);
  }
  crossing.m_culverts.push_back(culvert);
}

double TableValue(const EQV7CulvertCalcs::Table& table, int row, int column) {
  if (row < 0 || column < 0 || static_cast<std::size_t>(row) >= table.size()) return 0.0;
  const std::vector<double>& r = table[static_cast<std::size_t>(row)];
  return static_cast<std::size_t>(column) < r.size() ? r[static_cast<std::size_t>(column)] : 0.0;
}

void WriteCulvertBlock(FILE* f, const ECrossing& crossing, EQV7CulvertCalcs& c, int column) {
  const EQV7Output& out = crossing.m_output;
  const SiteData& site = c.m_siteData;
  const brokenBack::BrokenBackData& bb = c.m_brokenBackData;
  WriteTextCardLiteral("STARTCULVERT", c.m_name, f);
  CardPrintf(f, "%-20s %-d\n", "CULVERTSHAPE", c.m_shapeCode);
  CardPrintf(f, "%-20s %-d\n", "CULVERTMATERIAL", c.m_material);
  CardPrintf(f, "%-20s %-d\n", "LOWERCULVERTMATERIAL", bb.m_runoutMaterial);
  WriteTextCardLiteral("LOWERCULVMATSTR", bb.m_runoutMaterialName, f);
  CardPrintf(f, "%-20s %-i\n", "BROKENCULVERT", bb.m_brokenBackType);
  CardPrintf(f, "%-20s %-d\n", "INLETTYPE", c.m_inletType);
  CardPrintf(f, "%-20s %-d\n", "INLETEDGETYPE",
             InletTypeToFileCode(c.m_shapeCode, c.m_material, c.m_inletType, c.m_inletConfiguration));
  CardPrintf(f, "%-20s %-d\n", "INLETEDGETYPE71", c.m_inletConfiguration);
  CardPrintf(f, "%-20s %-d\n", "IMPINLETEDGETYPE", c.m_taperedInletEdge);
  CardPrintf(f, "%-20s %-10lf %-10lf %-10lf %-10lf %-10lf %-10lf\n", "IMPROVEDINDATA", out.m_throatElev,
             out.m_crestElev, out.m_sideTaperLength, out.m_fallLength, out.m_throatLength,
             out.m_miterLength);
  CardPrintf(f, "%-20s %-10lf %-10lf %-10lf %-10lf\n", "BARRELDATA", c.m_span, c.m_rise, c.m_manningsN,
             c.m_bottomManningsN);
  CardPrintf(f, "%-20s %-10lf\n", "LOWERCULVERTMANNING", bb.m_runoutManningsN);
  CardPrintf(f, "%-20s %-10lf\n", "LOWERCULVERTMANNINGB", bb.m_runoutBottomManningsN);
  CardPrintf(f, "%-20s %-d %-d %-d\n", "IRREGSIZE", c.m_sizeCategory, c.m_sizeTable, c.m_sizeIndex);
  CardPrintf(f, "%-20s %-10lf\n", "EMBEDDEPTH", c.m_embedmentDepth);
  CardPrintf(f, "%-20s %-10lf %-10lf %-10lf %-10lf %-10lf\n", "BARRELGEOMETRY", c.m_bottomRadius,
             c.m_topRadius, c.m_cornerRadius, c.m_cornerCentreHeight, c.m_area);
  CardPrintf(f, "%-20s %-10lf %-10lf %-10lf\n", "DEPRESSIONDATA", c.m_depression, c.m_depressionSlope,
             c.m_crestWidth);
  CardPrintf(f, "%-20s %-10lf %-10lf %-10lf %-10lf %-10lf\n", "TAPEREDDATA", c.m_faceWidth, c.m_sideTaper,
             c.m_faceHeight, c.m_faceDepressionSlope, c.m_miteredCrestLength);
  CardPrintf(f, "%-20s %-d\n", "DEPRESSION", c.m_inletDepression ? 1 : 0);
  CardPrintf(f, "%-20s %-d\n", "MITERED", c.m_miteredFace ? 1 : 0);
  CardPrintf(f, "%-20s %d\n", "EMBANKMENTTYPE", site.m_siteDataOption);
  CardPrintf(f, "%-20s %d\n", "NUMBEROFBARRELS", site.m_numberOfBarrels);
  CardPrintf(f, "%-20s %-10lf %-10lf %-10lf %-10lf %-10lf %-10lf\n", "EMBANKDATA", site.m_upstreamStation,
             site.m_upstreamElevation, site.m_upstreamEmbankmentSlope, site.m_downstreamStation,
             site.m_downstreamElevation, site.m_downstreamEmbankmentSlope);
  CardPrintf(f, "%-20s %-10lf %-10lf %-10lf %-10lf\n", "INVERTDATA", site.m_inletStation,
             site.m_inletElevation, site.m_outletStation, site.m_outletElevation);
  CardPrintf(f, "%-20s %-10lf %-10lf\n", "BREAK", site.m_breakStation, site.m_breakElevation);
  CardPrintf(f, "%-20s %-10lf %-10lf\n", "UPPERBREAK", site.m_upperBreakStation, site.m_upperBreakElevation);
  CardPrintf(f, "%-20s %-10lf %-10lf\n", "LOWERBREAK", site.m_lowerBreakStation, site.m_lowerBreakElevation);

  // Shapes from the database always carry 19 outline points, the simple shapes none.
  if (c.m_shapeCode < 5) {
    c.m_numShapeCoords = c.m_workingPointCount = c.m_plotPointCount = 0;
  } else if (c.m_shapeCode > 5) {
    c.m_numShapeCoords = c.m_workingPointCount = c.m_plotPointCount = 19;
  }
  // The outline tables have rows for 20 points.
  const int rows = std::min(std::max(c.m_numShapeCoords, 0), kMaxShapeCoords);
  CardPrintf(f, "%-20s %d\n", "NUMSHAPECOORDS", rows);
  for (int row = 1; row <= rows; ++row) {
    CardPrintf(f, "%-20s %-10lf %-10lf %-10lf\n", row == 1 ? "SHAPECOORDINATES" : "",
               TableValue(c.m_shapeStations, row, column), TableValue(c.m_shapeCrowns, row, column),
               TableValue(c.m_shapeInverts, row, column));
  }
  const int embedded = c.GetNumEmbedCoordinates();
  CardPrintf(f, "%-20s %d\n", "EMBEDEDGEOMETRY", embedded);
  for (int i = 0; i < embedded; ++i) {
    CardPrintf(f, "%-20s %-10lf %-10lf %-10lf\n", "EMBEDCOORDINATES", c.GetEmbedCoordinateX(i),
               c.GetEmbedCoordinateY(i), c.GetEmbedCoordinateZ(i));
  }
  CardPrintf(f, "%-20s\n", "ENDEMBEDGEOMETRY");
  WriteTextCardLiteral("STARTCULVNOTES", c.m_notes, f);
  CardPrintf(f, "ENDCULVNOTES\n");
  CardPrintf(f, "%-20s %-10lf\n", "ROADCULVSTATION", c.m_roadwayStation);
  CardPrintf(f, "%-20s %-10lf\n", "BARRELSPACING", c.m_barrelSpacing);
  WriteEnergyDissipationBlock(f, c.m_energyDissipation);
  WriteTextCardLiteral("ENDCULVERT", c.m_name, f);
}

}  // namespace

void ReadCulvertCard(ProjectCardToken token, std::string& rest, FILE* file, ECrossing& crossing,
                     EQV7CulvertCalcs& culvert, ProjectReaderState& state) {
  if (token == PC_STARTCULVERT) {
    StartCulvert(rest, file, crossing, culvert, state);
    return;
  }
  // Cards outside a kept block (a seventh culvert's are consumed at its start) change nothing.
  if (state.culvertCounter >= kMaxCrossingCulverts) return;
  SiteData& site = culvert.m_siteData;
  switch (token) {
    case PC_CULVERTSHAPE:
      NextInt(rest, culvert.m_shapeCode);
      break;
    case PC_CULVERTMATERIAL: {
      int material = 0;
      if (ReadInt(rest, material)) ApplyShapeMaterial(culvert, material);
      break;
    }
    case PC_LOWERCULVERTMATERIAL:
      NextInt(rest, culvert.m_brokenBackData.m_runoutMaterial);
      break;
    case PC_LOWERCULVMATSTR:
      culvert.m_brokenBackData.m_runoutMaterialName = ReadTextCardValue(rest, file);
      break;
    case PC_BROKENCULVERT: {
      int type = 0;
      if (ReadInt(rest, type)) culvert.m_brokenBackData.SetBrokenBackType(type);
      break;
    }
    case PC_INLETTYPE:
      ReadEntranceType(rest, culvert);
      break;
    case PC_INLETEDGETYPE: {
      int code = 0;
      if (!ReadInt(rest, code)) break;
      ApplyShapeInlet(culvert, state.oldestFormat ? InletTypeFromFileCode(culvert.m_shapeCode, culvert.m_material,
                                                                          culvert.m_inletType, code)
                                                  : code);
      break;
    }
    case PC_INLETEDGETYPE71: {
      int index = 0;
      if (ReadInt(rest, index)) ApplyShapeInlet(culvert, index);
      break;
    }
    case PC_IMPINLETEDGETYPE:
      NextInt(rest, culvert.m_taperedInletEdge);
      break;
    case PC_IMPROVEDINDATA: {
      EQV7Output& out = crossing.m_output;
      NextDouble(rest, out.m_throatElev);
      NextDouble(rest, out.m_crestElev);
      NextDouble(rest, out.m_sideTaperLength);
      NextDouble(rest, out.m_fallLength);
      NextDouble(rest, out.m_throatLength);
      NextDouble(rest, out.m_miterLength);
      break;
    }
    case PC_BARRELDATA:
      if (NextDouble(rest, culvert.m_span)) culvert.m_originalSpan = culvert.m_span;
      if (NextDouble(rest, culvert.m_rise)) culvert.m_originalRise = culvert.m_rise;
      NextDouble(rest, culvert.m_manningsN);
      NextDouble(rest, culvert.m_bottomManningsN);
      culvert.m_manningsNSet = true;
      break;
    case PC_LOWERCULVERTMANNING:
      NextDouble(rest, culvert.m_brokenBackData.m_runoutManningsN);
      break;
    case PC_LOWERCULVERTMANNINGB:
      NextDouble(rest, culvert.m_brokenBackData.m_runoutBottomManningsN);
      break;
    case PC_IRREGSIZE:
      NextInt(rest, culvert.m_sizeCategory);
      NextInt(rest, culvert.m_sizeTable);
      NextInt(rest, culvert.m_sizeIndex);
      state.irregSizeSeen = true;
      break;
    case PC_EMBEDDEPTH:
      NextDouble(rest, culvert.m_embedmentDepth);
      break;
    case PC_BARRELGEOMETRY:
      NextDouble(rest, culvert.m_bottomRadius);
      NextDouble(rest, culvert.m_topRadius);
      NextDouble(rest, culvert.m_cornerRadius);
      NextDouble(rest, culvert.m_cornerCentreHeight);
      NextDouble(rest, culvert.m_area);
      break;
    case PC_DEPRESSIONDATA:
      NextDouble(rest, culvert.m_depression);
      NextDouble(rest, culvert.m_depressionSlope);
      NextDouble(rest, culvert.m_crestWidth);
      break;
    case PC_TAPEREDDATA:
      NextDouble(rest, culvert.m_faceWidth);
      NextDouble(rest, culvert.m_sideTaper);
      NextDouble(rest, culvert.m_faceHeight);
      NextDouble(rest, culvert.m_faceDepressionSlope);
      NextDouble(rest, culvert.m_miteredCrestLength);
      break;
    case PC_DEPRESSION: {
      int v = 0;
      if (ReadInt(rest, v)) culvert.m_inletDepression = v == 1;
      break;
    }
    case PC_MITERED: {
      int v = 0;
      if (!ReadInt(rest, v)) break;
      culvert.m_miteredFace = v == 1;
      if (v != 1) culvert.m_miteredCrestLength = culvert.m_faceWidth;
      break;
    }
    case PC_EMBANKMENTTYPE:
      NextInt(rest, site.m_siteDataOption);
      break;
    case PC_NUMBEROFBARRELS:
      NextInt(rest, site.m_numberOfBarrels);
      break;
    case PC_EMBANKDATA:
      NextDouble(rest, site.m_upstreamStation);
      NextDouble(rest, site.m_upstreamElevation);
      NextDouble(rest, site.m_upstreamEmbankmentSlope);
      NextDouble(rest, site.m_downstreamStation);
      NextDouble(rest, site.m_downstreamElevation);
      NextDouble(rest, site.m_downstreamEmbankmentSlope);
      break;
    case PC_INVERTDATA:
      NextDouble(rest, site.m_inletStation);
      NextDouble(rest, site.m_inletElevation);
      NextDouble(rest, site.m_outletStation);
      NextDouble(rest, site.m_outletElevation);
      break;
    case PC_BREAK:
      NextDouble(rest, site.m_breakStation);
      NextDouble(rest, site.m_breakElevation);
      break;
    case PC_UPPERBREAK:
      NextDouble(rest, site.m_upperBreakStation);
      NextDouble(rest, site.m_upperBreakElevation);
      break;
    case PC_LOWERBREAK:
      NextDouble(rest, site.m_lowerBreakStation);
      NextDouble(rest, site.m_lowerBreakElevation);
      break;
    case PC_NUMSHAPECOORDS: {
      int count = 0;
      if (!ReadInt(rest, count)) break;
      // The outline tables have rows for 20 points.
      count = std::min(std::max(count, 0), kMaxShapeCoords);
      culvert.m_numShapeCoords = culvert.m_workingPointCount = culvert.m_plotPointCount = count;
      break;
    }
    case PC_SHAPECOORDINATES:
      ReadShapeCoordinates(rest, file, culvert, state);
      break;
    case PC_EMBEDEDGEOMETRY:
      ReadEmbedGeometry(rest, file, culvert, state);
      break;
    case PC_STARTCULVNOTES:
      culvert.m_notes = ReadCulvertNotes(rest, file, state);
      break;
    case PC_ROADCULVSTATION: {
      double station = 0.0;
      if (!ReadDoubleField(rest, station)) break;
      culvert.m_roadwayStation = station;
      if (station != 0.0) crossing.m_roadway.m_culvertStationsSet = true;
      break;
    }
    case PC_BARRELSPACING:
      NextDouble(rest, culvert.m_barrelSpacing);
      break;
    case PC_STARTENERGYDISSIPATION: {
      ReadEnergyDissipationStart(rest, culvert.m_energyDissipation);
      std::string handBack;
      if (ReadEnergyDissipationBlock(file, culvert.m_energyDissipation, &handBack))
        HandBack(state, handBack);
      break;
    }
    case PC_ENDCULVERT:
      EndCulvert(crossing, culvert, state);
      break;
    default:
      break;
  }
}

void WriteCulvertBlocks(FILE* file, ECrossing& crossing) {
  for (std::size_t k = 0; k < crossing.m_culverts.size(); ++k)
    WriteCulvertBlock(file, crossing, crossing.m_culverts[k], static_cast<int>(k));
}
