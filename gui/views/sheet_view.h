#pragma once
// SheetView, the Qt view of a grid model (CSpreadSheetZOLT): paints the model at every paint
// (frozen fixed rows and columns, merged ranges once, colours, weights, alignment, word wrap,
// images, buttons, check boxes and drop-down arrows, the disabled mask and the drag-fill band)
// and forwards mouse and keys to the model's entry points. It keeps no cell state: the line
// editor and the option list it shows over a cell mirror the model's in-place edit, and hand
// the text and the last key back to the model.

#include <QAbstractScrollArea>
#include <QList>
#include <QPixmap>

#include "ui/grid/grid_column_fit.h"
#include "ui/grid/spreadsheet.h"

class CellLineEdit;
class CellOptionList;
class QLineEdit;
class QListWidget;
class QPainter;

class SheetView : public QAbstractScrollArea {
  Q_OBJECT

 public:
  // The model must outlive the view; the view installs itself as the model's redraw hook.
  explicit SheetView(CSpreadSheetZOLT& model, QWidget* parent = nullptr);
  ~SheetView() override;

  CSpreadSheetZOLT& model() { return m_model; }
  // The grid's image list, in index order (the model learns the image size).
  void setImages(const QList<QPixmap>& images);
  // The model's row fit for the present viewport height; the view shrinks by what it cut.
  void fitRowsToWindow();
  // The client pixel rectangle of a cell in viewport coordinates (for tests and dialogs).
  QRect cellRect(int row, int col) const;

  // The editors over the model's in-place edit; hidden when the model edits nothing.
  QLineEdit* lineEditor() const;
  QListWidget* optionList() const;

  QSize sizeHint() const override;

  // A dialog's grid: columns as wide as their texts where the room allows, the value column
  // taking the width the view gains or loses, and labels still cut wrapping over the lines they
  // need (ui/grid/grid_column_fit.h).
  void setFitColumnsToText(bool on);
  // What the viewport lacks to show every text the fit wrapped on one line; 0 without the fit.
  int unwrappedShortfall() const;

  // The text shown over the grid for the model's last refused edit; empty before any.
  QString refusalText() const { return m_refusalText; }

 protected:
  bool event(QEvent* event) override;
  bool viewportEvent(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  template <class Widget>
  friend class CellEditor;
  friend class CellLineEdit;
  friend class CellOptionList;

  // Keys and focus moves that the editors hand back.
  void forwardKey(QKeyEvent* event);
  void applyKeyResult(KeyResult result);
  void editorLostFocus();
  void listHidden();
  void syncFromModel();
  void syncScrollBars();
  void syncEditors();
  void showNewRefusal();
  void showRefusal(CellId at, const QString& text);
  // The line editor kept out a character the cell cannot take.
  void editorRefusedInput();
  void fitColumns();
  void paintCell(QPainter& painter, int row, int col, const QRect& rect);
  void paintRegion(QPainter& painter, int firstRow, int lastRow, int firstCol, int lastCol,
                   std::vector<CellId>& drawnOrigins);

  CSpreadSheetZOLT& m_model;
  QList<QPixmap> m_images;
  CellLineEdit* m_line = nullptr;
  CellOptionList* m_list = nullptr;
  CellId m_lineCell;
  CellId m_listCell;
  QString m_refusalText;
  int m_refusalsShown = 0;
  bool m_fitColumns = false;
  GridColumnFit m_lastFit;    // the widths a refill at the same size takes back
  bool m_fillClient = false;  // the owner fitted the columns to the client width
  bool m_syncing = false;
  bool m_syncPending = false;
};

// A wrapped cell text as the view draws it: breaks at its blanks only, as the grid reckons.
QString WrapAtBlanksOnly(QString text);
