// Gallery pictures of the energy dissipation dialog's external design pages: the box drop
// structure after a drop height below its bound is typed, the SAF basin after "Flared" is
// chosen, the riprap basin's downstream table after a D50 is typed, the hook basin after
// "Trapezoidal" is chosen.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>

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

namespace energy_external_design_gallery_test_file {

namespace {

using EnergyDis::CDlgEnergyDissipation;
namespace T = EnergyDis::Text;

// Prepares a stored record for one dissipator type and wraps the grid actions the tests repeat.
// Each test calls Design, fills in further inputs where it needs them, opens the dialog, makes one
// edit in the grid, then checks the record and the sheet before saving the picture.
class ExternalDesignGalleryTest : public energy_gallery::EnergyGalleryFixture {
 protected:
  // Culvert 0 of "Upper" opens on the design page of the type at flow row 0.
  static qv7Energy::ExternalDissipatorSet& Design(int type, const energy_test::Row& row) {
    // The flow row is written at index 0 and m_flowIndex below is set to 0 as well; the two must
    // agree for the design to use this row.
    energy_test::SetRow(g_crossings[0], 0, row, 0);
    qv7Energy::EnergyDissipationData& record = g_crossings[0].m_culverts[0].m_energyDissipation;
    record.m_flowIndex = 0;
    record.SetMode(qv7Energy::kExternalDissipator);
    // With view-all off the dialog opens on the design page of the selected type instead of the
    // table of types.
    record.SetViewAll(false);
    record.m_external.m_selectedType = type;
    // The reference points into g_crossings, so callers set inputs directly in the project. They
    // must do it before the dialog is constructed, and must not use the reference after
    // g_crossings is replaced or reset.
    return record.m_external;
  }
  static SheetView& View(DialogHost& host) {
    SheetView* view = host.sheetFor(CDlgEnergyDissipation::kGridId);
    EXPECT_NE(view, nullptr);
    return *view;
  }
  static void TypeIntoCell(SheetView& view, int row, const QString& text) {
    // Column 1 holds the values. The namespace is needed because this member hides the free
    // function of the same name.
    qv7test::TypeIntoCell(view, row, 1, text);
  }
  static void Choose(SheetView& view, int row, const std::string& option) {
    qv7test::ChooseCellOption(view, row, QString::fromStdString(option));
  }
  static void Show(SheetView& view, int row) {
    // Scrolling is asked of the grid model; running the event loop afterwards lets the view catch
    // up before the picture is taken.
    view.model().EnsureVisible(row, 0);
    QApplication::processEvents();
  }
};

TEST_F(ExternalDesignGalleryTest, BoxDropAfterTypingADropHeight) {
  qv7Energy::EDissDsBoxData& box =
      Design(qv7Energy::kDsBox, energy_test::FroudeRow(50.0, 0.5, 1.5)).m_dropStructures.m_box;
  // Starts at 4, above the bound, so the 2 checked later can only result from the edit.
  box.SetDropHeight(4.0);
  box.SetInletLength(3.0);
  box.SetInletWidth(6.0);
  box.SetExitWidth(12.0);
  box.SetFlare(3.0);
  box.SetToeToBox(5.0);
  box.SetNewChannelSlope(0.002);
  CDlgEnergyDissipation dialog;
  DialogHost host(dialog);
  qv7test::StartActive(host);
  SheetView& view = View(host);
  // The typed 1 lies below the bound and is raised to it: the record holds 2.0 and the cell shows
  // "2.000", not the typed text.
  TypeIntoCell(view, Row(dialog.Sheet(), T::kDropHeight), "1");
  EXPECT_EQ(dialog.Record().m_external.m_dropStructures.m_box.GetDropHeight(), 2.0);
  EXPECT_EQ(dialog.Sheet().GetText(Row(dialog.Sheet(), T::kDropHeight), 1), "2.000");
  Show(view, Row(dialog.Sheet(), T::kRequiredDropHeight));
  qv7test::SaveGalleryPicture(host, "energy-dissipation-external-box-drop");
}

TEST_F(ExternalDesignGalleryTest, SafBasinAfterChoosingFlared) {
  qv7Energy::EDissSbSafData& saf =
      Design(qv7Energy::kSbSaf, energy_test::Row{150.0, 0.8, 18.75, 0.8, 1.5, 1.0, 5.0, 4.0})
          .m_stillingBasins.m_saf;
  // Stored before the choice, so the flare already has a value when "Flared" brings up its row.
  saf.SetSidewallFlare(3.0);
  CDlgEnergyDissipation dialog;
  DialogHost host(dialog);
  qv7test::StartActive(host);
  SheetView& view = View(host);
  Choose(view, Row(dialog.Sheet(), T::kShapeOptions), T::kFlared);
  // The shape is stored as a number, and "Flared" is 2.
  EXPECT_EQ(dialog.Record().m_external.m_stillingBasins.m_saf.GetShapeOption(), 2);
  // Both rows must be present after the choice: the flare's input row and the results. A label
  // that is missing would give -1.
  EXPECT_GE(Row(dialog.Sheet(), T::kSidewallFlare), 0);
  EXPECT_GE(Row(dialog.Sheet(), T::kResults), 0);
  Show(view, Row(dialog.Sheet(), T::kInput));
  qv7test::SaveGalleryPicture(host, "energy-dissipation-external-saf-flared");
}

TEST_F(ExternalDesignGalleryTest, RiprapBasinHighTailwaterAfterTypingAD50) {
  qv7Energy::EDissSlRiprapData& riprap =
      Design(qv7Energy::kSlRiprap, energy_test::FroudeRow(50.0, 2.5, 1.5))
          .m_streambedLevel.m_riprap;
  riprap.SetDMax(1.0);
  CDlgEnergyDissipation dialog;
  DialogHost host(dialog);
  qv7test::StartActive(host);
  SheetView& view = View(host);
  // The edited cell is two rows below the first row labelled kD50, so the label serves only as an
  // anchor. The typed 0.5 stays under the DMax of 1.0 set above.
  TypeIntoCell(view, Row(dialog.Sheet(), T::kD50) + 2, "0.5");
  EXPECT_EQ(dialog.Record().m_external.m_streambedLevel.m_riprap.GetD50(), 0.5);
  // Looked up after the typing, because the edit may change which rows the sheet has.
  const int table = Row(dialog.Sheet(), T::kDownstreamRiprap);
  EXPECT_GE(table, 0);
  // Rows count from zero, so the last one is the count minus 1; scrolling there brings the end of
  // the page into the picture.
  Show(view, dialog.Sheet().GetRowCount() - 1);
  qv7test::SaveGalleryPicture(host, "energy-dissipation-external-riprap-high-tw");
}

TEST_F(ExternalDesignGalleryTest, HookBasinAfterChoosingTrapezoidal) {
  // The returned reference is not needed, as this test sets no further inputs for the hook basin.
  Design(qv7Energy::kSlHook, energy_test::FroudeRow(50.0, 2.5, 1.5));
  CDlgEnergyDissipation dialog;
  DialogHost host(dialog);
  qv7test::StartActive(host);
  SheetView& view = View(host);
  Choose(view, CDlgEnergyDissipation::kOptionRow, T::kTrapezoidal);
  // "Trapezoidal" is stored as wall option 1, and the side slope row checked next has to be on the
  // sheet with it.
  EXPECT_EQ(dialog.Record().m_external.m_streambedLevel.m_hook.GetWallOption(), 1);
  EXPECT_GE(Row(dialog.Sheet(), T::kBasinSideSlope), 0);
  Show(view, Row(dialog.Sheet(), T::kShapeOfDissipator));
  qv7test::SaveGalleryPicture(host, "energy-dissipation-external-hook-trapezoidal");
}

}  // namespace

}  // namespace energy_external_design_gallery_test_file
