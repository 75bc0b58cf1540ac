/*
 * Turns dialog and help ids into topics of the PDF manual and opens the manual there. A dialog id
 * maps to a help id, the help id indexes a table of named destinations, and OpenHelpTopic passes
 * that destination to a viewer program found by FindPdfProgram. OpenUserManual takes a different
 * route, through the desktop's document opener and without a topic. Both build the manual's path
 * from g_manualFolder, which has to be set first. Failures are shown to the user as messages at
 * the point where they are found.
 */
#include "foundation/files/help_topics.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "foundation/files/files_folders.h"
#include "platform/desktop/document_opener.h"
#include "platform/desktop/message_service.h"

namespace {

// Appended directly to g_manualFolder, which therefore has to end in '/'.
const char kManualName[] = "QV-7 User's Manual.pdf";

const char kNoAssociation[] =
    "There is no association for PDF files with an executable file"
    ".  Make sure that you have installed Adobe Acrobat.";

// Index = help id. The texts must match the manual's named destinations exactly,
// inconsistent full stops included.
const char* const kTopics[] = {
    "1. Introduction",
    "",
    "Differences from DOS QV-7",
    "Limitations",
    "Vena Contracta",
    "Building a Project",
    "Locate Project",
    "Culvert Crossing Data",
    "Run Analysis",
    "Report Generation",
    "Crossing Data",  // 10
    "General Data",
    "Roadway Data",
    "Tailwater Data",
    "Irregular Channel",
    "Culvert Data",
    "Culvert Data",
    "Site Data",
    "4.8. Alternative Designs",
    "4.8.1. Alternative Designs Input",
    "4.8.2 Alternative Designs Optimization",  // 20
    "4.8.3 Alternative Designs Results",
    "5. Analysis",
    "5.1. General",
    "5.2. Headwater Computations",
    "5.2.1. Inlet Control",
    "5.2.2. Outlet Control",
    "5.3. Tables and Plots",
    "6. Energy Dissipation",
    "6.1. Scour Hole Geometry",
    "6.2. Internal Energy Dissipators",  // 30
    "6.3. External Dissipators",
    "6.3.1. Drop Structures",
    "6.3.2. Stilling Basin",
    "6.3.3. Streambed Level Structures",
    "Discharge Data",
    "Embankment Toe Data",
    "Embedment Depth",
    "Inlet Configurations",
    "Inlet Depression",
    "Material",  // 40
    "Culvert Profile and Taper Type",
    "Shapes",
    "AOP Aquatic Organism Passage",
    "AOP Input Reach Data",
    "AOP Gradation Data",
    "AOP Align and Size Culvert",
    "AOP Results Table",
    "AOP Reach Stability",
    "AOP Mannings n Method",
    "AOP Culvert Velocity Check",  // 50
    "AOP Culvert Depths",
    "LowFlow Hydraulics",
    "LowFlow Input Data",
    "LowFlow Gradations",
    "LowFlow Align and Size",
    "LowFlow Results Table",
    "LowFlow Mannings",
    "Increased Resistance in Box Culverts",
    "Increased Resistance in Circular Culverts",
    "Tumbling Flow in Box Culverts",  // 60
    "Tumbling Flow in Circular Culverts",
    "Box Inlet Drop Structure",
    "Straight Drop Structure",
    "USBR Type IX Baffled Apron",
    "USBR Type III Stilling Basin",
    "USBR Type IV Stilling Basin",
    "Saint Anthony Falls (SAF Stilling Basin)",
    "Colorado State University (CSU) Rigid Boundary",
    "Riprap Basin and Apron",
    "Contra Costa Basin",  // 70
    "Hook Basin",
    "USBR Type VI Impact Basin",
    "",
    "",
    "9. Troubleshooting",
    "Registering Libraries",
    "Contacting KDTA",
};
// Help ids are positions in the table, so an entry added or dropped in the middle would shift
// every later topic; this catches a changed count, though not a changed order.
static_assert(sizeof kTopics / sizeof kTopics[0] == 78, "help ids 0 to 77");

// True for anything stat can reach, folders included. FileExists would not do here, as
// FindPdfProgram also asks about the manual's folder.
bool PathExists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0;
}

