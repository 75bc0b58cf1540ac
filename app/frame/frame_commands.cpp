// The command table of the main window's menu bar and toolbars, and the command dispatch.
#include "app/frame/frame_commands.h"

#include "platform/desktop/popup_menu.h"

namespace {

// Builds the one table that describes menu items, separators and toolbar buttons, and runs the
// command behind an id. BuildTable lists the entries, then walks the toolbar layouts to write each
// button's bar and slot into the entry with the same id; FrameCommandTable keeps the result for
// the life of the program, and FindFrameCommand searches it. FrameCommandDispatch holds handlers
// and rules in a map of its own, filled through SetHandler, so table and dispatch are joined by
// nothing but the id. A command can therefore be listed and still have no handler.
FrameCommand Menu(FrameMenu menu, int id, const char* text, const char* prompt = "",
                  const char* shortcut = "") {
  FrameCommand c;
  c.id = id;
  c.menu = menu;
  c.menuText = text;
  c.prompt = prompt;
  c.shortcut = shortcut;
  return c;
}

// Separators share id 0, so the id cannot identify one; FindFrameCommand and Update both turn 0
// away.
FrameCommand Separator(FrameMenu menu) { return Menu(menu, 0, ""); }

// A button with no menu item; the text names it where the prompt gives no tooltip.
FrameCommand Button(int id, const char* text, const char* prompt) {
  // kNone has an empty title in FrameMenuTitle and marks the entry as belonging to no menu.
  return Menu(FrameMenu::kNone, id, text, prompt);
}

std::vector<FrameCommand> BuildTable() {
  using M = FrameMenu;
  std::vector<FrameCommand> t = {
      Menu(M::kFile, 57600, "&New\tCtrl+N", "Create a new document\nNew", "Ctrl+N"),
      Menu(M::kFile, 57602, "&Close", "Close the active document\nClose"),
      Menu(M::kFile, 57601, "&Open...\tCtrl+O", "Open an existing document\nOpen", "Ctrl+O"),
      Menu(M::kFile, 57603, "&Save\tCtrl+S", "Save the active document\nSave", "Ctrl+S"),
      Menu(M::kFile, 57604, "Save &As...", "Save the active document with a new name\nSave As"),
      Separator(M::kFile),
      Menu(M::kFile, 57607, "&Print...\tCtrl+P", "Print the active document\nPrint", "Ctrl+P"),
      Separator(M::kFile),
      Menu(M::kFile, 32989, "S&ettings"),
      Separator(M::kFile),
      Menu(M::kFile, ID_FILE_MRU_FILE1, "Recent File"),
      Separator(M::kFile),
      Menu(M::kFile, 57665, "E&xit", "Quit the application; prompts to save documents\nExit"),

      Menu(M::kDisplay, 32899, "Project &Explorer"),
      Menu(M::kDisplay, 59393, "&Status Bar", "Show or hide the status bar\nToggle StatusBar"),
      Menu(M::kToolbars, 32896, "&Macros"),
      Menu(M::kToolbars, 32895, "&Culvert"),
      Menu(M::kToolbars, 32898, "&Views"),
      Menu(M::kToolbars, 32936, "Ma&p Tools"),
      Separator(M::kDisplay),
      Menu(M::kDisplay, 32901, "S&ide View"),
      Menu(M::kDisplay, 32902, "&Front View"),
      Menu(M::kDisplay, 32903, "&Plan View"),

      Menu(M::kCulvert, 32810, "&New Culvert Crossing",
           "Add a new culvert crossing to the project and define input data\nNew Culvert Crossing"),
      Menu(M::kCulvert, 32834, "&Culvert Crossing Data",
           "View and/or edit the input data for the active culvert\nCulvert Crossing Data"),
      Menu(M::kCulvert, 32945, "Define Roadway Culvert Stat&ions...",
           "Define the culverts' stations along the roadway for the front view\nCulvert Stations"),
      Separator(M::kCulvert),
      Menu(M::kCulvert, 32937, "&Analyze Crossing",
           "Analyze the active culvert and generate performance table\nRun Analysis"),
      Menu(M::kCulvert, 32949, "&Energy Dissipation",
           "Analyze energy dissipation\nRun Energy Dissipation"),
      Menu(M::kCulvert, 32953, "AOP: &Stream Simulation",
           "Analyze AOP with stream simulation\nRun AOP:Stream Simulation"),
      Menu(M::kCulvert, 32958, "&Low Flow Hydraulics",
           "Analyze Low Flow Hydraulics\nRun Low Flow Hydraulics"),
      Separator(M::kCulvert),
      Menu(M::kCulvert, 32938, "N&otes", "View notes for the active item\nNotes"),
      Menu(M::kCulvert, 32928, "Create &Report",
           "Create report to display analysis results\nCreate Report"),
      Separator(M::kCulvert),
      Menu(M::kCulvert, ID_CULVERT_DELETE, "Dele&te"),
      Menu(M::kCulvert, ID_CULVERT_DUPLICATE, "&Duplicate"),

      Menu(M::kUnits, 32966, "&U.S. Customary Units"),
      Menu(M::kUnits, 32967, "&SI Units (Metric)"),
      Menu(M::kOutlet, 32980, "Outlet Control: &Profiles"),
      Menu(M::kOutlet, 32981, "Outlet Control: &Full Flow"),
      Menu(M::kExitLoss, 32979, "Exit Loss: &Standard Method"),
      Menu(M::kExitLoss, 32986, "Exit Loss: &USU Method"),

      Menu(M::kMap, 32968, "&Launch Map Viewer"),
      Menu(M::kMap, 32969, "&Open Image"),
      Menu(M::kMap, 32970, "&Remove Image"),
      Separator(M::kMap),
      Menu(M::kMap, 32984, "&Select Crossing"),
      Menu(M::kMap, 32985, "&Add Crossing"),

      Menu(M::kHelp, 32809, "&QV-7 Help"),
      Menu(M::kHelp, 32952, "QV-7 Quick &Start Documentation"),
      Menu(M::kHelp, 32948, "Culvert &Hydraulic Design Manual"),
      Menu(M::kHelp, 32951, "&Energy Dissipator Design Manual"),
      Menu(M::kHelp, 32962, "Culvert Design for Aquatic &Organism Passage"),
      Menu(M::kHelp, 32963, "&Fish Passage in Large Culverts with Low Flow"),
      Menu(M::kHelp, 32964,
           "Reviewing &Coefficients in Embedded Circular Culverts from NCHRP Report 734"),
      Separator(M::kHelp),
      Menu(M::kHelp, 32807, "Con&tact Us"),
      Menu(M::kHelp, 32812, "Check for &Updates"),
      Separator(M::kHelp),
      Menu(M::kHelp, 57664, "&About QV-7...", "Display program information\nAbout"),

      Button(ID_TOOLBAR_NEW, "New", "Start a new project file\nNew"),
      Button(ID_TOOLBAR_OPEN, "Open", "Open existing project file\nOpen"),
      Button(ID_TOOLBAR_SAVE, "Save", "Save the current project\nSave"),
      Button(32817, "Print", "Print\nPrint"),
      Button(32820, "Help", "Program help and information\nHelp"),
      Button(32987, "Quick Start", ""),
      Button(32988, "Settings", ""),
      Button(32827, "Side View", "Side view\nSide View"),
      Button(32833, "Front View", "Front view\nFront View"),
      Button(32829, "Plan View", "Plan view\nPlan View"),
      Button(32912, "Launch Map Viewer", "Launch Map Viewer\nLaunch Map Viewer"),
      Button(32920, "Open Image", "Open Image\nOpen Image"),
      Button(32947, "Remove Image", "Remove Image\nRemove Image"),
      Button(32924, "Select Crossing", "Select Crossing\nSelect Crossing"),
      Button(
          32914, "Add Crossing",
          "Add a crossing, hold down the [CTRL] key to add assign a point to the selected crossing\nAdd Crossing"),
  };
  // Slots come from the layouts, so a button's place is stated once. Id 32810 is first in the
  // "Culvert" bar, so its menu entry gets toolbar "Culvert" and slot 0; a command in no layout
  // keeps the empty name and slot -1. An id listed in a layout but absent from the table is passed
  // over silently, so a new button needs both.
  for (const ToolbarLayout& bar : FrameToolbars()) {
    for (std::size_t slot = 0; slot < bar.buttons.size(); ++slot) {
      for (FrameCommand& c : t) {
        if (c.id != bar.buttons[slot]) continue;
        c.toolbar = bar.name;
        c.toolbarSlot = static_cast<int>(slot);
      }
    }
  }
  return t;
}

}  // namespace

