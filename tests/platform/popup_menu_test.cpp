// The pop-up menu and clipboard services: the console bindings never block and keep the
// clipboard in memory; the scripted menu fails a test on a menu or choice it did not expect.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "platform/desktop/clipboard.h"
#include "platform/desktop/popup_menu.h"
#include "scripted_menus.h"

namespace popup_menu_test_file {

namespace {

std::vector<PopupMenuItem> Menu() {
  PopupMenuItem more;
  more.text = "More";
  more.submenu = {PopupMenuItem::Command(7, "Deep")};
  return {PopupMenuItem::Command(1, "Cut", false), PopupMenuItem::Separator(),
          PopupMenuItem::Command(2, "Copy"), more};
}

TEST(PopupMenuTest, ConsoleBindingsChooseNothingAndKeepTheClipboardInMemory) {
  EXPECT_EQ(ShowPopupMenu(Menu(), ScreenPoint{10, 10}), 0);
  SetClipboardText("a\tb\r\n");
  EXPECT_EQ(GetClipboardText(), "a\tb\r\n");
}

TEST(PopupMenuTest, ScriptedMenuAnswersByTextOrIdAndSearchesSubmenus) {
  qv7test::ScriptedMenus menus;
  menus.Choose("Copy").ChooseId(7).ChooseNothing();
  EXPECT_EQ(ShowPopupMenu(Menu(), ScreenPoint{}), 2);
  EXPECT_EQ(ShowPopupMenu(Menu(), ScreenPoint{}), 7);
  EXPECT_EQ(ShowPopupMenu(Menu(), ScreenPoint{}), 0);
  EXPECT_EQ(menus.shown().size(), 3u);
}

TEST(PopupMenuTest, ScriptedMenuFailsOnAnUnexpectedMenuOrADisabledChoice) {
  EXPECT_NONFATAL_FAILURE(
      {
        qv7test::ScriptedMenus menus;
        ShowPopupMenu(Menu(), ScreenPoint{});
      },
      "unexpected menu");
  EXPECT_NONFATAL_FAILURE(
      {
        qv7test::ScriptedMenus menus;
        menus.Choose("Cut");
        EXPECT_EQ(ShowPopupMenu(Menu(), ScreenPoint{}), 0);
      },
      "does not offer \"Cut\" enabled");
  EXPECT_NONFATAL_FAILURE(
      {
        qv7test::ScriptedMenus menus;
        menus.Choose("Copy");
      },
      "never made");
}

}  // namespace

}  // namespace popup_menu_test_file