// An executable file named by a path, or found on PATH for a bare name.
bool FindExecutable(const std::string& name, std::string& found) {
  if (name.empty()) return false;
  // A name with a slash is taken as a path and never searched for on PATH, as a shell does it.
  if (name.find('/') != std::string::npos) {
    struct stat st;
    // Folders usually carry execute permission too, so access alone would accept them; the
    // regular-file test rules them out.
    if (::stat(name.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
        ::access(name.c_str(), X_OK) == 0) {
      found = name;
      return true;
    }
    return false;
  }
  const char* pathEnv = std::getenv("PATH");
  const std::string path = pathEnv != nullptr ? pathEnv : "/usr/bin:/bin";
  std::size_t start = 0;
  // The bound includes path.size() so that an empty last entry is still visited. For "/usr/bin:"
  // (size 9) the second pass starts at 9, yields an empty entry, and the next start of 10 ends the
  // loop.
  while (start <= path.size()) {
    std::size_t end = path.find(':', start);
    if (end == std::string::npos) end = path.size();
    std::string dir = path.substr(start, end - start);
    // By the PATH convention an empty entry stands for the current folder.
    if (dir.empty()) dir = ".";
    const std::string candidate = dir + "/" + name;
    struct stat st;
    if (::stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
        ::access(candidate.c_str(), X_OK) == 0) {
      found = candidate;
      return true;
    }
    start = end + 1;
  }
  return false;
}

}  // namespace

std::string GetUserManualPath() { return g_manualFolder + kManualName; }

// Dialog 4582, for example, gives 19, which GetHelpTopicName turns into "4.8.1. Alternative
// Designs Input". Dialogs not listed fall back to 0, the introduction.
int GetDialogHelpId(int dialogTemplateId) {
  switch (dialogTemplateId) {
    case 150: return 7;
    case 151: return 8;
    case 191: return 14;
    case 211: return 9;
    case 244: return 28;
    case 4582: return 19;
    case 4583: return 21;
    default: return 0;
  }
}

std::string GetHelpTopicName(int helpId) {
  // Keeps ids from outside the table, negative ones included, from indexing it.
  if (helpId < 0 || helpId >= static_cast<int>(sizeof kTopics / sizeof kTopics[0]))
    return std::string();
  return kTopics[helpId];
}

bool FindPdfProgram(const std::string& documentPath, std::string& program) {
  // Mode 2 turns backslashes into '/', the separator that stat understands. A bare file name gives
  // an empty folder, which is reported below as a missing file and not as a wrong path.
  const std::string folder = GetDirectory(documentPath, 2);
  if (!PathExists(documentPath)) {
    // Without its folder the document's path itself is wrong, not just the file.
    if (!folder.empty() && !PathExists(folder)) {
      ShowMessage(kSeverityNone, "The path to the QV-7 Help PDF File Document is invalid.");
    } else {
      ShowMessage(kSeverityNone, "The QV-7 Help PDF File Document was not found.");
    }
    return false;
  }
  // Tested after existence, so that a file that is there but unreadable gets its own message.
  if (::access(documentPath.c_str(), R_OK) != 0) {
    ShowMessage(kSeverityNone, "Access was denied to the QV-7 Help PDF File Document.");
    return false;
  }
  const char* viewer = std::getenv("QV7_PDF_VIEWER");
  // A variable set to nothing counts as unset. The value may be a bare name or a path, since
  // FindExecutable handles both.
  const std::string wanted = (viewer != nullptr && *viewer != '\0') ? viewer : "evince";
  if (!FindExecutable(wanted, program)) {
    ShowMessage(kSeverityNone, kNoAssociation);
    return false;
  }
  return true;
}

bool OpenHelpTopic(int helpId) {
  if (helpId == -1) {
    OpenUserManual();
    return true;
  }
  const std::string manual = GetUserManualPath();
  std::string viewer;
  if (!FindPdfProgram(manual, viewer)) return false;
  // The destination is a single list element, spaces included. A viewer chosen through
  // QV7_PDF_VIEWER gets the same --named-dest option, so it has to understand it.
  const std::vector<std::string> argv = {viewer, "--named-dest=" + GetHelpTopicName(helpId),
                                         manual};
  // The viewer was found a moment ago, but starting it can still fail; the user then sees the same
  // text as for a missing viewer.
  if (!LaunchProcess(argv, "/", false, true, nullptr)) {
    ShowMessage(kSeverityNone, kNoAssociation);
    return false;
  }
  return true;
}

bool OpenUserManual() {
  const std::string manual = GetUserManualPath();
  // The check comes first, so the desktop opener is asked only about a regular file that could be
  // opened for reading.
  const bool started = FileExists(manual) && OpenDocument(manual);
  if (!started) {
    ShowMessage(kSeverityNone,
                "Unable to launch " + manual +
                    ".  Make sure this document exists on your computer and that you "
                    "have installed Adobe Acrobat.");
  }
  return true;
}

// Until SetManualFolder runs again, GetUserManualPath returns the bare file name, which is
// relative to the current folder.
void ResetHelpTopics() { g_manualFolder.clear(); }
