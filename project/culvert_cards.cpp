// The culvert block of the project file: reading card by card into the working culvert, and
// writing every culvert of a crossing in card order.

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "engine/barrel/culvert_calcs.h"
#include "engine/barrel/shape_db_apply.h"
#include "engine/crossing/crossing.h"
#include "foundation/text/card_format.h"
#include "foundation/shape_db/shape_db.h"
#include "foundation/text/text_helpers.h"
#include "platform/desktop/message_service.h"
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
  // Removing the bad field keeps the later values of the card in their places: from "x 2.5" the
  // first call gives false and leaves its value, and the next call reads 2.5.
  std::string field;
  ReadField(rest, field);
  return false;
}

// True when a number was read.
bool ReadInt(std::string& rest, int& value) { return ReadIntField(rest, value); }

// Works on a copy because the callers still need the whole line, keyword included, when they hand
// it back to the outer loop.
std::string FirstWord(const std::string& line) {
  std::string copy = line;
  std::string word;
  ReadField(copy, word);
  return word;
}

// The words that close this block or an enclosing one, or open the next crossing. Meeting one
// inside a nested part of the culvert block means that part lost its own end card.
bool IsOuterEnd(const std::string& word) {
  return IEquals(word, "ENDCULVERT") || IEquals(word, "ENDCROSSING") ||
         IEquals(word, "ENDPROJECTFILE") || IEquals(word, "STARTCROSSING");
}

// Leaves a line for the outer loop to treat as the next one. The state has room for one line, so a
// second call before the outer loop has taken the first would overwrite it; for that reason the
// callers stop reading as soon as they have handed a line back.
void HandBack(ProjectReaderState& state, const std::string& line) {
  state.hasPendingLine = true;
  state.pendingLine = line;
}

// Rebuilds an unquoted name from its fields with one blank between them, so the spacing of the
// file is not kept. The argument is taken by value and the caller's rest stays whole; a rest
// without fields gives an empty name.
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
    // The cards of the refused block are looked at for their first word alone, so none of them
    // reaches the working culvert.
    const std::string word = FirstWord(line);
    if (IEquals(word, "ENDCULVERT")) {
      state.inCulvert = false;
      return;
    }
    // ENDCULVERT was dealt with above, so this is ENDCROSSING, ENDPROJECTFILE or STARTCROSSING:
    // the refused block has no end card. The line is handed back, else the outer loop would miss
    // the end of the crossing.
    if (IsOuterEnd(word)) {
      state.inCulvert = false;
      HandBack(state, line);
      return;
    }
  }
}

void StartCulvert(std::string& rest, FILE* file, ECrossing& crossing, EQV7CulvertCalcs& culvert,
                  ProjectReaderState& state) {
  // A fresh record, so that a card absent from this block leaves the default and not the value of
  // the culvert before it.
  culvert = EQV7CulvertCalcs();
  // The counter is raised before it is used, and it doubles as the zero-based column of the
  // outline tables. With six culverts allowed, 0 to 5 are kept and 6 is the first one refused.
  ++state.culvertCounter;
  state.inCulvert = true;
  if (state.culvertCounter >= kMaxCrossingCulverts) {
    // Equality, not "at least", so the message appears once per crossing: a file with eight blocks
    // shows it at the seventh and skips the eighth silently.
    if (state.culvertCounter == kMaxCrossingCulverts)
      ShowMessage(2, MakeTooManyCulvertsText(crossing.m_name));
    // Reads up to the end of the refused block at once. The counter stays at or above the limit,
    // which is what makes ReadCulvertCard and EndCulvert ignore culvert cards that still follow.
    SkipCulvertBlock(file, state);
    return;
  }
  // Files with quoted text may need more of the file for the name, so that reader gets the file as
  // well; in the others the name is whatever stands on the card.
  culvert.m_name = state.quotedText ? ReadTextCardValue(rest, file) : JoinFields(rest);
}

