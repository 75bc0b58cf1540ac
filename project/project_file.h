// The ".qv7" project file: header and version rules, the project cards, the reading loop
// with its card classifier, and the writer's frame. Crossing blocks: crossing_block.h;
// culvert blocks: culvert_block.h.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "engine/crossing.h"

// The version the writer stands for; headers carry its integer part.
constexpr double g_projectFileVersion = 80.2;
// Headers up to this version keep the roadway as 15 fixed points.
constexpr double kLastFixedRoadwayVersion = 76.0;
// Count cards other than NUMSTATIONS are capped here.
constexpr int kMaxProjectListCount = 100000;

// A calendar date with a time of day, to the second; valid false means "no date".
struct ProjectDate {
  bool valid = false;
  int year = 0;
  int month = 0;
  int day = 0;
  int hour = 0;
  int minute = 0;
  int second = 0;
};

// Project cards, assigned by the reader card by card as it reads them.
extern std::string g_projectTitle;
extern std::string g_projectDesigner;
extern std::string g_projectNotes;
extern ProjectDate g_projectDate;

// Automation dates: days since 30 December 1899, the fraction being the time of day; before
// the base date the whole part counts days back and the fraction still adds the time of day.
// False for a date outside years 1400..9999 (or an invalid date).
bool ProjectDateToAutomationDate(const ProjectDate& date, double& value);
// A value outside that range, or not finite, gives an invalid date (and false).
bool AutomationDateToProjectDate(double value, ProjectDate& date);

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

// The first word of a line as a token, without regard to case. A word longer than 14
// characters that starts with "QV7PROJECTFILE" gives its rest as the version (a decimal
// number, else an integer); otherwise the version is not touched.
ProjectCardToken ClassifyProjectCard(const std::string& word, double& version);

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
  // A line read ahead by a sub-reader that belongs to the outer loop.
  bool hasPendingLine = false;
  std::string pendingLine;
};

// How a read of a project file ended.
enum class ProjectReadEnd {
  kComplete,        // the end card was read, or only the end card is missing: every block was
                    // closed and as many crossings were read as NUMCROSSINGS announced
  kEndedEarly,      // the file stops inside a block or short of its announced crossings; the
                    // crossings closed before that point were added
  kNotProjectFile,  // the first card is no header form (an empty file too); nothing was read
  kNotRead,         // missing, not a regular file, or it could not be opened; nothing was read
};

struct ProjectReadResult {
  ProjectReadEnd end = ProjectReadEnd::kNotRead;
  int crossingsAdded = 0;   // crossings this read added to the store
  int endLine = 0;          // an early end: the number of the file's last line (1-based)
  // Why the read is not complete, for the user (path, and for an early end, where); empty
  // when complete.
  std::string problem;

  bool Complete() const { return end == ProjectReadEnd::kComplete; }
  // Something was read into the store (complete or ended early).
  bool Opened() const { return end == ProjectReadEnd::kComplete || end == ProjectReadEnd::kEndedEarly; }
};

// Reads the file into the project store, behind the crossings already there. A file that
// is not read at all shows its problem through the message service; an early end is only
// reported in the result (an interactive open keeps what it read). quiet suppresses the
// newer-version text.
ProjectReadResult ReadProjectFile(const std::string& path, bool quiet);
// ReadProjectFile(path, quiet).Opened().
bool daReadQV7ProjectFile(const std::string& path, bool quiet);
// WriteProjectFile(path, g_crossings).
bool daWriteQV7ProjectFile(const std::string& path);
// Writes a whole file for the list, atomically (WriteCardFileReplacing): the temporary file beside
// the target is renamed over it only when every byte was written and flushed to the disk;
// the file keeps its mode, a symbolic link keeps pointing at the saved file, and a target
// this user may not write is refused. The records may be changed (a constant roadway's two
// points, the culverts' coordinate counts). Sets the project path on success.
bool WriteProjectFile(const std::string& path, std::vector<ECrossing>& crossings);

// The current project (g_crossings and the project cards) as a save would write it, without the
// plan-view image card and without changing any record: what tells whether the project changed.
// Empty only when no memory could be had for it.
std::string ProjectContentText();

// Test seam: opens the temporary output of a save (nullptr restores the card writer).
using ProjectOutputOpener = FILE* (*)(const std::string& path);
void SetProjectOutputOpener(ProjectOutputOpener opener);

// Title, designer, notes and date back to empty / no date (test fixtures).
void ResetProjectCards();
