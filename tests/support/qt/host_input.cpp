/*
 * Drives the views with synthesized QTest mouse and key events, so input passes through the
 * widgets' own event handling. A failed ASSERT leaves only the helper it stands in; the calling
 * test runs on unless it checks for the failure.
 */
#include "host_input.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>

#include "gui/dialog_host.h"
#include "gui/views/sheet_view.h"

namespace qv7test {

void StartActive(DialogHost& host) {
  ASSERT_TRUE(host.start());
  host.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&host));
}

void TypeIntoCell(SheetView& view, int row, int col, const QString& text) {
  view.model().EnsureVisible(row, col);
  QApplication::processEvents();
  // The cell's rectangle is read after the scroll and its events, so the click lands where the
  // cell now is.
  QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::NoModifier,
                    view.cellRect(row, col).center());
  // The first character goes to the view and must bring up the line editor, which gets the rest:
  // "12.5" is sent as "1", then "2.5".
  QTest::keyClicks(&view, text.left(1));
  ASSERT_NE(view.lineEditor(), nullptr);
  QTest::keyClicks(view.lineEditor(), text.mid(1));
  QTest::keyClick(view.lineEditor(), Qt::Key_Return);
  QApplication::processEvents();
}

void ChooseCellOption(SheetView& view, int row, const QString& option) {
  view.model().EnsureVisible(row, 1);
  QApplication::processEvents();
  const QRect cell = view.cellRect(row, 1);
  QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::NoModifier,
                    QPoint(cell.right() - 3, cell.top() + 3));
  QListWidget* list = view.optionList();
  ASSERT_NE(list, nullptr);
  const QList<QListWidgetItem*> items = list->findItems(option, Qt::MatchExactly);
  // Exactly one option may match, since items[0] is the one clicked.
  ASSERT_EQ(items.size(), 1) << option.toStdString();
  QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                    list->visualItemRect(items[0]).center());
  QApplication::processEvents();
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
