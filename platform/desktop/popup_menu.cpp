/*
 * Builds menu items and passes whole menus to the current pop-up service. With none installed the
 * console one answers 0, the same as a menu closed without a choice.
 */
#include "platform/desktop/popup_menu.h"

#include <utility>

namespace {
PopupMenuService* g_popupMenuService = nullptr;
}

PopupMenuItem PopupMenuItem::Command(int id, std::string text, bool enabled) {
  PopupMenuItem item;
  item.id = id;
  item.text = std::move(text);
  item.enabled = enabled;
  return item;
}

// The id stays 0, so a separator cannot be mistaken for a command.
PopupMenuItem PopupMenuItem::Separator() {
  PopupMenuItem item;
  item.separator = true;
  return item;
}

int ConsolePopupMenuService::Choose(const std::vector<PopupMenuItem>&, ScreenPoint) { return 0; }

PopupMenuService* GetPopupMenuService() {
  static ConsolePopupMenuService console;
  return g_popupMenuService != nullptr ? g_popupMenuService : &console;
}

// The pointer is only stored, so the service must be reset before it is destroyed.
void SetPopupMenuService(PopupMenuService* service) { g_popupMenuService = service; }

int ShowPopupMenu(const std::vector<PopupMenuItem>& items, ScreenPoint at) {
  return GetPopupMenuService()->Choose(items, at);
}
