#pragma once
// The view of a combo box (ui/dialog/edit_controls.h).

#include <QComboBox>

#include "ui/dialog/edit_controls.h"

class ZoltComboBox : public QComboBox {
  Q_OBJECT

 public:
  ZoltComboBox(CComboBoxZOLT& model, QWidget* parent);
  void showPopup() override;

 private:
  CComboBoxZOLT& m_model;
};
