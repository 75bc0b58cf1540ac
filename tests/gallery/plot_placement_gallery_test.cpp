// Gallery pictures of where a dialog's plot opens: the placement rule drawn on four screen sizes
// for the results dialog's curves and a point editor's plot (the screen white, the dialog grey
// with its buttons dark, the plot blue), and the results dialog's Performance Curve as it opens
// beside the real dialog on the test screen.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QString>

#include "qt/gallery.h"
#include "ui/plot/chart_model.h"
#include "ui/plot/plot_hosts.h"

namespace plot_placement_gallery_test_file {

namespace {

struct Placement {
  const char* caption;
  int screenWidth, screenHeight;  // px
  ChartRect dialog, buttons;      // px, on the screen
  int plotWidth, plotHeight;      // px, the plot's default size with its frame
};

QRect ToQ(const ChartRect& r) { return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top); }

TEST(PlotPlacementGallery, TheRuleOnFourScreenSizes) {
  // A results dialog of 760 x 560 px, its buttons along the bottom right; a point editor of
  // 300 x 410 px with OK and Cancel at its foot; plots of 660 x 500 px with their frames.
  const Placement cases[] = {
      {"1920 x 1080: beside it on the right, a little narrower",
       1920,
       1080,
       {580, 260, 1340, 820},
       {1150, 780, 1330, 810},
       660,
       500},
      {"1280 x 800: no side holds it; over the far part, off the buttons",
       1280,
       800,
       {260, 120, 1020, 680},
       {830, 640, 1010, 670},
       660,
       500},
      {"1024 x 768: a point editor's plot beside it",
       1024,
       768,
       {80, 150, 380, 560},
       {200, 525, 370, 550},
       660,
       500},
      {"800 x 600: at its size over the dialog, the buttons clear",
       800,
       600,
       {20, 20, 780, 580},
       {590, 540, 770, 570},
       660,
       500},
  };
  constexpr double kScale = 0.3;
  constexpr int kPanelWidth = 600, kPanelHeight = 360;
  QPixmap picture(2 * kPanelWidth, 2 * kPanelHeight);
  picture.fill(QColor(64, 64, 64));
  QPainter p(&picture);
  p.setRenderHint(QPainter::Antialiasing);
  for (int k = 0; k < 4; ++k) {
    const Placement& c = cases[k];
    const ChartRect screen{0, 0, c.screenWidth, c.screenHeight};
    const ChartRect plot =
        PlotRectBesideDialog(c.dialog, screen, c.plotWidth, c.plotHeight, c.buttons);
    // The plot keeps its size (a quarter narrower or lower at most beside the dialog), stays
    // on the screen and off the buttons.
    EXPECT_LE(plot.right - plot.left, c.plotWidth) << c.caption;
    EXPECT_GE(4 * (plot.right - plot.left), 3 * c.plotWidth) << c.caption;
    EXPECT_LE(plot.bottom - plot.top, c.plotHeight) << c.caption;
    EXPECT_GE(4 * (plot.bottom - plot.top), 3 * c.plotHeight) << c.caption;
    EXPECT_GE(plot.left, 0) << c.caption;
    EXPECT_GE(plot.top, 0) << c.caption;
    EXPECT_LE(plot.right, c.screenWidth) << c.caption;
    EXPECT_LE(plot.bottom, c.screenHeight) << c.caption;
    EXPECT_FALSE(ToQ(plot).intersects(ToQ(c.buttons))) << c.caption;

    p.save();
    p.translate((k % 2) * kPanelWidth + 10, (k / 2) * kPanelHeight + 30);
    p.setPen(Qt::white);
    p.drawText(QPointF(0, -10), QString::fromUtf8(c.caption));
    p.scale(kScale, kScale);
    p.setPen(QPen(Qt::black, 3));
    p.setBrush(Qt::white);
    p.drawRect(ToQ(screen));
    p.setBrush(QColor(200, 200, 200));
    p.drawRect(ToQ(c.dialog));
    p.setBrush(QColor(90, 90, 90));
    p.drawRect(ToQ(c.buttons));
    p.setPen(QPen(QColor(0, 70, 200), 6));
    p.setBrush(QColor(0, 90, 255, 90));
    p.drawRect(ToQ(plot));
    p.restore();
  }
  p.end();
  QLabel label;
  label.setPixmap(picture);
  label.resize(picture.size());
  qv7test::SaveGalleryPicture(label, "plot-placements");
}

}  // namespace

}  // namespace plot_placement_gallery_test_file
