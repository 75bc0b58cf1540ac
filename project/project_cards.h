// What every card family of the project file shares: the card tokens, the reader's file-wide
// state, and the row a family's table holds for each of its cards. The project cards' table is
// in project_file.cpp, the crossing cards' in crossing_block.cpp, the culvert cards' in
// culvert_cards.cpp; each block is written by walking its table and read through it by token.
#pragma once

#include <array>
#include <cstddef>
#include <cstdio>
#include <string>

// Headers up to this version keep the roadway as 15 fixed points.
constexpr double kLastFixedRoadwayVersion = 76.0;
// Count cards other than NUMSTATIONS are capped here.
constexpr int kMaxProjectListCount = 100000;

enum ProjectCardToken {
  PC_OTHER = 0,
  // Header forms.
  PC_HEADER_OLDEST,
  PC_HEADER_71,
  PC_HEADER_73,
  PC_HEADER_74,
  PC_HEADER_NUMBERED,
  // Project cards.
  PC_UNITS,
  PC_IMAGENAME,
  PC_WSPOPTION,
  PC_EXITLOSSOPTION,
  PC_PROJTITLE,
  PC_PROJDESIGNER,
  PC_STARTPROJNOTES,
  PC_PROJDATE,
  PC_NUMCROSSINGS,
  // Crossing cards.
  PC_STARTCROSSING,
  PC_LATITUDE,
  PC_LONGITUDE,
  PC_EXISTINGCROSSING,
  PC_DISTRICT,
  PC_ADDRESS,
  PC_COUNTY,
  PC_CITY,
  PC_STATE,
  PC_ZIP,
  PC_CROSSINGLOCATIONS,
  PC_STARTCROSSNOTES,
  PC_DISCHARGERANGE,
  PC_DISCHARGEMETHOD,
  PC_DISCHARGEXYDESIGN,
  PC_DISCHARGEXYUSER,
  PC_DISCHARGEXYRECURRENCE,
  PC_DISCHARGEXYDESIGN_Y,
  PC_DISCHARGEXYUSER_Y,
  PC_DISCHARGEXYRECURRENCE_Y,
  PC_DISCHARGEXYDESIGN_NAME,
  PC_DISCHARGEXYUSER_NAME,
  PC_DISCHARGEXYRECURRENCE_NAME,
  PC_TAILWATERTYPE,
  PC_CHANNELGEOMETRY,
  PC_TWRATINGCURVE,
  PC_NUMRATINGCURVE,
  PC_IRREGTWCHANNEL,
  PC_IRREGTWCHANNELPTS,
  PC_IRREGTWCOORDS,
  PC_RATINGCURVE,
  PC_ROADWAYSHAPE,
  PC_ROADWIDTH,
  PC_WEIRCOEFF,
  PC_SURFACE,
  PC_NUMSTATIONS,
  PC_ROADWAYSECDATA,
  PC_ROADWAYPOINT,
  PC_NUMCULVERTS,
  PC_CROSSGUID,
  PC_DETENTIONGUID,
  PC_OUTLETGUID,
  PC_HYDTIMEFLOW,
  PC_AOP,
  PC_LOWFLOW,
  PC_ENDCROSSING,
  // Culvert cards (first and last of the range: IsCulvertCardToken).
  PC_STARTCULVERT,
  PC_CULVERTSHAPE,
  PC_CULVERTMATERIAL,
  PC_LOWERCULVERTMATERIAL,
  PC_LOWERCULVMATSTR,
  PC_BROKENCULVERT,
  PC_INLETTYPE,
  PC_INLETEDGETYPE,
  PC_INLETEDGETYPE71,
  PC_IMPINLETEDGETYPE,
  PC_IMPROVEDINDATA,
  PC_BARRELDATA,
  PC_LOWERCULVERTMANNING,
  PC_LOWERCULVERTMANNINGB,
  PC_IRREGSIZE,
  PC_EMBEDDEPTH,
  PC_BARRELGEOMETRY,
  PC_DEPRESSIONDATA,
  PC_TAPEREDDATA,
  PC_DEPRESSION,
  PC_MITERED,
  PC_EMBANKMENTTYPE,
  PC_NUMBEROFBARRELS,
  PC_EMBANKDATA,
  PC_INVERTDATA,
  PC_BREAK,
  PC_UPPERBREAK,
  PC_LOWERBREAK,
  PC_NUMSHAPECOORDS,
  PC_SHAPECOORDINATES,
  PC_EMBEDEDGEOMETRY,
  PC_STARTCULVNOTES,
  PC_ROADCULVSTATION,
  PC_BARRELSPACING,
  PC_STARTENERGYDISSIPATION,
  PC_ENDCULVERT,
  PC_ENDPROJECTFILE,
};

inline bool IsCulvertCardToken(ProjectCardToken token) {
  return token >= PC_STARTCULVERT && token <= PC_ENDCULVERT;
}

