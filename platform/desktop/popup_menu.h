// Pop-up menus as a replaceable service. The console binding chooses nothing, so batch runs
// never block; the Qt binding (gui/) shows a real menu; tests script the choice.
#pragma once
#include <string>
#include <vector>

struct PopupMenuItem {
  int id = 0;  // answered when chosen; 0 is never a command
  std::string text;
  bool enabled = true;
  bool checked = false;
  bool separator = false;              // a separator line (no id, no text)
  std::vector<PopupMenuItem> submenu;  // not empty: the item opens this submenu

  static PopupMenuItem Command(int id, std::string text, bool enabled = true);
  static PopupMenuItem Separator();
};

// A point in screen pixels.
struct ScreenPoint {
  int x = 0;
  int y = 0;
};

class PopupMenuService {
 public:
  virtual ~PopupMenuService() = default;
  // Shows the menu at the point and waits; answers the chosen item's id, 0 for none.
  virtual int Choose(const std::vector<PopupMenuItem>& items, ScreenPoint at) = 0;
};

class ConsolePopupMenuService : public PopupMenuService {
 public:
  int Choose(const std::vector<PopupMenuItem>& items, ScreenPoint at) override;
};

// Shows a menu through the current service.
int ShowPopupMenu(const std::vector<PopupMenuItem>& items, ScreenPoint at);

// The console binding when none is set.
PopupMenuService* GetPopupMenuService();
// Does not take ownership; nullptr restores the console binding.
void SetPopupMenuService(PopupMenuService* service);
