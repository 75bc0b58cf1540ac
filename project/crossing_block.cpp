/*
 * Reads and writes one crossing's block of a project file, driven both ways by a single table of
 * card rows. WriteCrossingBlock walks the table in order, while ReadCrossingCard takes one card at
 * a time and runs the row for its token. STARTCROSSING resets the crossing and the reader state,
 * count cards size lists before their values arrive, and ENDCROSSING derives the remaining data
 * and adds the crossing to the project. The counters, the format version and the open-block flags
 * live in ProjectReaderState, so they carry over from card to card.
 */
#include "project/crossing_block.h"

#include <algorithm>
#include <cstddef>
#include <iterator>

#include "foundation/text/card_format.h"
#include "foundation/random_guid.h"
#include "foundation/text/text_helpers.h"
#include "project/aop_blocks.h"
#include "project/culvert_block.h"
#include "project/project_store.h"

namespace {

const char* const kContinuation = "";  // padded to 20 blanks by the card's own format
// Fills the critical elevations of the tailwater table, because the TWRATINGCURVE card has no
// column for them.
constexpr double kUndefinedCriticalElevation = -9999.99;

// Lets the writers loop to one common count over parallel lists: an index past the end of a
// shorter list gives 0 instead of reading outside it.
double At(const std::vector<double>& v, size_t i) { return i < v.size() ? v[i] : 0.0; }

// A count from a card: false (nothing changes) when no number reads; negatives count as 0. A
// count beyond the list's cap is read as the cap, and the file is damaged: a save would cut it.
bool ReadCount(const std::string& rest, int cap, int& count, ProjectReaderState* state, FILE* file,
               const char* keyword) {
  int n = 0;
  if (!StringToInt(rest, n)) return false;
  // The state may be null, as ReadRatingCurveBlock takes it by pointer; the count is then still
  // cut to the cap, but nothing is noted. A count of -3 becomes 0 and still returns true.
  if (n > cap && state) NoteOversizeList(*state, file, keyword, cap);
  count = std::clamp(n, 0, cap);
  return true;
}

// Each reader leaves its target as it was when the field does not read.
void ReadDouble(std::string& rest, double& target) { ReadDoubleField(rest, target); }

// An invalid GUID gives empty text, which WriteGuid takes as the sign to leave out the card.
std::string GuidText(const GuidValue& guid) {
  return guid.valid ? GuidToString(guid) : std::string();
}

// Sizes the series and restarts both counters, so it must run before the value and name cards of
// the same series. The offset is taken off the card's count: 11 with offset 1 gives a size of 10,
// and 0 with offset 1 stays at 0. If the count does not read, the size and the counters stay as
// they were.
void ReadFlowCount(std::string& rest, FILE* file, const char* keyword, XYSeries::EXYSeries& series,
                   int offset, ProjectReaderState& state) {
  int n = 0;
  if (!ReadCount(rest, kMaxProjectListCount, n, &state, file, keyword)) return;
  series.SetSize(std::max(n - offset, 0));
  state.flowValueCounter = 0;
  state.flowNameCounter = 0;
}

// The counter moves on even when the number does not read, so a bad value leaves its own place
// unchanged and the next value still lands in the right one.
void ReadFlowValue(std::string& rest, XYSeries::EXYSeries& series, ProjectReaderState& state) {
  double q = 0.0;
  if (ReadDoubleField(rest, q)) series.SetYValue(state.flowValueCounter, q);
  ++state.flowValueCounter;
}

// Names have a counter of their own because the file alternates value and name cards; the n-th
// name thus meets the n-th value without either card knowing of the other.
void ReadFlowName(std::string& rest, FILE* file, XYSeries::EXYSeries& series,
                  ProjectReaderState& state) {
  series.SetNameVecEntry(state.flowNameCounter, ReadTextCardValue(rest, file));
  ++state.flowNameCounter;
}

// Reads the rows announced by NUMRATINGCURVE, or 11 when that card is absent. The first row is the
// rest of the card itself and the others are the lines after it, so the count must be known before
// this runs.
void ReadTailwaterTable(std::string& rest, FILE* file, EQV7Output& out,
                        const ProjectReaderState& state) {
  if (out.m_TWELEV.empty()) {
    out.m_TWELEV.push_back(0.0);
    out.m_TWCRITELEV.push_back(kUndefinedCriticalElevation);
  }
  const int rows = std::clamp(state.ratingCurveRows, 0, kMaxTailwaterTableRows);
  // The lists hold at least 12 entries even when fewer rows are read: 11 rows give 12 entries, the
  // last one keeping its defaults. All five lists get the same size, so one index serves them all.
  const size_t size = static_cast<size_t>(std::max(12, rows));
  out.m_TWELEV.resize(size, 0.0);
  out.m_TWCRITELEV.resize(size, kUndefinedCriticalElevation);
  out.m_TWFROUDE.resize(size, 0.0);
  out.m_TWSHEAR.resize(size, 0.0);
  out.m_VEL.resize(size, 0.0);
  std::string line = rest;
  // At least one pass is made, because the card carries a row even when the count is 0. If the
  // file ends early, the remaining rows keep their defaults.
  for (int r = 0; r < std::max(rows, 1); ++r) {
    if (r > 0 && !ReadFileLine(line, file)) break;
    const size_t k = static_cast<size_t>(r);
    // The file order is elevation, velocity, shear, Froude number; the TWRATINGCURVE row of the
    // table writes the same order.
    ReadDouble(line, out.m_TWELEV[k]);
    ReadDouble(line, out.m_VEL[k]);
    ReadDouble(line, out.m_TWSHEAR[k]);
    ReadDouble(line, out.m_TWFROUDE[k]);
  }
}

// Sets the count field as well as the size, because the IRREGTWCOORDS reader and writer loop up to
// m_numPoints.
void SetSectionPoints(ChannelCrossSection& section, int n) {
  section.SetNumPoints(n);
  section.m_numPoints = n;
}

// A point beyond any of the three lists is dropped. Its line has been taken from the file by then,
// so the lines that follow still match their points.
void ReadSectionPoint(std::string& line, ChannelCrossSection& section, size_t k) {
  if (k >= section.m_stations.size() || k >= section.m_elevations.size() ||
      k >= section.m_manningsN.size())
    return;
  ReadDouble(line, section.m_stations[k]);
  ReadDouble(line, section.m_elevations[k]);
  ReadDouble(line, section.m_manningsN[k]);
}

// Called from the ROADWAYSECDATA card, which has already filled point 0. It takes the following
// lines straight from the file, so they never come up as cards of their own.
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
  // The crest follows from the first two points: stations 100 and 160 give a length of 60. Newer
  // files get the same step in EndCrossingBlock, since their second point comes on a later card.
  roadway.m_crestElevation = roadway.m_elevations[0];
  roadway.m_crestLength = roadway.m_stations[1] - roadway.m_stations[0];
}