const std::vector<ToolbarLayout>& FrameToolbars() {
  // A local static is built on first use, so BuildTable can call this while the command table
  // itself is still being initialised. The position of an id in its list becomes its toolbarSlot.
  static const std::vector<ToolbarLayout> bars = {
      {"Macros", {32814, 32815, 32816, 32817, 32820, 32987, 32988}},
      {"Culvert", {32810, 32834, 32937, 32949, 32953, 32958, 32938, 32928}},
      {"Views", {32827, 32833, 32829}},
      {"Map Tools", {32912, 32920, 32947, 32924, 32914}},
  };
  return bars;
}

const std::vector<FrameCommand>& FrameCommandTable() {
  // Built on the first call and constant afterwards, which keeps the pointers from
  // FindFrameCommand valid for as long as the program runs.
  static const std::vector<FrameCommand> table = BuildTable();
  return table;
}

const FrameCommand* FindFrameCommand(int id) {
  // Without this test a search for 0 would return the File menu's first separator.
  if (id == 0) return nullptr;
  // The first match wins, so an id used by two entries would give the earlier one.
  for (const FrameCommand& c : FrameCommandTable())
    if (c.id == id) return &c;
  return nullptr;
}

std::string FrameMenuTitle(FrameMenu menu) {
  switch (menu) {
    case FrameMenu::kFile: return "&File";
    case FrameMenu::kDisplay: return "&Display";
    case FrameMenu::kToolbars: return "&Toolbars";
    case FrameMenu::kCulvert: return "&Culvert";
    case FrameMenu::kUnits: return "&Units";
    case FrameMenu::kOutlet: return "&Outlet Control Option";
    case FrameMenu::kExitLoss: return "&Exit Loss Option";
    case FrameMenu::kMap: return "&Map";
    case FrameMenu::kHelp: return "&Help";
    // Falls out to the empty title, as would a new menu that has no case here.
    case FrameMenu::kNone: break;
  }
  return "";
}

