// The main window's commands as one table (menus, toolbars, prompts), and the dispatch of a
// command id to its handler with the enabled and ticked rules.
#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

struct PopupMenuItem;

// The menus of the menu bar, in order; kToolbars is the Display menu's submenu.
enum class FrameMenu {
  kNone,
  kFile,
  kDisplay,
  kToolbars,
  kCulvert,
  kUnits,
  kOutlet,
  kExitLoss,
  kMap,
  kHelp
};

constexpr int ID_FILE_NEW = 57600;
constexpr int ID_FILE_OPEN = 57601;
constexpr int ID_FILE_CLOSE = 57602;
constexpr int ID_FILE_SAVE = 57603;
constexpr int ID_FILE_SAVE_AS = 57604;
constexpr int ID_FILE_MRU_FILE1 = 57616;  // the recent files are 57616..57619
constexpr int ID_APP_EXIT = 57665;
constexpr int ID_TOOLBAR_NEW = 32814;
constexpr int ID_TOOLBAR_OPEN = 32815;
constexpr int ID_TOOLBAR_SAVE = 32816;
constexpr int ID_CULVERT_DELETE = 32982;
constexpr int ID_CULVERT_DUPLICATE = 32983;
constexpr int ID_UNITS_BOX = 32788;  // the option boxes' control ids
constexpr int ID_OUTLET_BOX = 1;
constexpr int ID_EXIT_LOSS_BOX = 2;
constexpr int kRecentFileCount = 4;

struct FrameCommand {
  int id = 0;  // 0: a separator of its menu
  FrameMenu menu = FrameMenu::kNone;
  std::string menuText;  // may end in "\t" and the shortcut's text
  std::string prompt;    // status-bar text, then "\n" and the tooltip; may be empty
  std::string toolbar;   // the toolbar that holds the button; empty for none
  int toolbarSlot = -1;  // the button's place on it
  std::string shortcut;  // "Ctrl+N" ...; empty for none
};

// Every command in menu order (separators included), then the toolbar-only buttons.
const std::vector<FrameCommand>& FrameCommandTable();
// The entry of an id; null for none.
const FrameCommand* FindFrameCommand(int id);
// The menu bar's titles.
std::string FrameMenuTitle(FrameMenu menu);
// The toolbars by name, in the order they are docked, each with its buttons' ids in order.
struct ToolbarLayout {
  std::string name;
  std::vector<int> buttons;
};
const std::vector<ToolbarLayout>& FrameToolbars();
// The status-bar text and the tooltip of a prompt.
std::string PromptStatusText(const std::string& prompt);
std::string PromptTooltip(const std::string& prompt);

// Command ids to handlers. A command without a handler is disabled in a menu; a toolbar button
// is never disabled for want of one and does nothing.
class FrameCommandDispatch {
 public:
  using Handler = std::function<void()>;
  using Rule = std::function<bool()>;
  // Replaces the command's handler; an empty rule means always enabled / never ticked.
  void SetHandler(int id, Handler handler, Rule enabled = {}, Rule ticked = {});
  bool HasHandler(int id) const;
  // A menu item's state: disabled without a handler.
  bool IsEnabled(int id) const;
  bool IsTicked(int id) const;
  // Runs the handler; false when the command has none or it is disabled.
  bool Run(int id) const;
  // Runs the handler whatever its enabled rule says (the project tree's context menus are not
  // updated by the rules); false when the command has none.
  bool Invoke(int id) const;
  // Sets the item's enabled state and tick by the rules.
  void Update(PopupMenuItem& item) const;

 private:
  struct Entry {
    Handler handler;
    Rule enabled;
    Rule ticked;
  };
  std::map<int, Entry> m_entries;
};
