// What every card family of the project file shares: the card tokens, the reader's file-wide
// state, and the row a family's table holds for each of its cards. The project cards' table is
// in project_file.cpp, the crossing cards' in crossing_block.cpp, the culvert cards' in
// culvert_cards.cpp; each block is written by walking its table and read through it by token.
#pragma once

#include <cstdio>
#include <string>

#include "foundation/text/card_rows.h"

// Headers up to this version keep the roadway as 15 fixed points.
constexpr double kLastFixedRoadwayVersion = 76.0;
// Count cards other than NUMSTATIONS are capped here.
constexpr int kMaxProjectListCount = 100000;
// The tailwater table holds a row for each flow of the longest list and one for the
// overtopping flow: a computed list at its limit is saved with this many.
constexpr int kMaxTailwaterTableRows = kMaxProjectListCount + 1;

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
  bool oldestFormat = false;  // the bare header: inlet codes by the old table
  bool quotedText = false;    // names and notes as quoted text cards
  bool newerLayout = false;   // shape sizes are not re-applied at ENDCULVERT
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

// A row of a project-file card table (the mechanism is in foundation/text/card_rows.h).
template <class Io>
using ProjectCardRow = CardRow<Io, ProjectCardToken>;
