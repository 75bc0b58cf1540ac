// SheetView's painting of the grid model.
#include "gui/views/sheet_view.h"

#include <algorithm>

#include <QFontMetrics>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>

#include "gui/qt_text.h"
#include "gui/views/grid_conversions.h"
#include "platform/desktop/text_metrics.h"
#include "ui/grid/grid_cells.h"

namespace {

// The mask laid over a disabled grid: every other pixel lightened to white.
const QBrush kDisableMask(Qt::white, Qt::Dense4Pattern);
constexpr ColorRef kOutsideCellsColor = kGridButtonFaceColor;
const QColor kFixedLightEdge(255, 255, 255);
const QColor kFixedDarkEdge(160, 160, 160);

}  // namespace

// The toolkit would also break after a slash or a hyphen ("(ft/" over "s)"); the grid sizes its
// rows for breaks at blanks only, so a word joiner holds those together.
QString WrapAtBlanksOnly(QString text) {
  // The joiner adds invisible characters to the text, so the result is meant for drawing and not
  // for storing as cell text.
  static const QString kJoiner(QChar(0x2060));
  text.replace(QLatin1Char('/'), QLatin1String("/") + kJoiner);
  text.replace(QLatin1Char('-'), QLatin1String("-") + kJoiner);
  return text;
}

// Paints four panes in turn, each under its own clip: the scrolling cells, the fixed rows, the
// fixed columns and the corner where both meet. All four share one drawnOrigins list, so a merged
// range is painted by the first pane that reaches it and skipped afterwards.
void SheetView::paintEvent(QPaintEvent*) {
  QPainter painter(viewport());
  const QRect all = viewport()->rect();
  painter.fillRect(all, ToQColor(kOutsideCellsColor));

  const int fixedRows = m_model.GetFixedRowCount();
  const int fixedCols = m_model.GetFixedColumnCount();
  const int fixedWidth = m_model.GetFixedWidth();
  const int fixedHeight = m_model.GetFixedHeight();
  const CellRange visible = m_model.GetVisibleNonFixedRange();
  std::vector<CellId> drawnOrigins;

  if (visible.IsValid()) {
    // The clip starts where the fixed cells end, so a partly scrolled cell cannot paint over them.
    // With fixedWidth 40 in a viewport 300 wide, it covers 260 pixels from x 40.
    painter.setClipRect(
        QRect(fixedWidth, fixedHeight, all.width() - fixedWidth, all.height() - fixedHeight));
    paintRegion(painter, visible.minRow, visible.maxRow, visible.minCol, visible.maxCol,
                drawnOrigins);
  }
  if (fixedRows > 0 && visible.IsValid()) {
    painter.setClipRect(QRect(fixedWidth, 0, all.width() - fixedWidth, fixedHeight));
    paintRegion(painter, 0, fixedRows - 1, visible.minCol, visible.maxCol, drawnOrigins);
  }
  if (fixedCols > 0 && visible.IsValid()) {
    painter.setClipRect(QRect(0, fixedHeight, fixedWidth, all.height() - fixedHeight));
    paintRegion(painter, visible.minRow, visible.maxRow, 0, fixedCols - 1, drawnOrigins);
  }
  // The corner does not depend on the scrolled range, so it is painted even when no scrolling cell
  // is visible.
  if (fixedRows > 0 && fixedCols > 0) {
    painter.setClipRect(QRect(0, 0, fixedWidth, fixedHeight));
    paintRegion(painter, 0, fixedRows - 1, 0, fixedCols - 1, drawnOrigins);
  }
  // The band and the mask below may cover more than one pane, so the last pane's clip must be gone
  // first.
  painter.setClipping(false);

  if (const auto& band = m_model.GetFillBand()) {
    GridRect first, last;
    if (m_model.GetCellRect(band->minRow, band->minCol, first) &&
        m_model.GetCellRect(band->maxRow, band->maxCol, last)) {
      // An outline one pixel wide covers one pixel more than its rectangle's width, hence the -1:
      // left 10 and right 50 give width 39, and the line runs from x 10 to 49.
      painter.setPen(QPen(Qt::black, 1, Qt::DotLine));
      painter.setBrush(Qt::NoBrush);
      painter.drawRect(
          QRect(first.left, first.top, last.right - first.left - 1, last.bottom - first.top - 1));
    }
  }
  // The mask goes on last because it has to lie over everything painted before it; the cells
  // themselves are painted as usual.
  if (!m_model.IsGridEnabled()) painter.fillRect(all, kDisableMask);
}

