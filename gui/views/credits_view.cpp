/*
 * Shows scrolling credits from an off-screen picture. A paint asks the model through OnPaint
 * whether to show it and creates the picture when scrolling begins. From then on each tick,
 * arriving through the hook set in the constructor, moves the picture up one row, fills the bottom
 * row from the current line and requests a repaint. Ticks that come before the picture exists do
 * nothing.
 */
#include "gui/views/credits_view.h"

#include <QFontMetrics>
#include <QHideEvent>
#include <QPainter>
#include <QShowEvent>
#include <cstdio>

#include "gui/qt_text.h"

bool LookUpCreditsBitmap(const std::string& resource, QImage& image) {
  const std::string prefix = kCreditsResourceIdPrefix;
  QString path;
  // The prefix followed by 7 gives ":/credits/7.png"; without the prefix the resource is taken as
  // the file name itself.
  if (resource.compare(0, prefix.size(), prefix) == 0) {
    int id = 0;
    if (std::sscanf(resource.c_str() + prefix.size(), "%d", &id) != 1) return false;
    // Keeps the low 16 bits of the number, so 65537 names the same picture as 1.
    path = QString(":/credits/%1.png").arg(static_cast<quint16>(id));
  } else {
    path = ":/credits/" + ToQString(resource);
  }
  image = QImage(path);
  return !image.isNull();
}

CreditsView::CreditsView(CCredits& model, QWidget* parent) : QWidget(parent), m_model(model) {
  m_model.SetBitmapLookup([](const std::string& resource, int& width, int& height) {
    QImage image;
    if (!LookUpCreditsBitmap(resource, image)) return false;
    width = image.width();
    height = image.height();
    return true;
  });
  m_model.SetTickHook([this](const CreditsTick& tick) { drawTick(tick); });
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void CreditsView::syncFromModel() { update(); }

void CreditsView::showEvent(QShowEvent* event) {
  m_model.SetWindowShown(true);
  QWidget::showEvent(event);
}

void CreditsView::hideEvent(QHideEvent* event) {
  m_model.SetWindowShown(false);
  QWidget::hideEvent(event);
}

namespace {
QColor ToQColor(ColorRef c) { return QColor(RedOf(c), GreenOf(c), BlueOf(c)); }
}  // namespace

void CreditsView::paintEvent(QPaintEvent*) {
  QPainter p(this);
  // Read before OnPaint, which may initialise the model: a paint that finds it uninitialised
  // starts a fresh picture.
  const bool wasInitialised = m_model.IsInitialised();
  if (!m_model.OnPaint()) {
    p.fillRect(rect(), ToQColor(m_model.m_backColor));
    return;
  }
  if (!wasInitialised || m_picture.isNull()) {
    // The picture keeps the size the control had when the scrolling began.
    m_picture = QImage(size(), QImage::Format_RGB32);
    m_picture.fill(ToQColor(m_model.m_backColor));
  }
  p.drawImage(0, 0, m_picture);
}

void CreditsView::drawTick(const CreditsTick& tick) {
  if (m_picture.isNull()) return;
  const int w = m_picture.width(), h = m_picture.height();
  if (h < 2) return;
  // Up one pixel row, then a fresh background row at the bottom.
  const qsizetype line = m_picture.bytesPerLine();
  // The two ranges overlap, hence memmove. With 100 rows, 99 move up.
  std::memmove(m_picture.bits(), m_picture.bits() + line, static_cast<size_t>(line) * (h - 1));
  QPainter p(&m_picture);
  p.fillRect(0, h - 1, w, 1, ToQColor(m_model.m_backColor));
  const CreditsLine& l = *tick.line;
  if (l.kind == CreditsLineKind::kBitmap) {
    QImage image;
    // rowsFed counts from 1, so the first tick copies row 0. Once it passes the image's height,
    // the new row stays plain background.
    if (LookUpCreditsBitmap(l.bitmap, image) && tick.rowsFed - 1 < image.height())
      p.drawImage(QPoint((w - image.width()) / 2, h - 1), image,
                  QRect(0, tick.rowsFed - 1, image.width(), 1));
  } else if (!l.text.empty()) {
    // Drawn once per line: drawing the whole text again at every tick laid its antialiased
    // edges over each other.
    if (tick.rowsFed == 1 || m_lineOf != &l || m_lineText != l.text || m_lineImage.width() != w) {
      m_lineImage = RenderCreditsText(l, w, ToQColor(m_model.m_backColor));
      // Kept only for comparison. The text is copied beside it, because the same address may later
      // hold another text.
      m_lineOf = &l;
      m_lineText = l.text;
    }
    if (tick.rowsFed - 1 < m_lineImage.height())
      p.drawImage(QPoint(0, h - 1), m_lineImage, QRect(0, tick.rowsFed - 1, w, 1));
  }
  p.end();
  update();
}

QImage CreditsView::RenderCreditsText(const CreditsLine& line, int width, const QColor& back) {
  constexpr int kSideMargin = 4;  // px kept free on either side
  const QString text = ToQString(line.text);
  QFont font("Arial");
  font.setWeight(line.weight >= 700 ? QFont::Bold : QFont::Thin);
  font.setUnderline(line.underline);
  // The largest pixel size whose glyphs, descenders included, fit the line's height and whose
  // text fits the width: a cut line is unreadable.
  int size = std::max(line.height, 1);
  // For a height of 20 it tries 20, 19 and so on, and stops at the first size that fits; size 1 is
  // used without a test.
  for (; size > 1; --size) {
    font.setPixelSize(size);
    const QFontMetrics metrics(font);
    if (metrics.height() <= line.height &&
        metrics.horizontalAdvance(text) <= width - 2 * kSideMargin)
      break;
  }
  font.setPixelSize(size);
  // At least 1 x 1, since a QImage without area is null and cannot be painted on.
  QImage image(std::max(width, 1), std::max(line.height, 1), QImage::Format_RGB32);
  image.fill(back);
  QPainter painter(&image);
  painter.setFont(font);
  painter.setPen(ToQColor(line.color));
  painter.drawText(image.rect(), Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine, text);
  return image;
}
