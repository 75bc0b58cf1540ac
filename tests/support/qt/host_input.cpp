#include "host_input.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include "gui/dialog_host.h"
#include "gui/sheet_view.h"

namespace qv7test {

void StartActive(DialogHost& host) {
  ASSERT_TRUE(host.start());
  host.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&host));
}

void TypeIntoCell(SheetView& view, int row, int col, const QString& text) {
  QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::NoModifier, view.cellRect(row, col).center());
  QTest::keyClicks(&view, text.left(1));
  ASSERT_NE(view.lineEditor(), nullptr);
  QTest::keyClicks(view.lineEditor(), text.mid(1));
  QTest::keyClick(view.lineEditor(), Qt::Key_Return);
}

void RetypeEdit(DialogHost& host, int id, const QString& text) {
  auto* edit = qobject_cast<QLineEdit*>(host.widgetFor(id));
  ASSERT_NE(edit, nullptr);
  edit->setFocus();
  QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(edit, Qt::Key_Delete);
  QTest::keyClicks(edit, text);
  QApplication::processEvents();
}

}  // namespace qv7test