// Sets the entrance type and falls back to type 1 when the database does not list the number. The
// shape and material must have been read before, since they select the list that the number is
// checked against.
void ReadEntranceType(std::string& rest, EQV7CulvertCalcs& culvert) {
  int type = 0;
  if (!ReadInt(rest, type)) return;
  if (g_shapeDatabase.empty()) LoadShapeDatabase();
  // The number is applied before it is checked, so that it is already in place if the function
  // leaves early for want of a database.
  ApplyShapeEntranceType(culvert, type);
  // Without any database the count is unknown: the number is kept rather than lost.
  if (g_shapeDatabase.empty()) return;
  std::size_t types = 0;
  // Shape and material codes count from 1, the database lists from 0: shape code 2 is entry 1. A
  // code of 0 gives -1 and fails the range test below.
  const int s = culvert.m_shapeCode - 1;
  const int m = culvert.m_material - 1;
  if (s >= 0 && static_cast<std::size_t>(s) < g_shapeDatabase.size()) {
    const ShapeDbShape& shape = g_shapeDatabase[static_cast<std::size_t>(s)];
    if (m >= 0 && static_cast<std::size_t>(m) < shape.m_materials.size())
      types = shape.m_materials[static_cast<std::size_t>(m)].m_entranceTypes.size();
  }
  // With three entrance types, 1 to 3 stay, while 0 and 4 become 1. If the shape or material is
  // not in the database, types is still 0 and every number becomes 1.
  if (type < 1 || static_cast<std::size_t>(type) > types) ApplyShapeEntranceType(culvert, 1);
}

