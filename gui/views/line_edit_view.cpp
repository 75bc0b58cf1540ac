/*
 * Keeps a Qt line edit and its edit model in step, with the model deciding which text stands.
 * Typed, pasted and composed text is offered to the model; for other editing keys Qt works out the
 * new text and the model then accepts or alters it. Before the model edits at the caret,
 * noteSelection() gives it the selection on screen, and syncFromModel() afterwards brings text and
 * selection back. The owner's callback comes last, when both sides agree.
 */
#include "gui/views/line_edit_view.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QSignalBlocker>

#include "gui/qt_text.h"

ZoltLineEdit::ZoltLineEdit(CEditZOLT& model, std::function<void()> afterInput, QWidget* parent)
    : QLineEdit(parent), m_model(model), m_afterInput(std::move(afterInput)) {
  setDragEnabled(false);
  setAcceptDrops(false);  // a drop would pass by the filters
  setMouseTracking(true);
}

void ZoltLineEdit::syncFromModel() {
  // The view's own setText and selection changes must not be reported as edits.
  const QSignalBlocker guard(this);
  const QString text = ToQString(m_model.Text());
  // Setting the text moves the caret and drops the undo history, so an equal text is left alone.
  if (this->text() != text) setText(text);
  setReadOnly(m_model.IsReadOnly());
  const int start = m_model.SelStart(), end = m_model.SelEnd();
  if (end > start)
    setSelection(start, end - start);
  else if (cursorPosition() != start || hasSelectedText())
    setCursorPosition(start);
}

// Without a selection, start and end are both the caret, which is how the model is told of a bare
// insertion point.
void ZoltLineEdit::noteSelection() {
  if (hasSelectedText())
    m_model.SetSel(selectionStart(), selectionStart() + static_cast<int>(selectedText().size()));
  else
    m_model.SetSel(cursorPosition(), cursorPosition());
}

bool ZoltLineEdit::event(QEvent* event) {
  // Every key goes to the edit: no shortcut of the window acts on it.
  if (event->type() == QEvent::ShortcutOverride) {
    const auto* key = static_cast<QKeyEvent*>(event);
    // Tab and Shift+Tab are left out so that they can still move the focus.
    if (key->key() != Qt::Key_Tab && key->key() != Qt::Key_Backtab) {
      event->accept();
      return true;
    }
  }
  return QLineEdit::event(event);
}

void ZoltLineEdit::pasteToModel() {
  // The paste replaces what is selected on screen, so the model must know that selection first.
  noteSelection();
  m_model.Paste();
  syncFromModel();
  if (m_afterInput) m_afterInput();
}

void ZoltLineEdit::keyPressEvent(QKeyEvent* event) {
  const int key = event->key();
  if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape) {
    event->ignore();  // the dialog's (which asks the edit first)
    return;
  }
  if (event->matches(QKeySequence::Paste)) {
    pasteToModel();
    return;
  }
  const QString typed = event->text();
  // Text that comes with Ctrl or Meta held is a command, not typing, and goes on to the editing
  // keys below.
  const bool printable = !typed.isEmpty() && typed.at(0).isPrint() &&
                         !(event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier));
  if (printable) {
    // Each character is judged by itself and shown before the next, so a refused one leaves the
    // caret right for those after it. The model takes bytes: "é" arrives as two calls.
    for (const QChar c : typed) {
      noteSelection();
      const QByteArray bytes = QString(c).toUtf8();
      for (char b : bytes) m_model.TypeChar(b);
      syncFromModel();
    }
    if (m_afterInput) m_afterInput();
    return;
  }
  // Editing and moving keys the edit handles itself; the model takes the resulting text.
  const QString before = text();
  // Qt does the edit first as a trial. Backspace at the end of "abc" gives "ab" with caret 2;
  // "abc" is then put back, and the model is offered "ab" and 2.
  QLineEdit::keyPressEvent(event);
  if (text() != before) {
    const QString after = text();
    const int caret = cursorPosition();
    {
      const QSignalBlocker guard(this);
      setText(before);  // the model decides what is shown
    }
    m_model.EditKeyResult(FromQString(after), caret);
    syncFromModel();
    if (m_afterInput) m_afterInput();
  } else {
    // The text is unchanged, so at most the caret or selection moved, and the model only needs to
    // know that.
    noteSelection();
  }
}

void ZoltLineEdit::inputMethodEvent(QInputMethodEvent* event) {
  const QString commit = event->commitString();
  for (const QChar c : commit) {
    noteSelection();
    for (char b : QString(c).toUtf8()) m_model.TypeChar(b);
  }
  syncFromModel();
  if (!commit.isEmpty() && m_afterInput) m_afterInput();
  // The base class is not called, so text still being composed is not put into the field; only
  // committed text counts.
  event->accept();
}

void ZoltLineEdit::mouseReleaseEvent(QMouseEvent* event) {
  QLineEdit::mouseReleaseEvent(event);
  noteSelection();
}

// Replaces Qt's standard menu, whose cut and paste would change the text without asking the model.
void ZoltLineEdit::contextMenuEvent(QContextMenuEvent* event) {
  QMenu menu(this);
  QAction* cut = menu.addAction(tr("Cu&t"));
  QAction* copy = menu.addAction(tr("&Copy"));
  QAction* paste = menu.addAction(tr("&Paste"));
  menu.addSeparator();
  QAction* all = menu.addAction(tr("Select &All"));
  cut->setEnabled(hasSelectedText() && !isReadOnly());
  copy->setEnabled(hasSelectedText());
  paste->setEnabled(!isReadOnly());
  // Null when the menu is dismissed, which matches none of the branches below.
  QAction* chosen = menu.exec(event->globalPos());
  if (chosen == copy) {
    QLineEdit::copy();
  } else if (chosen == cut) {
    QLineEdit::copy();
    noteSelection();
    std::string text = m_model.Text();
    // With "abcd" and 1 to 3 selected, "ad" is offered to the model with the caret at 1.
    text.erase(static_cast<size_t>(m_model.SelStart()),
               static_cast<size_t>(m_model.SelEnd() - m_model.SelStart()));
    m_model.EditKeyResult(text, m_model.SelStart());
    syncFromModel();
    if (m_afterInput) m_afterInput();
  } else if (chosen == paste) {
    pasteToModel();
  } else if (chosen == all) {
    selectAll();
    noteSelection();
  }
}