// What the reader keeps file-wide while it reads one project file.
struct ProjectReaderState {
  bool oldestFormat = false;   // the bare header: inlet codes by the old table
  bool quotedText = false;     // names and notes as quoted text cards
  bool newerLayout = false;    // shape sizes are not re-applied at ENDCULVERT
  double version = 0.0;
  int culvertCounter = -1;
  int roadwayPointCounter = 1;
  int ratingCurveRows = 11;
  int flowValueCounter = 0;
  int flowNameCounter = 0;
  std::string crossGuidText;   // the block's CROSSGUID, cleared at STARTCROSSING
  bool irregSizeSeen = false;  // an IRREGSIZE card was read somewhere in the file
  bool inCrossing = false;     // between STARTCROSSING and ENDCROSSING
  bool inCulvert = false;      // between STARTCULVERT and ENDCULVERT
  // Why the file is damaged (a closing card that closes nothing, a list beyond its limit) and
  // the line that shows it; empty while it is not.
  std::string damage;
  int damageLine = 0;
  // A line read ahead by a sub-reader that belongs to the outer loop.
  bool hasPendingLine = false;
  std::string pendingLine;
};

// The 1-based number of the line that ends at the file's position (the line just read); the
// file is read again up to there.
int LineEndingAtPosition(FILE* file);
// Records the first list of the file whose count asks for more than cap entries.
void NoteOversizeList(ProjectReaderState& state, FILE* file, const char* keyword, int cap);

// --- Card rows ---------------------------------------------------------------------------------

// The most numbers one card holds (IMPROVEDINDATA, EMBANKDATA).
constexpr std::size_t kMaxCardNumbers = 6;

// The members one card holds, in the order it lists them: numbers of one kind, or one text.
struct CardMembers {
  std::array<double*, kMaxCardNumbers> doubles{};
  std::array<int*, kMaxCardNumbers> ints{};
  std::string* text = nullptr;
  std::size_t count = 0;
};

template <class... T>
CardMembers CardDoubles(T&... values) {
  static_assert(sizeof...(T) <= kMaxCardNumbers);
  CardMembers m;
  m.doubles = {&values...};
  m.count = sizeof...(T);
  return m;
}

template <class... T>
CardMembers CardInts(T&... values) {
  static_assert(sizeof...(T) <= kMaxCardNumbers);
  CardMembers m;
  m.ints = {&values...};
  m.count = sizeof...(T);
  return m;
}

inline CardMembers CardText(std::string& text) {
  CardMembers m;
  m.text = &text;
  return m;
}

// How a family reads a number field that does not read: the crossing block leaves it in the
// line (so the fields behind it do not read either), the culvert block steps over it.
enum class UnreadableField { kStays, kSkipped };

// The members from the card's rest; each one whose field does not read keeps its value. A text
// member may continue over further lines of the file.
void ReadCardMembers(std::string& rest, FILE* file, const CardMembers& members, UnreadableField rule);
// The keyword and the members in the card's printf format; a text member as a literal text card.
void WriteCardMembers(FILE* file, const char* keyword, const char* format, const CardMembers& members);

// One card of a family whose reader and writer work on an Io (the file, the record, the state).
// A plain card names only its members: it is read by the family's rule and written in its format.
// A card with more to it has its own read or write; a card with neither members nor write is
// written by another row of its table (a count card writes the lines it counts) or not at all.
template <class Io>
struct CardRow {
  ProjectCardToken token;
  const char* keyword;
  const char* format;                          // the whole line's printf format, keyword first
  CardMembers (*members)(Io& io);              // nullptr: read and write do all
  void (*read)(Io& io, std::string& rest);     // nullptr: the members by the family's rule
  void (*write)(Io& io, const CardRow& row);   // nullptr: the members in format
  bool (*written)(Io& io) = nullptr;           // nullptr: always written
};

// Case-insensitive, as the reader has always matched keywords.
bool CardKeywordIs(const std::string& word, const char* keyword);

template <class Io, std::size_t N>
ProjectCardToken FindCardToken(const CardRow<Io> (&table)[N], const std::string& word) {
  for (const CardRow<Io>& row : table)
    if (CardKeywordIs(word, row.keyword)) return row.token;
  return PC_OTHER;
}

template <class Io, std::size_t N>
const CardRow<Io>* FindCardRow(const CardRow<Io> (&table)[N], ProjectCardToken token) {
  for (const CardRow<Io>& row : table)
    if (row.token == token) return &row;
  return nullptr;
}

// Reads one card by its row: its own read, else its members by the family's rule.
template <class Io>
void ReadCardRow(const CardRow<Io>& row, Io& io, std::string& rest, FILE* file, UnreadableField rule) {
  if (row.read) {
    row.read(io, rest);
  } else if (row.members) {
    ReadCardMembers(rest, file, row.members(io), rule);
  }
}

// Writes every row of the table in table order.
template <class Io, std::size_t N>
void WriteCardRows(const CardRow<Io> (&table)[N], Io& io, FILE* file) {
  for (const CardRow<Io>& row : table) {
    if (row.written && !row.written(io)) continue;
    if (row.write) {
      row.write(io, row);
    } else if (row.members) {
      WriteCardMembers(file, row.keyword, row.format, row.members(io));
    }
  }
}