// Points 1..c of the culvert's column: the card's values, then continuation lines.
void ReadShapeCoordinates(std::string& rest, FILE* file, EQV7CulvertCalcs& culvert,
                          ProjectReaderState& state) {
  // The number of lines to read comes from the culvert, not from this card, so NUMSHAPECOORDS has
  // to be read first. With a count of 0 nothing is read or stored.
  const int count = std::min(std::max(culvert.m_numShapeCoords, 0), kMaxShapeCoords);
  // The tables have one column per culvert of the crossing; WriteCulvertBlocks uses the culvert's
  // index for the same purpose.
  const int column = state.culvertCounter;
  const bool inRange = column >= 0 && column < kCulvertColumns;
  std::string line = rest;
  for (int row = 1; row <= count; ++row) {
    // Row 1 stands on the card itself. For a count of 3, rows 2 and 3 each take one further line
    // of the file.
    if (row > 1) {
      if (!ReadFileLine(line, file)) return;
      // The test for a leading number eats the field, so it runs on a copy; the line itself is
      // still needed whole, either for its three values or for handing back.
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
    // A point without a place in the tables is passed over, but its line has been consumed all the
    // same, which keeps the reader in step with the file.
    if (inRange && r < culvert.m_shapeStations.size() && r < culvert.m_shapeCrowns.size() &&
        r < culvert.m_shapeInverts.size()) {
      // The stored values are loaded first so that a missing or unreadable field writes back what
      // the table already held, not a zero.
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

// Reads the announced number of point lines and then the end card. If the count itself can't be
// read, no further line is consumed and the point lines go to the outer loop.
void ReadEmbedGeometry(std::string& rest, FILE* file, EQV7CulvertCalcs& culvert,
                       ProjectReaderState& state) {
  int count = 0;
  if (!ReadInt(rest, count)) return;
  // The count comes from the file and governs the loop, so it is bounded before use.
  count = ClampCardCount(count);
  std::string line;
  for (int i = 0; i < count; ++i) {
    if (!ReadFileLine(line, file)) return;
    std::string word;
    // The fields are taken from a copy, because line must still be complete if it has to be handed
    // back.
    std::string values = line;
    ReadField(values, word);
    // Fewer points than announced: the end card has just been consumed, so the function is
    // finished and must not look for another one.
    if (IEquals(word, "ENDEMBEDGEOMETRY")) return;
    if (IsOuterEnd(word)) {
      HandBack(state, line);
      return;
    }
    // The keyword of a point line is not compared with EMBEDCOORDINATES; any word that ends
    // nothing is skipped and the three fields after it are the point. A missing coordinate counts
    // as 0.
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
  // After the announced points the next line should be the end card; this also holds for a count
  // of 0. Any other line belongs to the next card and is given back.
  if (!IEquals(FirstWord(line), "ENDEMBEDGEOMETRY")) HandBack(state, line);
}

std::string ReadCulvertNotes(std::string& rest, FILE* file, ProjectReaderState& state) {
  if (state.quotedText) return ReadTextCardValue(rest, file);
  // In files without quoted text the notes run over plain lines: the remainder of the card is the
  // first line, and the rest are joined with CR LF. A card with "A" followed by the line "B" and
  // ENDCULVNOTES gives "A\r\nB". If the file ends first, the text read so far is returned.
  std::string notes = rest;
  std::string line;
  while (ReadFileLine(line, file)) {
    // Blanks around the end card are ignored, but the trimmed copy serves for the comparison
    // alone; the notes keep the indentation of the line.
    std::string trimmed = line;
    TrimChars(trimmed, kWhiteSpaceChars);
    if (IEquals(trimmed, "ENDCULVNOTES")) break;
    notes += "\r\n";
    notes += line;
  }
  return notes;
}

// Closes the working culvert: completes the values that depend on several cards and appends a copy
// to the crossing. The steps need the finished record, so they run here and not in the handlers of
// the single cards.
void EndCulvert(ECrossing& crossing, EQV7CulvertCalcs& culvert, ProjectReaderState& state) {
  state.inCulvert = false;
  // The counter stops a refused block, and the size test keeps the list within its limit whatever
  // the counter says.
  if (state.culvertCounter >= kMaxCrossingCulverts ||
      crossing.m_culverts.size() >= static_cast<std::size_t>(kMaxCrossingCulverts))
    return;
  RoadwayData& road = crossing.m_roadway;
  // The crest is taken from the roadway's first two points; with fewer, it stays as it is. So the
  // roadway must be read before the culvert ends for its points to count here.
  if (road.m_elevations.size() > 1 && road.m_stations.size() > 1) {
    const double e0 = road.m_elevations[0];
    const double e1 = road.m_elevations[1];
    // The second elevation is used unless it is 0 and the first is not: 100 and 98 give 98, 100
    // and 0 give 100. Stations 10 and 60 give a crest length of 50.
    road.m_crestElevation = (e1 == 0.0 && e0 != 0.0) ? e0 : e1;
    road.m_crestLength = road.m_stations[1] - road.m_stations[0];
  }
  // Without an IRREGSIZE card the file did not name the size, so it has to be looked up. This
  // comes first because ApplyShapeSize below takes the size category, table and index from the
  // culvert.
  if (!state.irregSizeSeen) FindShapeSpanRiseColumns(culvert);
  if (!state.newerLayout) {
    // The index is passed as a local copy, so the call does not get m_sizeIndex itself as that
    // argument.
    int size = culvert.m_sizeIndex;
    ApplyShapeSize(culvert.m_shapeCode, culvert.m_material, culvert.m_sizeCategory,
                   culvert.m_sizeTable, size, culvert);
  }
  crossing.m_culverts.push_back(culvert);
}

// A table lookup that gives 0.0 outside the table, so the writer prints zeros for a short table.
// Rows may differ in length, hence the column is checked against its own row.
double TableValue(const EQV7CulvertCalcs::Table& table, int row, int column) {
  if (row < 0 || column < 0 || static_cast<std::size_t>(row) >= table.size()) return 0.0;
  const std::vector<double>& r = table[static_cast<std::size_t>(row)];
  return static_cast<std::size_t>(column) < r.size() ? r[static_cast<std::size_t>(column)] : 0.0;
}

// What the functions of the card table work on. The crossing and culvert are references, so a read
// handler fills the caller's objects. In writing, state is null and must not be used; in reading,
// column is -1 and the column comes from the state's counter.
struct CulvertCardIo {
  FILE* file;
  ECrossing& crossing;
  EQV7CulvertCalcs& culvert;
  ProjectReaderState* state;  // reading only
  int column;                 // writing only: the culvert's column of the outline tables
};

using CulvertCard = ProjectCardRow<CulvertCardIo>;

// Shapes from the database always carry 19 outline points, the simple shapes none.
void EvenShapeCoordinateCount(EQV7CulvertCalcs& c) {
  // The three counts change together. Shape code 3 gives 0 and code 7 gives 19, while code 5 falls
  // between the tests and keeps the count it has.
  if (c.m_shapeCode < 5) {
    c.m_numShapeCoords = c.m_workingPointCount = c.m_plotPointCount = 0;
  } else if (c.m_shapeCode > 5) {
    c.m_numShapeCoords = c.m_workingPointCount = c.m_plotPointCount = 19;
  }
}

// The outline tables have rows for 20 points.
int OutlineRows(int count) { return std::min(std::max(count, 0), kMaxShapeCoords); }

void WriteShapeCoordinates(CulvertCardIo& io, const CulvertCard& row) {
  const EQV7CulvertCalcs& c = io.culvert;
  // Rows start at 1 because row 0 of the tables holds no point. With a count of 0 the loop does
  // not run and no SHAPECOORDINATES card is written.
  const int rows = OutlineRows(c.m_numShapeCoords);
  for (int r = 1; r <= rows; ++r) {
    // Later rows have an empty keyword, padded to 20 blanks. ReadShapeCoordinates recognises a
    // continuation line by its leading number, so a keyword there would end the list.
    CardPrintf(
        io.file, row.format, r == 1 ? row.keyword : "", TableValue(c.m_shapeStations, r, io.column),
        TableValue(c.m_shapeCrowns, r, io.column), TableValue(c.m_shapeInverts, r, io.column));
  }
}

void WriteEmbedGeometry(CulvertCardIo& io, const CulvertCard& row) {
  const EQV7CulvertCalcs& c = io.culvert;
  // The count goes ahead of the points because the reader uses it to know how many lines to take.
  // The end card follows even when there are none.
  const int embedded = c.GetNumEmbedCoordinates();
  CardPrintf(io.file, row.format, row.keyword, embedded);
  for (int i = 0; i < embedded; ++i) {
    CardPrintf(io.file, "%-20s %-10lf %-10lf %-10lf\n", "EMBEDCOORDINATES",
               c.GetEmbedCoordinateX(i), c.GetEmbedCoordinateY(i), c.GetEmbedCoordinateZ(i));
  }
  CardPrintf(io.file, "%-20s\n", "ENDEMBEDGEOMETRY");
}

// In write order.
constexpr CulvertCard kCulvertCards[] = {
    {PC_STARTCULVERT, "STARTCULVERT", nullptr,
     [](CulvertCardIo& io) { return CardText(io.culvert.m_name); },
     [](CulvertCardIo& io, std::string& rest) {
       StartCulvert(rest, io.file, io.crossing, io.culvert, *io.state);
     },
     nullptr},
    {PC_CULVERTSHAPE, "CULVERTSHAPE", "%-20s %-d\n",
     [](CulvertCardIo& io) { return CardInts(io.culvert.m_shapeCode); }, nullptr, nullptr},
    {PC_CULVERTMATERIAL, "CULVERTMATERIAL", "%-20s %-d\n",
     [](CulvertCardIo& io) { return CardInts(io.culvert.m_material); },
     [](CulvertCardIo& io, std::string& rest) {
       int material = 0;
       // The material goes through a function and not straight into the member, as a member list
       // would do it; an unreadable number leaves the culvert alone.
       if (ReadInt(rest, material)) ApplyShapeMaterial(io.culvert, material);
     },
     nullptr},
    {PC_LOWERCULVERTMATERIAL, "LOWERCULVERTMATERIAL", "%-20s %-d\n",
     [](CulvertCardIo& io) { return CardInts(io.culvert.m_brokenBackData.m_runoutMaterial); },
     nullptr, nullptr},
    {PC_LOWERCULVMATSTR, "LOWERCULVMATSTR", nullptr,
     [](CulvertCardIo& io) { return CardText(io.culvert.m_brokenBackData.m_runoutMaterialName); },
     nullptr, nullptr},
    {PC_BROKENCULVERT, "BROKENCULVERT", "%-20s %-i\n",
     [](CulvertCardIo& io) { return CardInts(io.culvert.m_brokenBackData.m_brokenBackType); },
     [](CulvertCardIo& io, std::string& rest) {
       int type = 0;
       if (ReadInt(rest, type)) io.culvert.m_brokenBackData.SetBrokenBackType(type);
     },
     nullptr},
    {PC_INLETTYPE, "INLETTYPE", "%-20s %-d\n",
     [](CulvertCardIo& io) { return CardInts(io.culvert.m_inletType); },
     [](CulvertCardIo& io, std::string& rest) { ReadEntranceType(rest, io.culvert); }, nullptr},
    // Written in the old table's code; read as one only from the oldest files (the index itself
    // follows in INLETEDGETYPE71).
    {PC_INLETEDGETYPE, "INLETEDGETYPE", "%-20s %-d\n", nullptr,
     [](CulvertCardIo& io, std::string& rest) {
       EQV7CulvertCalcs& c = io.culvert;
       int code = 0;
       if (!ReadInt(rest, code)) return;
       // The translation of an old code depends on the shape, material and inlet type already in
       // the culvert, so those cards must come earlier, as they do in this table. In newer files
       // the number is applied as an index.
       ApplyShapeInlet(c,
                       io.state->oldestFormat
                           ? InletTypeFromFileCode(c.m_shapeCode, c.m_material, c.m_inletType, code)
                           : code);
     },
     [](CulvertCardIo& io, const CulvertCard& row) {
       const EQV7CulvertCalcs& c = io.culvert;
       CardPrintf(
           io.file, row.format, row.keyword,
           InletTypeToFileCode(c.m_shapeCode, c.m_material, c.m_inletType, c.m_inletConfiguration));
     }},
    {PC_INLETEDGETYPE71, "INLETEDGETYPE71", "%-20s %-d\n",
     [](CulvertCardIo& io) { return CardInts(io.culvert.m_inletConfiguration); },
     [](CulvertCardIo& io, std::string& rest) {
       int index = 0;
       // This card follows INLETEDGETYPE in the write order, so the index given here is applied
       // last.
       if (ReadInt(rest, index)) ApplyShapeInlet(io.culvert, index);
     },
     nullptr},
    {PC_IMPINLETEDGETYPE, "IMPINLETEDGETYPE", "%-20s %-d\n",
     [](CulvertCardIo& io) { return CardInts(io.culvert.m_taperedInletEdge); }, nullptr, nullptr},
    // The improved inlet's geometry is the crossing's, written with each of its culverts.
    {PC_IMPROVEDINDATA, "IMPROVEDINDATA", "%-20s %-10lf %-10lf %-10lf %-10lf %-10lf %-10lf\n",
     [](CulvertCardIo& io) {
       // Since these values belong to the crossing, every culvert read stores them in the same
       // place, and the last card read decides.
       EQV7Output& out = io.crossing.m_output;
       return CardDoubles(out.m_throatElev, out.m_crestElev, out.m_sideTaperLength,
                          out.m_fallLength, out.m_throatLength, out.m_miterLength);
     },
     nullptr, nullptr},
    {PC_BARRELDATA, "BARRELDATA", "%-20s %-10lf %-10lf %-10lf %-10lf\n",
     [](CulvertCardIo& io) {
       EQV7CulvertCalcs& c = io.culvert;
       return CardDoubles(c.m_span, c.m_rise, c.m_manningsN, c.m_bottomManningsN);
     },
     [](CulvertCardIo& io, std::string& rest) {
       EQV7CulvertCalcs& c = io.culvert;
       // The original span and rise follow the card only if a number was read; an unreadable span
       // leaves both members and the rise is still taken from the second field.
       if (NextDouble(rest, c.m_span)) c.m_originalSpan = c.m_span;
       if (NextDouble(rest, c.m_rise)) c.m_originalRise = c.m_rise;
       NextDouble(rest, c.m_manningsN);
       NextDouble(rest, c.m_bottomManningsN);
       // The card itself sets the mark, even if its roughness fields are missing.
       c.m_manningsNSet = true;
     },
     nullptr},
    {PC_LOWERCULVERTMANNING, "LOWERCULVERTMANNING", "%-20s %-10lf\n",
     [](CulvertCardIo& io) { return CardDoubles(io.culvert.m_brokenBackData.m_runoutManningsN); },
     nullptr, nullptr},
    {PC_LOWERCULVERTMANNINGB, "LOWERCULVERTMANNINGB", "%-20s %-10lf\n",
     [](CulvertCardIo& io) {
       return CardDoubles(io.culvert.m_brokenBackData.m_runoutBottomManningsN);
     },
     nullptr, nullptr},
    {PC_IRREGSIZE, "IRREGSIZE", "%-20s %-d %-d %-d\n",
     [](CulvertCardIo& io) {
       EQV7CulvertCalcs& c = io.culvert;
       return CardInts(c.m_sizeCategory, c.m_sizeTable, c.m_sizeIndex);
     },
     [](CulvertCardIo& io, std::string& rest) {
       EQV7CulvertCalcs& c = io.culvert;
       // The member list refers to the culvert's own values, so the same kind of list serves for
       // writing them and for reading them back in the same order.
       ReadCardMembers(rest, io.file, CardInts(c.m_sizeCategory, c.m_sizeTable, c.m_sizeIndex),
                       CardFieldRule::kSkipped);
       // Tells EndCulvert that the size came from the file and need not be looked up.
       io.state->irregSizeSeen = true;
     },
     nullptr},
    {PC_EMBEDDEPTH, "EMBEDDEPTH", "%-20s %-10lf\n",
     [](CulvertCardIo& io) { return CardDoubles(io.culvert.m_embedmentDepth); }, nullptr, nullptr},
    {PC_BARRELGEOMETRY, "BARRELGEOMETRY", "%-20s %-10lf %-10lf %-10lf %-10lf %-10lf\n",
     [](CulvertCardIo& io) {
       EQV7CulvertCalcs& c = io.culvert;
       return CardDoubles(c.m_bottomRadius, c.m_topRadius, c.m_cornerRadius, c.m_cornerCentreHeight,
                          c.m_sizeArea);
     },
     nullptr, nullptr},
    {PC_DEPRESSIONDATA, "DEPRESSIONDATA", "%-20s %-10lf %-10lf %-10lf\n",
     [](CulvertCardIo& io) {
       EQV7CulvertCalcs& c = io.culvert;
       return CardDoubles(c.m_depression, c.m_depressionSlope, c.m_crestWidth);
     },
     nullptr, nullptr},
    {PC_TAPEREDDATA, "TAPEREDDATA", "%-20s %-10lf %-10lf %-10lf %-10lf %-10lf\n",
     [](CulvertCardIo& io) {
       EQV7CulvertCalcs& c = io.culvert;
       return CardDoubles(c.m_faceWidth, c.m_sideTaper, c.m_faceHeight, c.m_faceDepressionSlope,
                          c.m_miteredCrestLength);
     },
     nullptr, nullptr},
    {PC_DEPRESSION, "DEPRESSION", "%-20s %-d\n", nullptr,
     [](CulvertCardIo& io, std::string& rest) {
       int v = 0;
       // Just 1 means true; 0, 2 or any other number clears the flag.
       if (ReadInt(rest, v)) io.culvert.m_inletDepression = v == 1;
     },
     [](CulvertCardIo& io, const CulvertCard& row) {
       CardPrintf(io.file, row.format, row.keyword, io.culvert.m_inletDepression ? 1 : 0);
     }},
    {PC_MITERED, "MITERED", "%-20s %-d\n", nullptr,
     [](CulvertCardIo& io, std::string& rest) {
       EQV7CulvertCalcs& c = io.culvert;
       int v = 0;
       if (!ReadInt(rest, v)) return;
       c.m_miteredFace = v == 1;
       // Without a mitered face the crest length equals the face width, replacing what TAPEREDDATA
       // gave. With a face width of 6 and a crest length of 8, "MITERED 0" leaves 6. TAPEREDDATA
       // therefore has to be read first.
       if (v != 1) c.m_miteredCrestLength = c.m_faceWidth;
     },
     [](CulvertCardIo& io, const CulvertCard& row) {
       CardPrintf(io.file, row.format, row.keyword, io.culvert.m_miteredFace ? 1 : 0);
     }},
    {PC_EMBANKMENTTYPE, "EMBANKMENTTYPE", "%-20s %d\n",
     [](CulvertCardIo& io) { return CardInts(io.culvert.m_siteData.m_siteDataOption); }, nullptr,
     nullptr},
    {PC_NUMBEROFBARRELS, "NUMBEROFBARRELS", "%-20s %d\n",
     [](CulvertCardIo& io) { return CardInts(io.culvert.m_siteData.m_numberOfBarrels); }, nullptr,
     nullptr},
    {PC_EMBANKDATA, "EMBANKDATA", "%-20s %-10lf %-10lf %-10lf %-10lf %-10lf %-10lf\n",
     [](CulvertCardIo& io) {
       SiteData& s = io.culvert.m_siteData;
       return CardDoubles(s.m_upstreamStation, s.m_upstreamElevation, s.m_upstreamEmbankmentSlope,
                          s.m_downstreamStation, s.m_downstreamElevation,
                          s.m_downstreamEmbankmentSlope);
     },
     nullptr, nullptr},
    {PC_INVERTDATA, "INVERTDATA", "%-20s %-10lf %-10lf %-10lf %-10lf\n",
     [](CulvertCardIo& io) {
       SiteData& s = io.culvert.m_siteData;
       return CardDoubles(s.m_inletStation, s.m_inletElevation, s.m_outletStation,
                          s.m_outletElevation);
     },
     nullptr, nullptr},
    {PC_BREAK, "BREAK", "%-20s %-10lf %-10lf\n",
     [](CulvertCardIo& io) {
       SiteData& s = io.culvert.m_siteData;
       return CardDoubles(s.m_breakStation, s.m_breakElevation);
     },
     nullptr, nullptr},
    {PC_UPPERBREAK, "UPPERBREAK", "%-20s %-10lf %-10lf\n",
     [](CulvertCardIo& io) {
       SiteData& s = io.culvert.m_siteData;
       return CardDoubles(s.m_upperBreakStation, s.m_upperBreakElevation);
     },
     nullptr, nullptr},
    {PC_LOWERBREAK, "LOWERBREAK", "%-20s %-10lf %-10lf\n",
     [](CulvertCardIo& io) {
       SiteData& s = io.culvert.m_siteData;
       return CardDoubles(s.m_lowerBreakStation, s.m_lowerBreakElevation);
     },
     nullptr, nullptr},
    {PC_NUMSHAPECOORDS, "NUMSHAPECOORDS", "%-20s %d\n", nullptr,
     [](CulvertCardIo& io, std::string& rest) {
       EQV7CulvertCalcs& c = io.culvert;
       int count = 0;
       if (!ReadInt(rest, count)) return;
       // All three counts take the same bounded number: 25 becomes 20 and -3 becomes 0.
       // SHAPECOORDINATES relies on it to know how many lines to read.
       c.m_numShapeCoords = c.m_workingPointCount = c.m_plotPointCount = OutlineRows(count);
     },
     [](CulvertCardIo& io, const CulvertCard& row) {
       // Corrects the count in the record before it is printed, so that the SHAPECOORDINATES row
       // after it writes exactly as many points as this card announces.
       EvenShapeCoordinateCount(io.culvert);
       CardPrintf(io.file, row.format, row.keyword, OutlineRows(io.culvert.m_numShapeCoords));
     }},
    // The first point on the card, the others on continuation lines.
    {PC_SHAPECOORDINATES, "SHAPECOORDINATES", "%-20s %-10lf %-10lf %-10lf\n", nullptr,
     [](CulvertCardIo& io, std::string& rest) {
       ReadShapeCoordinates(rest, io.file, io.culvert, *io.state);
     },
     WriteShapeCoordinates},
    {PC_EMBEDEDGEOMETRY, "EMBEDEDGEOMETRY", "%-20s %d\n", nullptr,
     [](CulvertCardIo& io, std::string& rest) {
       ReadEmbedGeometry(rest, io.file, io.culvert, *io.state);
     },
     WriteEmbedGeometry},
    {PC_STARTCULVNOTES, "STARTCULVNOTES", nullptr, nullptr,
     [](CulvertCardIo& io, std::string& rest) {
       io.culvert.m_notes = ReadCulvertNotes(rest, io.file, *io.state);
     },
     [](CulvertCardIo& io, const CulvertCard& row) {
       WriteTextCardLiteral(row.keyword, io.culvert.m_notes, io.file);
       CardPrintf(io.file, "ENDCULVNOTES\n");
     }},
    {PC_ROADCULVSTATION, "ROADCULVSTATION", "%-20s %-10lf\n",
     [](CulvertCardIo& io) { return CardDoubles(io.culvert.m_roadwayStation); },
     [](CulvertCardIo& io, std::string& rest) {
       double station = 0.0;
       if (!ReadDoubleField(rest, station)) return;
       io.culvert.m_roadwayStation = station;
       // One culvert with a nonzero station is enough to set the mark for the whole roadway; a
       // station of 0 does not clear it.
       if (station != 0.0) io.crossing.m_roadway.m_culvertStationsSet = true;
     },
     nullptr},
    {PC_BARRELSPACING, "BARRELSPACING", "%-20s %-10lf\n",
     [](CulvertCardIo& io) { return CardDoubles(io.culvert.m_barrelSpacing); }, nullptr, nullptr},
    {PC_STARTENERGYDISSIPATION, "STARTENERGYDISSIPATION", nullptr, nullptr,
     [](CulvertCardIo& io, std::string& rest) {
       // The opening card's values are in rest and must be taken before the block reader goes on
       // with the following lines.
       ReadEnergyDissipationStart(rest, io.culvert.m_energyDissipation);
       std::string handBack;
       // True means the energy block met an end card of an outer block. That line has been
       // consumed from the file, so it is passed on through the state.
       if (ReadEnergyDissipationBlock(io.file, io.culvert.m_energyDissipation, &handBack))
         HandBack(*io.state, handBack);
     },
     [](CulvertCardIo& io, const CulvertCard&) {
       WriteEnergyDissipationBlock(io.file, io.culvert.m_energyDissipation);
     }},
    {PC_ENDCULVERT, "ENDCULVERT", nullptr,
     [](CulvertCardIo& io) { return CardText(io.culvert.m_name); },
     [](CulvertCardIo& io, std::string&) { EndCulvert(io.crossing, io.culvert, *io.state); },
     nullptr},
};

}  // namespace

// The table is the one list of culvert keywords: a card without a row there is reported as
// PC_OTHER.
ProjectCardToken FindCulvertCard(const std::string& word) {
  return FindCardToken(kCulvertCards, word, PC_OTHER);
}

void ReadCulvertCard(ProjectCardToken token, std::string& rest, FILE* file, ECrossing& crossing,
                     EQV7CulvertCalcs& culvert, ProjectReaderState& state) {
  // Cards outside a kept block (a seventh culvert's are consumed at its start) change nothing.
  if (token != PC_STARTCULVERT && state.culvertCounter >= kMaxCrossingCulverts) return;
  const CulvertCard* row = FindCardRow(kCulvertCards, token);
  if (!row) return;
  // Binds the table's handlers to the working objects for this one card; nothing of it outlives
  // the call.
  CulvertCardIo io{file, crossing, culvert, &state, -1};
  ReadCardRow(*row, io, rest, file, CardFieldRule::kSkipped);
}

void WriteCulvertBlocks(FILE* file, ECrossing& crossing) {
  for (std::size_t k = 0; k < crossing.m_culverts.size(); ++k) {
    // The culvert's index is its column in the outline tables, matching the counter used in
    // reading. The record is passed by reference, so the count corrected while writing stays
    // changed in the crossing.
    CulvertCardIo io{file, crossing, crossing.m_culverts[k], nullptr, static_cast<int>(k)};
    WriteCardRows(kCulvertCards, io, file);
  }
}
