// The About box's credits are readable: each kind of line against the background it scrolls on
// has at least the 4.5:1 luminance contrast asked of normal text (WCAG 2.1, 1.4.3).
#include <gtest/gtest.h>

#include <cmath>

#include "dialogs/startup_dialogs.h"
#include "ui/color_ref.h"
#include "ui/dialog/credits.h"

namespace about_dialog_test_file {

namespace {

double Luminance(ColorRef color) {
  auto linear = [](int channel) {
    const double c = channel / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * linear(RedOf(color)) + 0.7152 * linear(GreenOf(color)) +
         0.0722 * linear(BlueOf(color));
}

double Contrast(ColorRef a, ColorRef b) {
  const double la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

TEST(AboutDialogTest, EveryKindOfCreditsLineContrastsWithTheBackground) {
  CAboutDlg dialog(false);
  ASSERT_TRUE(dialog.BeginModal());
  const auto* credits = dialog.Control<CCredits>(CAboutDlg::kCreditsId);
  ASSERT_NE(credits, nullptr);
  ASSERT_FALSE(credits->Lines().empty());
  const struct {
    const char* kind;
    ColorRef color;
  } kinds[] = {{"heading", credits->m_headingColor},
               {"title", credits->m_titleColor},
               {"subtitle", credits->m_subtitleColor},
               {"body", credits->m_bodyColor}};
  for (const auto& k : kinds) EXPECT_GE(Contrast(k.color, credits->m_backColor), 4.5) << k.kind;
}

}  // namespace

}  // namespace about_dialog_test_file
