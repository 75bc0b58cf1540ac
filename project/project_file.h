// The ".qv7" project file: header and version rules, the project cards, the reading loop
// with its card classifier, and the writer's frame. Crossing blocks: crossing_block.h;
// culvert blocks: culvert_block.h; what the card families share: project_cards.h.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "engine/crossing/crossing.h"
#include "project/project_cards.h"

// The version the writer stands for; headers carry its integer part.
constexpr double g_projectFileVersion = 80.2;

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

// The first word of a line as a token, without regard to case. A word longer than 14
// characters that starts with "QV7PROJECTFILE" gives its rest as the version (a decimal
// number, else an integer); otherwise the version is not touched.
ProjectCardToken ClassifyProjectCard(const std::string& word, double& version);

// How a read of a project file ended.
enum class ProjectReadEnd {
  kComplete,        // the end card was read, or only the end card is missing: every block was
                    // closed and as many crossings were read as NUMCROSSINGS announced
  kEndedEarly,      // the file stops inside a block or short of its announced crossings; the
                    // crossings closed before that point were added
  kDamaged,         // a closing card closes no open block (endLine is its line); the crossings
                    // closed before it were added and nothing after it was read
  kNotProjectFile,  // the first card is no header form (an empty file too); nothing was read
  kNotRead,         // missing, not a regular file, or it could not be opened; nothing was read
};

struct ProjectReadResult {
  ProjectReadEnd end = ProjectReadEnd::kNotRead;
  int crossingsAdded = 0;  // crossings this read added to the store
  int endLine = 0;         // an early end: the number of the file's last line (1-based);
                           // a damaged file: the line of the card that closes nothing
  // Why the read is not complete, for the user (path, and for an early end, where); empty
  // when complete.
  std::string problem;

  bool Complete() const { return end == ProjectReadEnd::kComplete; }
  // Something was read into the store (complete, ended early or damaged).
  bool Opened() const {
    return end == ProjectReadEnd::kComplete || end == ProjectReadEnd::kEndedEarly ||
           end == ProjectReadEnd::kDamaged;
  }
  // Read in part: the reason is in problem, and nothing may be written back from it.
  bool Partial() const {
    return end == ProjectReadEnd::kEndedEarly || end == ProjectReadEnd::kDamaged;
  }
};

// Where the text about a file of a newer version goes: to the message service, or to standard
// output where nobody answers a message (the shared-memory link).
enum class NewerVersionNotice { kMessage, kStandardOutput };
// The notice of the installed command line, for readers not handed one.
NewerVersionNotice InstalledNewerVersionNotice();

// Reads the file into the project store, behind the crossings already there. A file that
// is not read at all shows its problem through the message service; an early end or a damaged
// file is only reported in the result (an interactive open keeps what it read). quiet suppresses the
// newer-version text, which otherwise goes where notice says.
ProjectReadResult ReadProjectFile(const std::string& path, bool quiet,
                                  NewerVersionNotice notice = InstalledNewerVersionNotice());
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
