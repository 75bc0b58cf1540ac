// Gallery pictures of the energy dissipation dialog on the two-crossing project: the refusal
// of a rating-curve tailwater after a click on it, the non-cohesive scour page after choosing
// the soil, the internal table after choosing its mode, the external table after choosing the
// streambed-level category.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QTest>

#include "channel/channel_section.h"
#include "dialogs/energy/energy_dialog.h"
#include "dialogs/energy/energy_texts.h"
#include "foundation/settings/analysis_options.h"
#include "gui/dialog_host.h"
#include "gui/views/sheet_view.h"
#include "project/project_store.h"
#include "energy_gallery_fixture.h"
#include "qt/gallery.h"
#include "qt/host_input.h"
#include "support/energy_fixture.h"
#include "ui/grid/sheet_rows.h"
#include "ui/grid/spreadsheet.h"

namespace energy_dissipation_gallery_test_file {

namespace {

using EnergyDis::CDlgEnergyDissipation;
namespace T = EnergyDis::Text;

// Adds two user actions to the shared project fixture: picking an option in a grid cell and
// stepping the mode list. The tests put their input into the project first, then open the dialog
// and act on it, because the dialog is built from what the project holds.
class EnergyGalleryTest : public energy_gallery::EnergyGalleryFixture {
 protected:
  // The mode list moved down by the arrow key, entry by entry.
  static void Choose(SheetView& view, int row, const std::string& option) {
    qv7test::ChooseCellOption(view, row, QString::fromStdString(option));
  }
  // Each call moves the list by one entry. The list needs the focus before the key press, and a
  // failed ASSERT leaves only this helper, which is why it returns void.
  static void NextMode(DialogHost& host) {
    QWidget* modes = host.widgetFor(CDlgEnergyDissipation::kModeComboId);
    ASSERT_NE(modes, nullptr);
    modes->setFocus();
    QTest::keyClick(modes, Qt::Key_Down);
    QApplication::processEvents();
  }
};

TEST_F(EnergyGalleryTest, RefusalOfARatingCurveTailwater) {
  // Set before the dialog is constructed, so that it opens on the refusal.
  g_crossings[0].m_tailwaterChannel.m_channelType = kTailwaterRatingCurve;
  CDlgEnergyDissipation dialog;
  DialogHost host(dialog);
  qv7test::StartActive(host);
  SheetView* view = host.sheetFor(CDlgEnergyDissipation::kGridId);
  ASSERT_NE(view, nullptr);
  // Clicks the refusal's own cell; the check after it shows that the text still stands once the
  // click has been handled.
  QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier,
                    view->cellRect(1, 0).center());
  QApplication::processEvents();
  EXPECT_EQ(dialog.Sheet().GetText(1, 0), T::kTailwaterRefusal);
  qv7test::SaveGalleryPicture(host, "energy-dissipation-refusal");
}

TEST_F(EnergyGalleryTest, ScourPageAfterChoosingTheSoil) {
  // A reference into the project, so the two grain sizes set through it are in the stored record
  // when the dialog opens.
  qv7Energy::ScourData& scour = g_crossings[0].m_culverts[0].m_energyDissipation.m_scour;
  scour.m_nonCohesive.SetD16(0.2);
  scour.m_nonCohesive.SetD84(2.0);
  CDlgEnergyDissipation dialog;
  DialogHost host(dialog);
  qv7test::StartActive(host);
  SheetView* view = host.sheetFor(CDlgEnergyDissipation::kGridId);
  ASSERT_NE(view, nullptr);
  // The row is found by its label, so the test does not depend on where the page places it.
  Choose(*view, Row(dialog.Sheet(), T::kCohesion), T::kNoncohesive);
  EXPECT_TRUE(dialog.Record().m_scour.IsNonCohesive());
  // Row gives -1 for a label that is not there, so 0 or more means that the sheet now has this
  // row.
  EXPECT_GE(Row(dialog.Sheet(), T::kSoilSigma), 0);
  // Scrolls back to the top so that the picture starts with the first row wherever the choice left
  // the view.
  view->model().EnsureVisible(0, 0);
  QApplication::processEvents();
  qv7test::SaveGalleryPicture(host, "energy-dissipation-scour");
}

TEST_F(EnergyGalleryTest, InternalFeasibilityAfterChoosingItsMode) {
  CDlgEnergyDissipation dialog;
  DialogHost host(dialog);
  qv7test::StartActive(host);
  // One step down from the mode the dialog opens in reaches the internal dissipator.
  NextMode(host);
  EXPECT_EQ(dialog.DesignMode(), qv7Energy::kInternalDissipator);
  // The row is a fixed number here, so this check also fails if rows are added or removed above
  // the internal table.
  EXPECT_EQ(dialog.Sheet().GetText(14, 0), T::kInternalData);
  SheetView* view = host.sheetFor(CDlgEnergyDissipation::kGridId);
  ASSERT_NE(view, nullptr);
  view->model().EnsureVisible(Row(dialog.Sheet(), T::kTumblingFlow), 0);
  QApplication::processEvents();
  qv7test::SaveGalleryPicture(host, "energy-dissipation-internal-feasibility");
}

TEST_F(EnergyGalleryTest, ExternalFeasibilityAfterChoosingTheCategory) {
  // A hook-friendly outlet: Froude 2.2, 1.5 ft of tailwater.
  energy_test::SetRow(g_crossings[0], 2, energy_test::FroudeRow(150.0, 2.2, 1.5));
  // Mode and view-all flag are stored before the dialog is built, so it opens on the external
  // table without any step in the mode list.
  qv7Energy::EnergyDissipationData& record = g_crossings[0].m_culverts[0].m_energyDissipation;
  record.SetMode(qv7Energy::kExternalDissipator);
  record.SetViewAll(true);
  CDlgEnergyDissipation dialog;
  DialogHost host(dialog);
  qv7test::StartActive(host);
  SheetView* view = host.sheetFor(CDlgEnergyDissipation::kGridId);
  ASSERT_NE(view, nullptr);
  Choose(*view, CDlgEnergyDissipation::kTypeRow, T::kStreambedLevel);
  // Picking the category alone already selects a type within it, kSlCsu, with no second click.
  EXPECT_EQ(dialog.Record().m_external.m_selectedType, qv7Energy::kSlCsu);
  EXPECT_GE(Row(dialog.Sheet(), T::kHook), 0);
  // The scroll row is looked up after the choice, since a row number taken earlier could be out of
  // date once the sheet has changed.
  view->model().EnsureVisible(Row(dialog.Sheet(), T::kCsu), 0);
  QApplication::processEvents();
  qv7test::SaveGalleryPicture(host, "energy-dissipation-external-feasibility");
}

}  // namespace

}  // namespace energy_dissipation_gallery_test_file