// Collects unquoted notes up to the end word or the end of the file, joined by CR LF: "A", then
// "B", then the end word gives "A\r\nB".
std::string ReadRawNotes(const std::string& rest, FILE* file, const char* endWord) {
  std::string notes = rest;
  std::string line;
  while (ReadFileLine(line, file)) {
    std::string word = line;
    // Only a copy is trimmed, so blanks at the end of a note line are kept. The end word matches
    // in any letter case and with trailing blanks, but a line that also holds other text stays
    // part of the notes.
    TrimRightChars(word, kWhiteSpaceChars);
    if (IEquals(word, endWord)) break;
    notes += "\r\n";
    notes += line;
  }
  return notes;
}

// Replaces both hydrograph lists together. If the count does not read, the crossing keeps the
// lists it has and no line is consumed.
void ReadHydrograph(std::string& rest, FILE* file, ECrossing& crossing, ProjectReaderState& state) {
  int n = 0;
  if (!ReadCount(rest, kMaxProjectListCount, n, &state, file, "HYDTIMEFLOW")) return;
  std::vector<double> times;
  std::vector<double> flows;
  std::string line;
  for (int i = 0; i < n && ReadFileLine(line, file); ++i) {
    // Both numbers start at 0 and are stored even if one does not read, so the times and flows
    // stay paired by index. A count of 3 with only two lines left gives two points.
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

// Works on a copy, so the caller's text is not consumed; an empty rest gives no token.
std::string FirstToken(const std::string& rest) {
  std::string line = rest;
  std::string token;
  ReadNextToken(line, token);
  return token;
}

// Runs once all cards of the block have been read, because the steps here need the complete
// crossing, and hands it to the project last, when the derived values are in place.
void EndCrossingBlock(ECrossing& crossing, ProjectReaderState& state) {
  RoadwayData& roadway = crossing.m_roadway;
  // A constant roadway (type 1) is stored as two points, so its crest is taken back from them
  // here; EvenConstantRoadway does the reverse before a write. Files up to the fixed-roadway
  // version have had this done in ReadOldRoadway.
  if (state.version > kLastFixedRoadwayVersion && roadway.m_roadwayType == 1 &&
      roadway.m_stations.size() > 1 && roadway.m_elevations.size() > 1) {
    roadway.m_crestElevation = roadway.m_elevations[0];
    roadway.m_crestLength = roadway.m_stations[1] - roadway.m_stations[0];
  }
  crossing.m_tailwaterChannel.UpdateIrregularInvert();
  crossing.SetDefaultTailwaterInvert();
  LoadIrregularShapeCoordinates(crossing);
  // The count cards size the design and recurrence lists one short of their standard
  // length; rebuilding them keeps every flow read and restores the overtopping row.
  crossing.m_output.m_crossingFlow.UpdateFlowLists();
  // The CROSSGUID card only put its text in the state, and this is where it is passed on; the text
  // is empty when the block had no such card.
  AddCrossingToProject(crossing, state.crossGuidText, true);
  state.culvertCounter = -1;
  // With the flag cleared, a second ENDCROSSING neither adds the crossing again nor reports a
  // closed block.
  state.inCrossing = false;
  state.inCulvert = false;
}

// A constant roadway is stored as its two end points.
void EvenConstantRoadway(RoadwayData& roadway) {
  // A first station of 100 and a crest length of 60 give stations 100 and 160, both at the crest
  // elevation. The count is set to 2 before the second point is written, and further points are
  // given up. Other roadway types keep their points.
  if (roadway.m_roadwayType != 1) return;
  roadway.SetNumPoints(2);
  roadway.m_stations[1] = roadway.m_stations[0] + roadway.m_crestLength;
  roadway.m_elevations[0] = roadway.m_crestElevation;
  roadway.m_elevations[1] = roadway.m_crestElevation;
}

}  // namespace

// The match is exact, letter case included. Codes 1 to 3 are the value columns, which the reader
// tests as a range, 5 ends the block, and 4 is any other word, whose line is skipped.
int ClassifyRatingCurveCard(const std::string& word) {
  if (word == "NUMPOINTS") return 0;
  if (word == "FLOW") return 1;
  if (word == "ELEVATION") return 2;
  if (word == "VELOCITY") return 3;
  if (word == "END") return 5;
  return 4;
}

// Writes as many rows as m_numRows says, not as many as the lists hold; an entry missing from a
// list is written as 0, and a count of 0 or less writes no rows.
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

// Starts on the line after the RATINGCURVE keyword and reads up to END. It returns false when the
// file ends first, though the curve has by then taken over whatever was read. The row count comes
// from NUMPOINTS alone, and without that card it stays as it was.
bool ReadRatingCurveBlock(FILE* file, TailwaterRatingCurve& curve, ProjectReaderState* state) {
  std::vector<double> flows;
  std::vector<double> elevations;
  std::vector<double> velocities;
  int rows = curve.m_numRows;
  bool ended = false;
  std::string line;
  while (ReadFileLine(line, file)) {
    std::string word;
    // Blank lines have no first word and are passed over.
    if (!ReadNextToken(line, word)) continue;
    const int card = ClassifyRatingCurveCard(word);
    if (card == 5) {
      ended = true;
      break;
    }
    std::string value;
    ReadNextToken(line, value);
    if (card == 0) {
      ReadCount(value, kMaxProjectListCount, rows, state, file, "NUMPOINTS");
    } else if (card >= 1 && card <= 3) {
      double v = 0.0;
      // The entry is added whether or not the text reads as a number, so a bad value does not move
      // later rows of its column up against the other two.
      StringToDouble(value, v);
      (card == 1 ? flows : card == 2 ? elevations : velocities).push_back(v);
    }
  }
  // The old lists are replaced rather than extended, so reading a second block into the same curve
  // does not append to the first.
  curve.m_flows = flows;
  curve.m_elevations = elevations;
  curve.m_velocities = velocities;
  curve.m_numRows = rows;
  return ended;
}

// Nothing of an earlier block may leak into this one, so the crossing is rebuilt and every counter
// restarts before the name is read.
void BeginCrossingBlock(std::string& rest, FILE* file, ECrossing& crossing,
                        ProjectReaderState& state) {
  crossing = ECrossing(false);
  // The row count ReadTailwaterTable uses when the block has no NUMRATINGCURVE card.
  state.ratingCurveRows = 11;
  // Point 0 comes on ROADWAYSECDATA, so the first ROADWAYPOINT card fills index 1.
  state.roadwayPointCounter = 1;
  state.flowValueCounter = 0;
  state.flowNameCounter = 0;
  state.culvertCounter = -1;
  // Each block names its own GUID; one without CROSSGUID gets a new one.
  state.crossGuidText.clear();
  state.inCrossing = true;
  state.inCulvert = false;
  // With quoted text the value may need more of the file, so the file is passed along; otherwise
  // the rest of the line is the name as it stands.
  crossing.m_name = state.quotedText ? ReadTextCardValue(rest, file) : rest;
  GuidValue guid;
  GenerateRandomGuid(guid);
  crossing.SetCrossGuid(guid);
}

namespace {

// What a row's functions get to work on. WriteCrossingBlock passes a null state, so code that
// writes or tests whether to write must not touch it.
struct CrossingCardIo {
  FILE* file;
  ECrossing& crossing;
  ProjectReaderState* state;  // reading only
};

using CrossingCard = ProjectCardRow<CrossingCardIo>;

crossingFlow::ECrossingFlow& Flow(CrossingCardIo& io) {
  return io.crossing.m_output.m_crossingFlow;
}
TailwaterChannelData& Channel(CrossingCardIo& io) { return io.crossing.m_tailwaterChannel; }
RoadwayData& Roadway(CrossingCardIo& io) { return io.crossing.m_roadway; }

// A flow series' count card writes the series: each value card, then its name card. Those two
// rows follow their count row in the table.
void WriteFlowSeries(CrossingCardIo& io, const CrossingCard& row,
                     const XYSeries::EXYSeries& series) {
  // Steps from the count row to its two neighbours in memory, so row must be the table's own
  // element; a copy would have nothing behind it.
  const CrossingCard& value = (&row)[1];
  const CrossingCard& name = (&row)[2];
  const int n = series.GetNumPoints();
  CardPrintf(io.file, row.format, row.keyword, n);
  for (int i = 0; i < n; ++i) {
    // A point without a stored value is written as 0, so the number of value and name pairs always
    // equals the count on the card.
    const double q = i < series.GetYSize() ? series.m_yValues[static_cast<size_t>(i)] : 0.0;
    CardPrintf(io.file, value.format, value.keyword, q);
    WriteTextCardLiteral(name.keyword, series.GetNameVecEntry(i), io.file);
  }
}

// One test for LATITUDE, LONGITUDE and EXISTINGCROSSING, so these three are written together or
// not at all.
bool HasLatitude(CrossingCardIo& io) { return io.crossing.m_latitude > 0.0; }
// Shared by the six cards from DISTRICT to ZIP: a district above 0 or an address text lets all of
// them through.
bool HasAddress(CrossingCardIo& io) {
  return io.crossing.m_district > 0 || !io.crossing.m_address.empty();
}
bool IsIrregularChannel(CrossingCardIo& io) {
  return Channel(io).m_channelType == kTailwaterIrregular;
}

// The whole rest as one number; nothing changes when it does not read.
void ReadWholeDouble(const std::string& rest, double& target) {
  // The number is parsed into a local first, so a failed parse cannot disturb the target.
  double v = 0.0;
  if (StringToDouble(rest, v)) target = v;
}

void ReadWholeInt(const std::string& rest, int& target) {
  int v = 0;
  if (StringToInt(rest, v)) target = v;
}

// A text that is no GUID leaves the nil GUID a crossing starts with, which the writer writes:
// taking it as "no GUID" would drop the card from the first save only.
void ReadLinkGuid(GuidValue& guid, const std::string& text) {
  GuidValue read;
  StringToGuid(read, text);
  if (read.valid) guid = read;
}

// Leaves out the card for an invalid GUID; a nil GUID that counts as valid is still written.
void WriteGuid(CrossingCardIo& io, const CrossingCard& row, const GuidValue& guid) {
  const std::string text = GuidText(guid);
  if (!text.empty()) CardPrintf(io.file, row.format, row.keyword, text.c_str());
}

// In write order.
constexpr CrossingCard kCrossingCards[] = {
    {PC_STARTCROSSING, "STARTCROSSING", nullptr,
     [](CrossingCardIo& io) { return CardText(io.crossing.m_name); },
     [](CrossingCardIo& io, std::string& rest) {
       BeginCrossingBlock(rest, io.file, io.crossing, *io.state);
     },
     nullptr},
    // The map location is in whole pixels, written as numbers without decimals.
    {PC_CROSSINGLOCATIONS, "CROSSINGLOCATIONS", "%-20s %-.0lf %-.0lf\n", nullptr,
     [](CrossingCardIo& io, std::string& rest) {
       ECrossing& c = io.crossing;
       // The fields are read as decimals and start from the present location, so one that does not
       // read keeps its coordinate. The casts below cut off decimals: 120.7 becomes 120.
       double x = c.m_mapLocationX;
       double y = c.m_mapLocationY;
       ReadDouble(rest, x);
       ReadDouble(rest, y);
       c.m_mapLocationX = static_cast<int>(x);
       c.m_mapLocationY = static_cast<int>(y);
       // The card's presence sets the flag, and the flag in turn decides whether the card is
       // written.
       c.m_hasMapLocation = true;
     },
     [](CrossingCardIo& io, const CrossingCard& row) {
       // The format expects doubles; passing the integers without a cast would be undefined
       // behaviour in a printf-style call.
       CardPrintf(io.file, row.format, row.keyword, static_cast<double>(io.crossing.m_mapLocationX),
                  static_cast<double>(io.crossing.m_mapLocationY));
     },
     [](CrossingCardIo& io) { return io.crossing.m_hasMapLocation; }},
    {PC_LATITUDE, "LATITUDE", "%-20s %-4.15lf\n",
     [](CrossingCardIo& io) { return CardDoubles(io.crossing.m_latitude); },
     [](CrossingCardIo& io, std::string& rest) { ReadWholeDouble(rest, io.crossing.m_latitude); },
     nullptr, HasLatitude},
    {PC_LONGITUDE, "LONGITUDE", "%-20s %-4.14lf\n",
     [](CrossingCardIo& io) { return CardDoubles(io.crossing.m_longitude); },
     [](CrossingCardIo& io, std::string& rest) { ReadWholeDouble(rest, io.crossing.m_longitude); },
     nullptr, HasLatitude},
    {PC_EXISTINGCROSSING, "EXISTINGCROSSING", nullptr,
     [](CrossingCardIo& io) { return CardText(io.crossing.m_existingCrossing); }, nullptr, nullptr,
     HasLatitude},
    {PC_DISTRICT, "DISTRICT", "%-20s %i\n",
     [](CrossingCardIo& io) { return CardInts(io.crossing.m_district); },
     [](CrossingCardIo& io, std::string& rest) { ReadWholeInt(rest, io.crossing.m_district); },
     nullptr, HasAddress},
    {PC_ADDRESS, "ADDRESS", nullptr,
     [](CrossingCardIo& io) { return CardText(io.crossing.m_address); }, nullptr, nullptr,
     HasAddress},
    {PC_COUNTY, "COUNTY", nullptr,
     [](CrossingCardIo& io) { return CardText(io.crossing.m_county); }, nullptr, nullptr,
     HasAddress},
    {PC_CITY, "CITY", nullptr, [](CrossingCardIo& io) { return CardText(io.crossing.m_city); },
     nullptr, nullptr, HasAddress},
    {PC_STATE, "STATE", nullptr, [](CrossingCardIo& io) { return CardText(io.crossing.m_state); },
     nullptr, nullptr, HasAddress},
    {PC_ZIP, "ZIP", "%-20s %i\n", [](CrossingCardIo& io) { return CardInts(io.crossing.m_zip); },
     [](CrossingCardIo& io, std::string& rest) { ReadWholeInt(rest, io.crossing.m_zip); }, nullptr,
     HasAddress},
    {PC_STARTCROSSNOTES, "STARTCROSSNOTES", nullptr,
     [](CrossingCardIo& io) { return CardText(io.crossing.m_notes); },
     [](CrossingCardIo& io, std::string& rest) {
       // Quoted files hold the notes as a single text value; otherwise they run over plain lines
       // up to ENDCROSSNOTES.
       io.crossing.m_notes = io.state->quotedText ? ReadTextCardValue(rest, io.file)
                                                  : ReadRawNotes(rest, io.file, "ENDCROSSNOTES");
     },
     nullptr},
    {PC_DISCHARGERANGE, "DISCHARGERANGE", "%-20s %-10lf %-10lf %-10lf\n",
     [](CrossingCardIo& io) {
       crossingFlow::ECrossingFlow& flow = Flow(io);
       return CardDoubles(flow.m_minimumFlow, flow.m_designFlow, flow.m_maximumFlow);
     },
     nullptr, nullptr},
    {PC_DISCHARGEMETHOD, "DISCHARGEMETHOD", "%-20s %-i\n",
     [](CrossingCardIo& io) { return CardInts(Flow(io).m_dischargeMethod); },
     [](CrossingCardIo& io, std::string& rest) {
       int method = Flow(io).m_dischargeMethod;
       // Only a number that reads reaches SetMethod, so a damaged card leaves the method alone.
       if (ReadIntField(rest, method)) Flow(io).SetMethod(method);
     },
     nullptr},
    {PC_DISCHARGEXYDESIGN, "DISCHARGEXYDESIGN", "%-20s %-i\n", nullptr,
     [](CrossingCardIo& io, std::string& rest) {
       ReadFlowCount(rest, io.file, "DISCHARGEXYDESIGN", Flow(io).m_designSeries, 1, *io.state);
     },
     [](CrossingCardIo& io, const CrossingCard& row) {
       WriteFlowSeries(io, row, Flow(io).m_designSeries);
     }},
    {PC_DISCHARGEXYDESIGN_Y, "DISCHARGEXYDESIGN_Y", "%-20s %-10lf\n", nullptr,
     [](CrossingCardIo& io, std::string& rest) {
       ReadFlowValue(rest, Flow(io).m_designSeries, *io.state);
     },
     nullptr},
    {PC_DISCHARGEXYDESIGN_NAME, "DISCHARGEXYDESIGN_NAME", nullptr, nullptr,
     [](CrossingCardIo& io, std::string& rest) {
       ReadFlowName(rest, io.file, Flow(io).m_designSeries, *io.state);
     },
     nullptr},
    {PC_DISCHARGEXYUSER, "DISCHARGEXYUSER", "%-20s %-i\n", nullptr,
     [](CrossingCardIo& io, std::string& rest) {
       // The user list takes the card's count as it is, with offset 0, unlike the design and
       // recurrence lists, which are sized one shorter.
       ReadFlowCount(rest, io.file, "DISCHARGEXYUSER", Flow(io).m_userSeries, 0, *io.state);
     },
     [](CrossingCardIo& io, const CrossingCard& row) {
       WriteFlowSeries(io, row, Flow(io).m_userSeries);
     }},
    {PC_DISCHARGEXYUSER_Y, "DISCHARGEXYUSER_Y", "%-20s %-10lf\n", nullptr,
     [](CrossingCardIo& io, std::string& rest) {
       ReadFlowValue(rest, Flow(io).m_userSeries, *io.state);
     },
     nullptr},
    {PC_DISCHARGEXYUSER_NAME, "DISCHARGEXYUSER_NAME", nullptr, nullptr,
     [](CrossingCardIo& io, std::string& rest) {
       ReadFlowName(rest, io.file, Flow(io).m_userSeries, *io.state);
     },
     nullptr},
    {PC_DISCHARGEXYRECURRENCE, "DISCHARGEXYRECURRENCE", "%-20s %-i\n", nullptr,
     [](CrossingCardIo& io, std::string& rest) {
       ReadFlowCount(rest, io.file, "DISCHARGEXYRECURRENCE", Flow(io).m_recurrenceSeries, 1,
                     *io.state);
     },
     [](CrossingCardIo& io, const CrossingCard& row) {
       WriteFlowSeries(io, row, Flow(io).m_recurrenceSeries);
     }},
    {PC_DISCHARGEXYRECURRENCE_Y, "DISCHARGEXYRECURRENCE_Y", "%-20s %-10lf\n", nullptr,
     [](CrossingCardIo& io, std::string& rest) {
       ReadFlowValue(rest, Flow(io).m_recurrenceSeries, *io.state);
     },
     nullptr},
    {PC_DISCHARGEXYRECURRENCE_NAME, "DISCHARGEXYRECURRENCE_NAME", nullptr, nullptr,
     [](CrossingCardIo& io, std::string& rest) {
       ReadFlowName(rest, io.file, Flow(io).m_recurrenceSeries, *io.state);
     },
     nullptr},
    {PC_TAILWATERTYPE, "TAILWATERTYPE", "%-20s %-d\n",
     [](CrossingCardIo& io) { return CardInts(Channel(io).m_channelType); }, nullptr, nullptr},
    {PC_CHANNELGEOMETRY, "CHANNELGEOMETRY", "%-20s %-10lf %-10lf %-10lf %-10lf %-10lf\n",
     [](CrossingCardIo& io) {
       TailwaterChannelData& ch = Channel(io);
       return CardDoubles(ch.m_bottomWidth, ch.m_sideSlope, ch.m_channelSlope, ch.m_manningsN,
                          ch.m_invertElevation);
     },
     nullptr, nullptr},
    {PC_NUMRATINGCURVE, "NUMRATINGCURVE", "%-20s %i\n", nullptr,
     [](CrossingCardIo& io, std::string& rest) {
       // Unlike the other counts, one that does not read becomes 0 here instead of keeping its
       // value; ReadTailwaterTable then takes just the row on its card and no further lines.
       int rows = 0;
       if (!ReadCount(rest, kMaxTailwaterTableRows, rows, io.state, io.file, "NUMRATINGCURVE"))
         rows = 0;
       io.state->ratingCurveRows = rows;
     },
     [](CrossingCardIo& io, const CrossingCard& row) {
       // An empty table writes 0 here and still gets one row on the next card, which matches the
       // reader's minimum of one row.
       CardPrintf(io.file, row.format, row.keyword,
                  static_cast<int>(io.crossing.m_output.m_TWELEV.size()));
     }},
    // The first row on the card, the others on continuation lines; an empty table still
    // writes one row.
    {PC_TWRATINGCURVE, "TWRATINGCURVE", "%-20s %-10lf %-10lf %-10lf %-10lf\n", nullptr,
     [](CrossingCardIo& io, std::string& rest) {
       ReadTailwaterTable(rest, io.file, io.crossing.m_output, *io.state);
     },
     [](CrossingCardIo& io, const CrossingCard& row) {
       const EQV7Output& out = io.crossing.m_output;
       const size_t written = std::max<size_t>(out.m_TWELEV.size(), 1);
       for (size_t r = 0; r < written; ++r) {
         CardPrintf(io.file, row.format, r == 0 ? row.keyword : kContinuation, At(out.m_TWELEV, r),
                    At(out.m_VEL, r), At(out.m_TWSHEAR, r), At(out.m_TWFROUDE, r));
       }
     }},
    // The old layout: the count, then one plain line per point. Never written.
    {PC_IRREGTWCHANNEL, "IRREGTWCHANNEL", nullptr, nullptr,
     [](CrossingCardIo& io, std::string& rest) {
       ChannelCrossSection& section = Channel(io).m_crossSection;
       int n = 0;
       if (!ReadCount(rest, kMaxProjectListCount, n, io.state, io.file, "IRREGTWCHANNEL")) return;
       // The lists are sized before the points are read, because ReadSectionPoint drops points
       // that have no place.
       SetSectionPoints(section, n);
       std::string line;
       for (int i = 0; i < n && ReadFileLine(line, io.file); ++i) {
         ReadSectionPoint(line, section, static_cast<size_t>(i));
       }
     },
     nullptr},
    {PC_IRREGTWCHANNELPTS, "IRREGTWCHANNELPTS", "%-20s %-10d\n", nullptr,
     [](CrossingCardIo& io, std::string& rest) {
       int n = 0;
       // Only sizes the section; the points come with IRREGTWCOORDS, which uses this count to know
       // how many lines to take and so has to come later in the file.
       if (ReadCount(rest, kMaxProjectListCount, n, io.state, io.file, "IRREGTWCHANNELPTS"))
         SetSectionPoints(Channel(io).m_crossSection, n);
     },
     [](CrossingCardIo& io, const CrossingCard& row) {
       CardPrintf(io.file, row.format, row.keyword,
                  std::max(Channel(io).m_crossSection.m_numPoints, 0));
     },
     IsIrregularChannel},
    // The first point on the card, the others on continuation lines; no points still write one.
    {PC_IRREGTWCOORDS, "IRREGTWCOORDS", "%-20s %-10.5lf %-10.5lf %-10.5lf\n", nullptr,
     [](CrossingCardIo& io, std::string& rest) {
       ChannelCrossSection& section = Channel(io).m_crossSection;
       ReadSectionPoint(rest, section, 0);
       std::string line;
       // The loop starts at 1 because the card itself held point 0. With a count of 0 or 1 no
       // further line is consumed.
       for (int i = 1; i < section.m_numPoints && ReadFileLine(line, io.file); ++i) {
         ReadSectionPoint(line, section, static_cast<size_t>(i));
       }
     },
     [](CrossingCardIo& io, const CrossingCard& row) {
       const ChannelCrossSection& section = Channel(io).m_crossSection;
       const int written = std::max(section.m_numPoints, 1);
       for (int i = 0; i < written; ++i) {
         const size_t k = static_cast<size_t>(i);
         CardPrintf(io.file, row.format, i == 0 ? row.keyword : kContinuation,
                    At(section.m_stations, k), At(section.m_elevations, k),
                    At(section.m_manningsN, k));
       }
     },
     IsIrregularChannel},
    {PC_RATINGCURVE, "RATINGCURVE", nullptr, nullptr,
     [](CrossingCardIo& io, std::string&) {
       TailwaterRatingCurve& curve = io.crossing.m_output.m_tailwaterRatingCurve;
       // Set as soon as the block appears, even if it turns out to hold no rows.
       curve.m_filled = true;
       ReadRatingCurveBlock(io.file, curve, io.state);
     },
     [](CrossingCardIo& io, const CrossingCard&) {
       WriteRatingCurveBlock(io.file, io.crossing.m_output.m_tailwaterRatingCurve);
     }},
    {PC_ROADWAYSHAPE, "ROADWAYSHAPE", "%-20s %-d\n",
     [](CrossingCardIo& io) { return CardInts(Roadway(io).m_roadwayType); }, nullptr, nullptr},
    {PC_ROADWIDTH, "ROADWIDTH", "%-20s %-10lf\n",
     [](CrossingCardIo& io) { return CardDoubles(Roadway(io).m_topWidth); }, nullptr, nullptr},
    {PC_WEIRCOEFF, "WEIRCOEFF", "%-20s %-10lf\n",
     [](CrossingCardIo& io) { return CardDoubles(Roadway(io).m_weirCoefficient); }, nullptr,
     nullptr},
    {PC_SURFACE, "SURFACE", "%-20s %-d\n",
     [](CrossingCardIo& io) { return CardInts(Roadway(io).m_surface); }, nullptr, nullptr},
    {PC_NUMSTATIONS, "NUMSTATIONS", "%-20s %-d\n", nullptr,
     [](CrossingCardIo& io, std::string& rest) {
       int n = 0;
       // Must come before the point cards: it makes the room they fill, and ROADWAYPOINT ignores
       // points beyond this count.
       if (ReadCount(rest, kMaxRoadwayPoints, n, io.state, io.file, "NUMSTATIONS"))
         Roadway(io).SetNumPoints(n);
     },
     [](CrossingCardIo& io, const CrossingCard& row) {
       CardPrintf(io.file, row.format, row.keyword, Roadway(io).GetNumPoints());
     }},
    // The first point; up to the fixed-roadway version the other 14 follow on plain lines.
    {PC_ROADWAYSECDATA, "ROADWAYSECDATA", "%-20s %-10lf %-10lf\n", nullptr,
     [](CrossingCardIo& io, std::string& rest) {
       RoadwayData& roadway = Roadway(io);
       if (!roadway.m_stations.empty() && !roadway.m_elevations.empty()) {
         ReadDouble(rest, roadway.m_stations[0]);
         ReadDouble(rest, roadway.m_elevations[0]);
       }
       // The version decides whether the next lines are bare points or cards; a wrong choice would
       // lose points or swallow the cards that follow.
       if (io.state->version <= kLastFixedRoadwayVersion) ReadOldRoadway(io.file, roadway);
     },
     [](CrossingCardIo& io, const CrossingCard& row) {
       const RoadwayData& roadway = Roadway(io);
       CardPrintf(io.file, row.format, row.keyword, At(roadway.m_stations, 0),
                  At(roadway.m_elevations, 0));
     }},
    // One card per further point.
    {PC_ROADWAYPOINT, "ROADWAYPOINT", "%-20s %-10lf %-10lf\n", nullptr,
     [](CrossingCardIo& io, std::string& rest) {
       RoadwayData& roadway = Roadway(io);
       // The counter advances even when the point is ignored. With NUMSTATIONS 3 the cards fill
       // indexes 1 and 2, and a third card has no effect.
       const int i = io.state->roadwayPointCounter++;
       if (i < roadway.GetNumPoints() && static_cast<size_t>(i) < roadway.m_stations.size() &&
           static_cast<size_t>(i) < roadway.m_elevations.size()) {
         ReadDouble(rest, roadway.m_stations[static_cast<size_t>(i)]);
         ReadDouble(rest, roadway.m_elevations[static_cast<size_t>(i)]);
       }
     },
     [](CrossingCardIo& io, const CrossingCard& row) {
       const RoadwayData& roadway = Roadway(io);
       const int points = roadway.GetNumPoints();
       // Starts at 1, since ROADWAYSECDATA has already written point 0.
       for (int i = 1; i < points; ++i) {
         CardPrintf(io.file, row.format, row.keyword,
                    At(roadway.m_stations, static_cast<size_t>(i)),
                    At(roadway.m_elevations, static_cast<size_t>(i)));
       }
     }},
    // The count, then the blocks it counts; the reader counts the blocks themselves.
    {PC_NUMCULVERTS, "NUMCULVERTS", "%-20s %-d\n", nullptr, nullptr,
     [](CrossingCardIo& io, const CrossingCard& row) {
       CardPrintf(io.file, row.format, row.keyword,
                  static_cast<int>(io.crossing.m_culverts.size()));
       // The culvert blocks are written from inside this row, which puts them between the count
       // and the crossing's GUID cards.
       WriteCulvertBlocks(io.file, io.crossing);
     }},
    {PC_CROSSGUID, "CROSSGUID", "%-20s %-s\n", nullptr,
     [](CrossingCardIo& io, std::string& rest) { io.state->crossGuidText = FirstToken(rest); },
     [](CrossingCardIo& io, const CrossingCard& row) {
       WriteGuid(io, row, io.crossing.m_crossGuid);
     }},
    {PC_DETENTIONGUID, "DETENTIONGUID", "%-20s %-s\n", nullptr,
     [](CrossingCardIo& io, std::string& rest) {
       ReadLinkGuid(io.crossing.m_detentionGuid, FirstToken(rest));
     },
     [](CrossingCardIo& io, const CrossingCard& row) {
       WriteGuid(io, row, io.crossing.m_detentionGuid);
     }},
    {PC_OUTLETGUID, "OUTLETGUID", "%-20s %-s\n", nullptr,
     [](CrossingCardIo& io, std::string& rest) {
       ReadLinkGuid(io.crossing.m_outletGuid, FirstToken(rest));
     },
     [](CrossingCardIo& io, const CrossingCard& row) {
       WriteGuid(io, row, io.crossing.m_outletGuid);
     }},
    // The count, then one "time, flow" line per point.
    {PC_HYDTIMEFLOW, "HYDTIMEFLOW", "%-20s %-i\n", nullptr,
     [](CrossingCardIo& io, std::string& rest) {
       ReadHydrograph(rest, io.file, io.crossing, *io.state);
     },
     [](CrossingCardIo& io, const CrossingCard& row) {
       const ECrossing& c = io.crossing;
       // Only complete pairs are written: 5 times and 4 flows give a count of 4. With no pairs
       // there is no card at all.
       const size_t points = std::min(c.m_hydrographTimes.size(), c.m_hydrographFlows.size());
       if (points == 0) return;
       CardPrintf(io.file, row.format, row.keyword, static_cast<int>(points));
       for (size_t i = 0; i < points; ++i)
         CardPrintf(io.file, "%-8lf, %-8lf\n", c.m_hydrographTimes[i], c.m_hydrographFlows[i]);
     }},
    // Each AOP record reads and writes its own block, keyword line included.
    {PC_AOP, "AOP", nullptr, nullptr,
     [](CrossingCardIo& io, std::string&) {
       std::shared_ptr<AOP::ReachData> reach = GetAopBlockFactory().MakeReachData();
       io.crossing.m_output.m_reachData = reach;
       // A replaced factory may return no record; then nothing is read here and the crossing has
       // no reach data to write later.
       if (reach) reach->ReadFromFile(io.file);
     },
     [](CrossingCardIo& io, const CrossingCard&) {
       if (io.crossing.m_output.m_reachData) io.crossing.m_output.m_reachData->WriteToFile(io.file);
     }},
    {PC_LOWFLOW, "LOWFLOW", nullptr, nullptr,
     [](CrossingCardIo& io, std::string&) {
       std::shared_ptr<AOP::LowFlowData> lowFlow = GetAopBlockFactory().MakeLowFlowData();
       io.crossing.m_output.m_lowFlowData = lowFlow;
       if (lowFlow) lowFlow->ReadFromFile(io.file);
     },
     [](CrossingCardIo& io, const CrossingCard&) {
       if (io.crossing.m_output.m_lowFlowData)
         io.crossing.m_output.m_lowFlowData->WriteToFile(io.file);
     }},
    {PC_ENDCROSSING, "ENDCROSSING", nullptr,
     [](CrossingCardIo& io) { return CardText(io.crossing.m_name); },
     [](CrossingCardIo& io, std::string&) {
       // An ENDCROSSING outside an open block is ignored, as there is no crossing to add.
       if (io.state->inCrossing) EndCrossingBlock(io.crossing, *io.state);
     },
     nullptr},
};

// WriteFlowSeries finds a series' value and name rows right behind its count row.
constexpr bool RowsFollow(ProjectCardToken count, ProjectCardToken value, ProjectCardToken name) {
  // The bound i + 2 keeps both look-aheads inside the table; a count row among the last two is not
  // found and gives false.
  for (std::size_t i = 0; i + 2 < std::size(kCrossingCards); ++i) {
    if (kCrossingCards[i].token == count)
      return kCrossingCards[i + 1].token == value && kCrossingCards[i + 2].token == name;
  }
  return false;
}
// Putting a row between a count row and its two partners, or swapping them, stops the build here
// instead of writing the wrong cards.
static_assert(RowsFollow(PC_DISCHARGEXYDESIGN, PC_DISCHARGEXYDESIGN_Y, PC_DISCHARGEXYDESIGN_NAME));
static_assert(RowsFollow(PC_DISCHARGEXYUSER, PC_DISCHARGEXYUSER_Y, PC_DISCHARGEXYUSER_NAME));
static_assert(RowsFollow(PC_DISCHARGEXYRECURRENCE, PC_DISCHARGEXYRECURRENCE_Y,
                         PC_DISCHARGEXYRECURRENCE_NAME));

}  // namespace

// A word that is no crossing card gives PC_OTHER.
ProjectCardToken FindCrossingCard(const std::string& word) {
  return FindCardToken(kCrossingCards, word, PC_OTHER);
}

// May change the crossing it writes: a constant roadway is first reduced to its two end points, so
// that the roadway cards agree with the crest values.
void WriteCrossingBlock(FILE* file, ECrossing& crossing) {
  EvenConstantRoadway(crossing.m_roadway);
  CrossingCardIo io{file, crossing, nullptr};
  WriteCardRows(kCrossingCards, io, file);
}

// Returns true only for the ENDCROSSING that closes an open block. False therefore covers both an
// ordinary card that was handled and a token without a row, which changes nothing.
bool ReadCrossingCard(ProjectCardToken token, std::string& rest, FILE* file, ECrossing& crossing,
                      ProjectReaderState& state) {
  const CrossingCard* row = FindCardRow(kCrossingCards, token);
  if (!row) return false;
  // ENDCROSSING closes only an open block.
  const bool closes = token == PC_ENDCROSSING && state.inCrossing;
  CrossingCardIo io{file, crossing, &state};
  // Running the ENDCROSSING row clears state.inCrossing, so whether the block closes has to be
  // settled before this call.
  ReadCardRow(*row, io, rest, file, CardFieldRule::kStays);
  return closes;
}
