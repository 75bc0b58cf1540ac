/*
 * Plays the user of pop-up menus from a queue of scripted choices. The menu service's Choose
 * records the menu, consumes one step and looks the item up by text or id, returning its id or 0
 * for no choice. Failures also return 0, so the code under test carries on as if the menu had been
 * closed. The clipboard class only swaps a private in-memory clipboard in and out.
 */
#include "scripted_menus.h"

#include <gtest/gtest.h>

namespace qv7test {

namespace {

const PopupMenuItem* FindById(const std::vector<PopupMenuItem>& items, int id) {
  for (const PopupMenuItem& item : items) {
    // An item with a submenu never matches, even when its own id is the one sought; the search
    // goes on among its children instead. The first match in depth-first order wins.
    if (!item.separator && item.submenu.empty() && item.id == id) return &item;
    if (const PopupMenuItem* inner = FindById(item.submenu, id)) return inner;
  }
  return nullptr;
}

// Lists the top level only, for failure messages: a separator shows as - and a disabled item is
// marked, as in ["Cut", -, "Paste" (disabled)].
std::string Describe(const std::vector<PopupMenuItem>& items) {
  std::string out;
  for (const PopupMenuItem& item : items) {
    if (!out.empty()) out += ", ";
    out += item.separator ? std::string("-")
                          : "\"" + item.text + "\"" + (item.enabled ? "" : " (disabled)");
  }
  return "[" + out + "]";
}

}  // namespace

const PopupMenuItem* FindMenuItem(const std::vector<PopupMenuItem>& items,
                                  const std::string& text) {
  for (const PopupMenuItem& item : items) {
    if (!item.separator && item.submenu.empty() && item.text == text) return &item;
    if (const PopupMenuItem* inner = FindMenuItem(item.submenu, text)) return inner;
  }
  return nullptr;
}

ScriptedMenus::ScriptedMenus() : m_previous(GetPopupMenuService()) { SetPopupMenuService(this); }

ScriptedMenus::~ScriptedMenus() {
  SetPopupMenuService(m_previous == this ? nullptr : m_previous);
  for (const Step& s : m_script) {
    ADD_FAILURE() << "scripted menu choice never made: "
                  << (s.kind == Step::kText ? "\"" + s.text + "\""
                      : s.kind == Step::kId ? "id " + std::to_string(s.id)
                                            : "none");
  }
}

ScriptedMenus& ScriptedMenus::Choose(const std::string& itemText) {
  m_script.push_back({Step::kText, itemText, 0});
  return *this;
}

ScriptedMenus& ScriptedMenus::ChooseId(int id) {
  m_script.push_back({Step::kId, std::string(), id});
  return *this;
}

ScriptedMenus& ScriptedMenus::ChooseNothing() {
  m_script.push_back({Step::kNothing, std::string(), 0});
  return *this;
}

int ScriptedMenus::Choose(const std::vector<PopupMenuItem>& items, ScreenPoint) {
  // Recorded before any check, so an unexpected menu also appears in shown().
  m_shown.push_back(items);
  if (m_script.empty()) {
    ADD_FAILURE() << "unexpected menu " << Describe(items);
    return 0;
  }
  const Step step = m_script.front();
  m_script.pop_front();
  if (step.kind == Step::kNothing) return 0;
  const PopupMenuItem* item =
      step.kind == Step::kText ? FindMenuItem(items, step.text) : FindById(items, step.id);
  // The search ignores the enabled flag, so a disabled item is caught here and reported the same
  // way as a missing one.
  if (item == nullptr || !item->enabled) {
    ADD_FAILURE() << "menu " << Describe(items) << " does not offer "
                  << (step.kind == Step::kText ? "\"" + step.text + "\""
                                               : "id " + std::to_string(step.id))
                  << " enabled";
    return 0;
  }
  return item->id;
}

ScriptedClipboard::ScriptedClipboard(const std::string& text) : m_previous(GetClipboardService()) {
  // The text is stored before the clipboard becomes current, so the first reader already finds it.
  SetText(text);
  SetClipboardService(this);
}

ScriptedClipboard::~ScriptedClipboard() {
  SetClipboardService(m_previous == this ? nullptr : m_previous);
}

}  // namespace qv7test
