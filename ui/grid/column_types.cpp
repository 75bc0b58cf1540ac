// The grid's cell factory: a column type record becomes a typed cell in place of the old one.
#include "ui/grid/column_types.h"

#include "ui/grid/grid_cells.h"
#include "ui/grid/spreadsheet.h"

std::unique_ptr<CGridCellBase> CSpreadSheetZOLT::CreateTypedCell(int row, int col,
                                                                 const ColType* type) const {
  // The base for each result: returned as it is, or used as the source of the attributes of a
  // typed cell.
  auto plain = std::make_unique<CGridCell>();
  plain->SetTextColor(kColorDefault);
  plain->SetBackColor(kColorDefault);
  if (type == nullptr) return plain;
  // A cell in a fixed row or column stays plain whatever the record says, but still reports the
  // record's kind.
  if (IsCellFixed(row, col)) {
    plain->SetKind(type->m_kind);
    return plain;
  }
  std::unique_ptr<CGridCellBase> cell;
  switch (type->m_kind) {
    case kCellKindButton: {
      cell = std::make_unique<CGridCellButton>();
      // Has to come before the setters below, because it overwrites text, state and item data with
      // those of the plain cell.
      cell->CopyAttributes(*plain);
      cell->SetText(type->m_caption);
      cell->SetReadOnly(true);
      break;
    }
    case kCellKindCheckbox: {
      cell = std::make_unique<CGridCellCheckbox>();
      cell->CopyAttributes(*plain);
      cell->SetText(type->m_caption);
      cell->SetReadOnly(true);
      cell->SetItemData(type->m_checked);
      break;
    }
    case kCellKindCombo: {
      auto combo = std::make_unique<CGridCellCombo>();
      combo->SetArrowShown(type->m_arrowShown);
      combo->CopyAttributes(*plain);
      combo->SetOptions(type->m_options);
      combo->SetListOnly(type->m_listOnly);
      cell = std::move(combo);
      break;
    }
    case kCellKindInt: {
      cell = std::make_unique<CGridCellIntCtrl>();
      cell->CopyAttributes(*plain);
      break;
    }
    case kCellKindFloat: {
      auto number = std::make_unique<CGridCellFltCtrl>();
      number->CopyAttributes(*plain);
      number->SetPrecision(type->m_precision);
      number->SetSinglePrecision(type->m_singlePrecision);
      number->SetMaxDecimals(type->m_maxDecimals);
      cell = std::move(number);
      break;
    }
    // Kinds without a class of their own end here, such as kCellKindRowName.
    default: cell = std::move(plain); break;
  }
  // CopyAttributes leaves the kind out, so it is set here for every case.
  cell->SetKind(type->m_kind);
  return cell;
}

void CSpreadSheetZOLT::ApplyColumnType(int row, const ColTypePtr& type) {
  // A null record has no column to read, so -1 stands in and goes through the same validity check.
  const int col = type ? type->m_column : -1;
  if (!IsValid(row, col)) return;
  SetCell(row, col, CreateTypedCell(row, col, type.get()));
}
