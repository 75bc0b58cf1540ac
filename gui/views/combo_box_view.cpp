/*
 * Before the list opens, the model's OnDropDown takes the style's frame and scroll bar widths and
 * returns the list's minimum width in pixels.
 */
#include "gui/views/combo_box_view.h"

#include <QAbstractItemView>
#include <QStyle>

#include "gui/qt_text.h"

ZoltComboBox::ZoltComboBox(CComboBoxZOLT& model, QWidget* parent)
    : QComboBox(parent), m_model(model) {}

void ZoltComboBox::showPopup() {
  const int width =
      m_model.OnDropDown(style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this),
                         style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this));
  view()->setMinimumWidth(width);
  QComboBox::showPopup();
}