// Paints the cells of one pane, with both bounds inclusive. Rows of height 0 and columns of width
// 0 are passed over. Cells outside merged ranges are painted directly, while a cell of a merged
// range stands for the whole range.
void SheetView::paintRegion(QPainter& painter, int firstRow, int lastRow, int firstCol, int lastCol,
                            std::vector<CellId>& drawnOrigins) {
  for (int r = firstRow; r <= lastRow; ++r) {
    if (m_model.GetRowHeight(r) == 0) continue;
    for (int c = firstCol; c <= lastCol; ++c) {
      if (m_model.GetColumnWidth(c) == 0) continue;
      const CGridCellBase* cell = m_model.GetCell(r, c);
      if (cell == nullptr) continue;
      // Any visible cell of a merged range leads to its origin, so the range is still painted when
      // the origin is hidden or scrolled away. If (2,1) is the origin and row 2 is out of view,
      // reaching (3,1) paints the range from (2,1), with its full rectangle.
      CellId drawn{r, c};
      if (cell->IsMergedIntoOther())
        drawn = cell->GetMergeOrigin();
      else if (!cell->StartsMergedRange()) {
        paintCell(painter, r, c, cellRect(r, c));
        continue;
      }
      if (!m_model.IsValid(drawn.row, drawn.col)) continue;
      if (std::find(drawnOrigins.begin(), drawnOrigins.end(), drawn) != drawnOrigins.end())
        continue;
      drawnOrigins.push_back(drawn);
      GridRect merged;
      m_model.GetMergedRect(drawn.row, drawn.col, merged);
      paintCell(painter, drawn.row, drawn.col, ToQRect(merged));
    }
  }
}