std::string PromptStatusText(const std::string& prompt) {
  // Without a line feed, find returns npos and substr takes the whole prompt. "Create a new
  // document\nNew" gives "Create a new document"; an empty prompt gives an empty text.
  return prompt.substr(0, prompt.find('\n'));
}

std::string PromptTooltip(const std::string& prompt) {
  const std::size_t lf = prompt.find('\n');
  // The npos test is needed because npos + 1 wraps to 0, which would return the whole prompt as
  // its own tooltip. A line feed at the very end gives an empty tooltip, since substr accepts a
  // start equal to the length.
  return lf == std::string::npos ? std::string() : prompt.substr(lf + 1);
}

void FrameCommandDispatch::SetHandler(int id, Handler handler, Rule enabled, Rule ticked) {
  // The entry is replaced as a whole: registering an id again without rules also drops the rules
  // it had.
  m_entries[id] = Entry{std::move(handler), std::move(enabled), std::move(ticked)};
}

bool FrameCommandDispatch::HasHandler(int id) const {
  const auto it = m_entries.find(id);
  // An entry may hold an empty function; that counts as having no handler.
  return it != m_entries.end() && it->second.handler;
}

bool FrameCommandDispatch::IsEnabled(int id) const {
  const auto it = m_entries.find(id);
  // The handler is tested before the rule, so a true rule cannot enable a command that would do
  // nothing.
  if (it == m_entries.end() || !it->second.handler) return false;
  // The rule is called on every query and its result is not kept, so the answer follows the
  // program's present state.
  return !it->second.enabled || it->second.enabled();
}

bool FrameCommandDispatch::IsTicked(int id) const {
  const auto it = m_entries.find(id);
  // The tick does not depend on a handler or on the enabled rule: a disabled item can still show
  // its tick.
  return it != m_entries.end() && it->second.ticked && it->second.ticked();
}

// IsEnabled comes first and stops the call, so a refused command has no side effect beyond its
// rule being evaluated.
bool FrameCommandDispatch::Run(int id) const { return IsEnabled(id) && Invoke(id); }

bool FrameCommandDispatch::Invoke(int id) const {
  // Keeps at() from throwing on an unknown id and an empty function from being called.
  if (!HasHandler(id)) return false;
  // A copy: the handler may replace its own entry (a new window registering again).
  const Handler handler = m_entries.at(id).handler;
  // The result says that a handler ran, not that it succeeded; a handler that refuses or is
  // cancelled still yields true.
  handler();
  return true;
}

void FrameCommandDispatch::Update(PopupMenuItem& item) const {
  // Items without a command keep the state their creator gave them.
  if (item.separator || item.id == 0) return;
  item.enabled = IsEnabled(item.id);
  item.checked = IsTicked(item.id);
}
