/*
 * Declares a line edit that mirrors an edit model: input handlers pass changes to the model, and
 * syncFromModel() brings the result back.
 */
#pragma once
// The view of a one-line edit control (ui/dialog/edit_controls.h).

#include <functional>

#include <QLineEdit>

#include "gui/view_host.h"
#include "ui/dialog/edit_controls.h"

class ZoltLineEdit : public QLineEdit, public ControlView {
  Q_OBJECT

 public:
  ZoltLineEdit(CEditZOLT& model, std::function<void()> afterInput, QWidget* parent);
  void syncFromModel() override;

 protected:
  bool event(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void inputMethodEvent(QInputMethodEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  void pasteToModel();
  void noteSelection();
  // Held by reference, so the model must outlive the view.
  CEditZOLT& m_model;
  std::function<void()> m_afterInput;
};