// Paints one cell, or a whole merged range when rect is its merged rectangle. The order matters:
// the background covers what was there, then come the content for the cell's look, the border
// lines and finally the focus frame. The cell at row, col must exist.
void SheetView::paintCell(QPainter& painter, int row, int col, const QRect& rect) {
  if (rect.isEmpty()) return;
  const CGridCellBase* cell = m_model.GetCell(row, col);
  const CSpreadSheetZOLT::DrawColors colors = m_model.GetDrawColors(row, col);
  const bool fixed = m_model.IsCellFixed(row, col);
  const InPlaceEdit& edit = m_model.GetInPlaceEdit();
  // While a cell is edited its text, button, check box or arrow is left out, since an editor lies
  // over it; background and border lines are still drawn.
  const bool editing = m_model.IsEditing() && edit.cell == CellId{row, col};
  const GridRect area = ToGridRect(rect);
  const QFont cellFont = FontAtWeight(font(), cell->GetFontWeight());

  painter.fillRect(rect, ToQColor(colors.back));
  painter.setFont(cellFont);

  // Turns the grid's format bits into Qt flags. Right alignment wins over centring when both bits
  // are set, and with neither the text starts at the left; without the vertical centring bit it
  // starts at the top.
  auto drawText = [&](const QRect& box, unsigned format) {
    int flags = (format & kTextVCenter) ? Qt::AlignVCenter : Qt::AlignTop;
    if (format & kTextRight)
      flags |= Qt::AlignRight;
    else if (format & kTextCenter)
      flags |= Qt::AlignHCenter;
    else
      flags |= Qt::AlignLeft;
    QString text = ToQString(cell->GetText());
    if (format & kTextWordBreak) {
      flags |= Qt::TextWordWrap;
      text = WrapAtBlanksOnly(text);
    } else {
      // The pair is replaced before the single line feed, so "Depth\r\n(ft)" becomes "Depth (ft)"
      // with no stray carriage return. Shortening comes after this, so it measures the text that
      // is really drawn.
      text.replace(QLatin1String("\r\n"), QLatin1String(" "));
      text.replace(QLatin1Char('\n'), QLatin1Char(' '));
      // The metrics must come from the cell's own font: a heavier weight can be wider, and a width
      // taken from the view's font would cut at the wrong place.
      if (format & kTextEndEllipsis)
        text = QFontMetrics(cellFont).elidedText(text, Qt::ElideRight, box.width());
    }
    painter.setPen(ToQColor(colors.text));
    painter.drawText(box, flags, text);
  };

  switch (cell->GetLook()) {
    case CellLook::kButton: {
      // When the frame does not fit, the cell keeps only its background and border lines, without
      // a caption.
      if (editing || !ButtonFrameFits(area)) break;
      const auto& pressed = m_model.GetPressedButton();
      const bool down = pressed && pressed->cell == CellId{row, col};
      QStyleOptionButton option;
      option.initFrom(this);
      option.rect = rect;
      option.state = (cell->IsDisabled() ? QStyle::State_None : QStyle::State_Enabled) |
                     (down ? QStyle::State_Sunken : QStyle::State_Raised);
      style()->drawControl(QStyle::CE_PushButtonBevel, &option, &painter, this);
      const QRect inside =
          rect.adjusted(kGridEdgeWidth, kGridEdgeHeight, -kGridEdgeWidth, -kGridEdgeHeight);
      const QString caption = QFontMetrics(cellFont).elidedText(ToQString(cell->GetText()),
                                                                Qt::ElideRight, inside.width());
      painter.setPen(ToQColor(colors.text));
      // A pressed button's caption moves one pixel right and down, along with the sunken frame.
      painter.drawText(inside.translated(down ? 1 : 0, down ? 1 : 0), Qt::AlignCenter, caption);
      break;
    }
    case CellLook::kCheckBox: {
      if (editing) break;
      const GridRect square = CheckBoxSquare(area);
      const auto& pressed = m_model.GetPressedButton();
      const bool down = pressed && pressed->cell == CellId{row, col};
      QStyleOptionButton option;
      option.initFrom(this);
      option.rect = ToQRect(square);
      // The cell's item data holds the check state: 0 is off and any other value is on.
      option.state = (cell->IsDisabled() ? QStyle::State_None : QStyle::State_Enabled) |
                     (cell->GetItemData() != 0 ? QStyle::State_On : QStyle::State_Off) |
                     (down ? QStyle::State_Sunken : QStyle::State_None);
      style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &option, &painter, this);
      // A caption the fit wrapped keeps its lines; any other shows its tip on one line.
      const unsigned format = cell->GetFormat();
      drawText(ToQRect(m_model.GetTextRect(row, col, area)),
               (format & kTextWordBreak) ? format : (format | kTextSingleLine | kTextEndEllipsis));
      break;
    }
    case CellLook::kCombo:
    case CellLook::kText: {
      // An index below 0 or past the end of the image list draws no picture, so the list may be
      // shorter than the cells expect.
      if (cell->GetImage() >= 0 && cell->GetImage() < m_images.size()) {
        const QPixmap& image = m_images[cell->GetImage()];
        // The picture is centred vertically: one 16 high in a cell 20 high starts 2 pixels below
        // the top.
        painter.drawPixmap(rect.left() + kGridCellMargin,
                           rect.top() + (rect.height() - image.height()) / 2, image);
      }
      // A choice too long for its cell shortens with an ellipsis (its tip shows it whole).
      const unsigned format =
          cell->GetLook() == CellLook::kCombo && !(cell->GetFormat() & kTextWordBreak)
              ? cell->GetFormat() | kTextEndEllipsis
              : cell->GetFormat();
      if (!editing) drawText(ToQRect(m_model.GetTextRect(row, col, area)), format);
      // The arrow setting belongs to the combo class, so the cast decides, not the look; it gives
      // null for other cell types. The arrow also needs an editable cell that is not being edited.
      const auto* combo = dynamic_cast<const CGridCellCombo*>(cell);
      if (combo != nullptr && combo->IsArrowShown() && !editing &&
          m_model.IsCellEditable(row, col)) {
        const QRect arrow = ToQRect(ComboArrowRect(area));
        if (!arrow.isEmpty()) {
          QStyleOptionButton panel;
          panel.initFrom(this);
          panel.rect = arrow;
          panel.state = QStyle::State_Enabled | QStyle::State_Raised;
          style()->drawControl(QStyle::CE_PushButtonBevel, &panel, &painter, this);
          QStyleOption glyph;
          glyph.initFrom(this);
          // The inset of 3 on each side keeps the glyph inside the panel's frame: an arrow box 17
          // wide leaves 11 for it.
          glyph.rect = arrow.adjusted(3, 3, -3, -3);
          glyph.state = QStyle::State_Enabled;
          style()->drawPrimitive(QStyle::PE_IndicatorArrowDown, &glyph, &painter, this);
        }
      }
      break;
    }
  }

  // Fixed cells look raised, with light top and left edges and dark right and bottom ones. Other
  // cells draw only the right and bottom lines, leaving the remaining two sides to their
  // neighbours, so grid lines are not doubled.
  if (fixed) {
    painter.setPen(kFixedLightEdge);
    painter.drawLine(rect.topLeft(), rect.topRight());
    painter.drawLine(rect.topLeft(), rect.bottomLeft());
    painter.setPen(kFixedDarkEdge);
  } else {
    painter.setPen(ToQColor(kGridLineColor));
  }
  painter.drawLine(rect.topRight(), rect.bottomRight());
  painter.drawLine(rect.bottomLeft(), rect.bottomRight());

  if (!fixed && m_model.GetFocusCell() == CellId{row, col} && m_model.GetFrameFocusCell() &&
      !editing) {
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(Qt::NoBrush);
    // The frame stops short of the grid lines: a cell 40 wide from x 10 has its right line at x
    // 49, and the reduced rectangle's outline ends at x 48.
    painter.drawRect(rect.adjusted(0, 0, -2, -2));
  }
}
