#pragma once
// The view of the scrolling credits (ui/dialog/credits.h).

#include <string>

#include <QImage>
#include <QWidget>

#include "gui/view_host.h"
#include "ui/dialog/credits.h"

// Scrolls an off-screen picture one row per tick as the model asks.
class CreditsView : public QWidget, public ControlView {
  Q_OBJECT

 public:
  CreditsView(CCredits& model, QWidget* parent);
  void syncFromModel() override;
  const QImage& picture() const { return m_picture; }
  // A text line drawn whole once, as large as fits the line's height and the width; the ticks
  // copy it in row by row as they do a bitmap's.
  static QImage RenderCreditsText(const CreditsLine& line, int width, const QColor& back);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  void drawTick(const CreditsTick& tick);
  CCredits& m_model;
  QImage m_picture;
  QImage m_lineImage;
  const CreditsLine* m_lineOf = nullptr;
  std::string m_lineText;
};

// Credits bitmaps are Qt resources: ":/credits/<name>", or ":/credits/<id>.png" for
// "__RC_ID__<id>".
bool LookUpCreditsBitmap(const std::string& resource, QImage& image);
