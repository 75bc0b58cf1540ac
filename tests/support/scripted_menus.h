// The scripted pop-up menu and clipboard bindings for tests. Every menu shown must meet the
// next scripted choice (by item text or id, or none); an unexpected menu, a choice the menu
// does not offer enabled, or a choice never made fails the running test.
#pragma once
#include <deque>
#include <string>
#include <vector>

#include "platform/desktop/clipboard.h"
#include "platform/desktop/popup_menu.h"

namespace qv7test {

class ScriptedMenus : public PopupMenuService {
 public:
  // Installs itself as the current menu service until destroyed.
  ScriptedMenus();
  ~ScriptedMenus() override;
  ScriptedMenus(const ScriptedMenus&) = delete;
  ScriptedMenus& operator=(const ScriptedMenus&) = delete;

  // The next menu chooses the enabled item with this text (submenus searched too).
  ScriptedMenus& Choose(const std::string& itemText);
  // The next menu chooses the enabled item with this id.
  ScriptedMenus& ChooseId(int id);
  // The next menu is closed without a choice.
  ScriptedMenus& ChooseNothing();

  // Every menu shown, in order.
  const std::vector<std::vector<PopupMenuItem>>& shown() const { return m_shown; }
  bool AllConsumed() const { return m_script.empty(); }

  int Choose(const std::vector<PopupMenuItem>& items, ScreenPoint at) override;

 private:
  struct Step {
    enum Kind { kText, kId, kNothing } kind;
    std::string text;
    int id;
  };
  std::deque<Step> m_script;
  std::vector<std::vector<PopupMenuItem>> m_shown;
  PopupMenuService* m_previous;
};

// A private in-memory clipboard installed until destroyed (the previous one returns).
class ScriptedClipboard : public MemoryClipboardService {
 public:
  explicit ScriptedClipboard(const std::string& text = std::string());
  ~ScriptedClipboard() override;
  ScriptedClipboard(const ScriptedClipboard&) = delete;
  ScriptedClipboard& operator=(const ScriptedClipboard&) = delete;

 private:
  ClipboardService* m_previous;
};

// The item with the text, searched depth first; nullptr when none.
const PopupMenuItem* FindMenuItem(const std::vector<PopupMenuItem>& items, const std::string& text);

}  // namespace qv7test
