// The scrolling credits' view: every text line reaches the picture whole, drawn once.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>

#include "gui/views/control_views.h"
#include "gui/dialog_host.h"
#include "manual_timers.h"
#include "ui/dialog/credits.h"
#include "ui/dialog/dialog_base.h"

namespace credits_view_test_file {

namespace {

const DialogTemplate kAboutTemplate{
    403,
    "About",
    200,
    150,
    false,
    {{ControlKind::kCredits, 400, "", 7, 7, 186, 118},
     {ControlKind::kButton, IDOK, "OK", 143, 131, 50, 14, kStyleDefault}}};

class CreditsOnly : public CDialogZOLT {
 public:
  explicit CreditsOnly(const std::string& line) : CDialogZOLT(kAboutTemplate) {
    credits = static_cast<CCredits*>(
        ReplaceControl(std::make_unique<CCredits>(400, "", GetControl(400)->Rect(), kStyleNone)));
    credits->AddLine(line);
  }
  CCredits* credits;
};

// Rows of the picture holding a pixel other than the background.
int InkedRows(const QImage& image, const QRect& area, QRgb background) {
  int rows = 0;
  for (int y = area.top(); y <= area.bottom(); ++y) {
    bool inked = false;
    for (int x = area.left(); x <= area.right() && !inked; ++x)
      inked = image.pixel(x, y) != background;
    rows += inked ? 1 : 0;
  }
  return rows;
}

TEST(CreditsViewTest, EachTextLineEntersThePictureWholeAndDrawnOnce) {
  struct Case {
    std::string line;
  };
  const Case cases[] = {
      {std::string("Analysis of culvert crossings, gyp") +
       kCreditsHeading},  // the largest, with descenders
      {std::string("Inlet and outlet control with a rather long line of text") +
       kCreditsTitle},  // wider than the box
      {std::string("Water-surface profiles (jpqy)") + kCreditsBody},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    qv7test::ManualTimers timers;
    CreditsOnly dialog(c.line);
    DialogHost host(dialog);
    ASSERT_TRUE(host.start());
    QApplication::processEvents();
    auto* view = dynamic_cast<CreditsView*>(host.widgetFor(400));
    ASSERT_NE(view, nullptr);
    view->repaint();
    ASSERT_TRUE(dialog.credits->IsInitialised());
    const CreditsLine line = dialog.credits->CurrentLine();
    ASSERT_GT(line.height, 0);
    // The line's rows fed in, one per tick; then one row of the gap behind it.
    timers.Advance(line.height * CCredits::kIntervalMs);
    const QImage& picture = view->picture();
    const int h = picture.height();
    const QRgb background =
        QColor(RedOf(dialog.credits->m_backColor), GreenOf(dialog.credits->m_backColor),
               BlueOf(dialog.credits->m_backColor))
            .rgb();
    // The rows fed hold the line as drawn once, pixel for pixel.
    const QImage whole = CreditsView::RenderCreditsText(line, picture.width(), QColor(background));
    for (int y = 0; y < line.height; ++y)
      for (int x = 0; x < picture.width(); ++x)
        ASSERT_EQ(picture.pixel(x, h - line.height + y), whole.pixel(x, y)) << x << "," << y;
    // Whole: ink on the line's rows, none on its first and last row (no glyph cut at the top or
    // bottom) nor in the side columns (none cut at the sides).
    EXPECT_GT(InkedRows(whole, whole.rect(), background), line.height / 3);
    EXPECT_EQ(InkedRows(whole, QRect(0, whole.height() - 1, whole.width(), 1), background), 0);
    EXPECT_EQ(InkedRows(whole, QRect(0, 0, 2, whole.height()), background), 0);
    EXPECT_EQ(InkedRows(whole, QRect(whole.width() - 2, 0, 2, whole.height()), background), 0);
    host.reject();
  }
}

}  // namespace

}  // namespace credits_view_test_file
