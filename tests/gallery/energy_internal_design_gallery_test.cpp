// Gallery pictures of the internal dissipator design page on the two-crossing project: the
// baffled apron after typing a drop height, increased resistance in the box culvert after
// choosing it on the type row and typing h/Ri, tumbling flow in the pipe after typing a diameter.
#include <gtest/gtest.h>

#include <QApplication>
#include <QListWidget>
#include <QTest>

#include <memory>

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

namespace energy_internal_design_gallery_test_file {

namespace {

using EnergyDis::CDlgEnergyDissipation;
namespace T = EnergyDis::Text;

class EnergyInternalGalleryTest : public energy_gallery::EnergyGalleryFixture {
 protected:
  void TearDown() override {
    m_host.reset();
    m_dialog.reset();
    EnergyGalleryFixture::TearDown();
  }
  // The stored record of the culvert opens on the design page of the type.
  static void DesignPageOf(int culvert, int type) {
    qv7Energy::EnergyDissipationData& record =
        g_crossings[0].m_culverts[static_cast<size_t>(culvert)].m_energyDissipation;
    record.SetMode(qv7Energy::kInternalDissipator);
    record.SetViewAll(type == 0);
    record.m_internal.m_selectedType = type;
  }
  static int LastRow(const CSpreadSheetZOLT& grid, const std::string& label) {
    for (int r = grid.GetRowCount() - 1; r >= 0; --r)
      if (grid.GetText(r, 0) == label) return r;
    return -1;
  }
  // The dialog shown and active, its grid's view. The long labels and limits of these pages
  // read whole in a window widened as a person would; the edit that follows rebuilds the page,
  // which fits its columns to the new width.
  SheetView* Open() {
    m_dialog = std::make_unique<CDlgEnergyDissipation>();
    m_host = std::make_unique<DialogHost>(*m_dialog);
    qv7test::StartActive(*m_host);
    m_host->resize(m_host->width() * 8 / 5, m_host->height() * 6 / 5);
    QApplication::processEvents();
    return m_host->sheetFor(CDlgEnergyDissipation::kGridId);
  }
  static void Show(SheetView& view, int row) {
    view.model().EnsureVisible(row, 0);
    QApplication::processEvents();
  }

  std::unique_ptr<CDlgEnergyDissipation> m_dialog;
  std::unique_ptr<DialogHost> m_host;
};

TEST_F(EnergyInternalGalleryTest, BaffledApronAfterTypingADropHeight) {
  DesignPageOf(0, qv7Energy::kUsbr9);
  SheetView* view = Open();
  ASSERT_NE(view, nullptr);
  CDlgEnergyDissipation& dialog = *m_dialog;
  qv7test::TypeIntoCell(*view, LastRow(dialog.Sheet(), T::kVerticalDropHeight), 1, "3");
  QApplication::processEvents();
  EXPECT_DOUBLE_EQ(dialog.Record().m_internal.m_usbr9.GetVerticalDropHeight(), 3.0);
  EXPECT_EQ(dialog.Sheet().GetText(LastRow(dialog.Sheet(), T::kApronDropHd), 1), "3.000");
  Show(*view, LastRow(dialog.Sheet(), T::kTypeOfDissipator));
  qv7test::SaveGalleryPicture(*m_host, "energy-dissipation-internal-usbr9");
}

TEST_F(EnergyInternalGalleryTest, IncreasedResistanceInTheBoxAfterChoosingIt) {
  DesignPageOf(0, qv7Energy::kUsbr9);
  SheetView* view = Open();
  ASSERT_NE(view, nullptr);
  CDlgEnergyDissipation& dialog = *m_dialog;
  // The type row's arrow, then the option, as a person does.
  const int typeRow = CDlgEnergyDissipation::kTypeRow;
  Show(*view, typeRow);
  const QRect cell = view->cellRect(typeRow, 1);
  QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier,
                    QPoint(cell.right() - 3, cell.top() + 3));
  QListWidget* list = view->optionList();
  ASSERT_NE(list, nullptr);
  const QList<QListWidgetItem*> items = list->findItems(T::kIncreasedResistance, Qt::MatchExactly);
  ASSERT_EQ(items.size(), 1);
  QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                    list->visualItemRect(items[0]).center());
  QApplication::processEvents();
  EXPECT_EQ(dialog.Record().m_internal.m_selectedType, qv7Energy::kIncResBox);
  qv7test::TypeIntoCell(*view, LastRow(dialog.Sheet(), T::kHeightToRadius), 1, "0.5");
  QApplication::processEvents();
  EXPECT_EQ(dialog.Sheet().GetText(LastRow(dialog.Sheet(), T::kHeightToRadius), 1), "0.400");
  Show(*view, LastRow(dialog.Sheet(), T::kInputData));
  qv7test::SaveGalleryPicture(*m_host, "energy-dissipation-internal-increased-resistance-box");
}

TEST_F(EnergyInternalGalleryTest, TumblingFlowInThePipeAfterTypingADiameter) {
  // The pipe on its 0.05 slope: a supercritical outlet under inlet control at the design flow.
  energy_test::SetRow(g_crossings[0], 2, energy_test::FroudeRow(250.0, 2.0, 1.5), 1);
  g_currentCulvert = 1;
  DesignPageOf(1, qv7Energy::kTumFlowCirc);
  SheetView* view = Open();
  ASSERT_NE(view, nullptr);
  CDlgEnergyDissipation& dialog = *m_dialog;
  qv7test::TypeIntoCell(*view, LastRow(dialog.Sheet(), T::kEnlargedDiameter), 1, "8.5");
  QApplication::processEvents();
  EXPECT_DOUBLE_EQ(dialog.Record().m_internal.m_tumFlowCirc.GetEnlargedDiameter(), 8.5);
  EXPECT_GE(LastRow(dialog.Sheet(), T::kResults), 0);
  Show(*view, LastRow(dialog.Sheet(), T::kInputData));
  qv7test::SaveGalleryPicture(*m_host, "energy-dissipation-internal-tumbling-flow-circular");
}

}  // namespace

}  // namespace energy_internal_design_gallery_test_file
