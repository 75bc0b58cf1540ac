#pragma once
// Column types: small shared records that say what kind of cell a grid cell becomes and carry
// that kind's options. CSpreadSheetZOLT::ApplyColumnType hands one to the grid's factory
// (CreateTypedCell), which replaces the cell; the grid keeps no reference to the record.
//
// One record with optional parts: every record type only fills the fields of its kind, so a
// record may be held and shared as ColType.

#include <memory>
#include <string>
#include <vector>

#include "ui/grid/grid_cell.h"

struct ColType {
  ColType(int column, int kind) : m_column(column), m_kind(kind) {}

  int m_column;  // the grid column the record is applied to
  int m_kind;    // kCellKind...; any kind without a typed cell gives a plain cell

  std::string m_caption;               // button, check box
  int m_checked = 0;                   // check box: 0 or 1
  std::vector<std::string> m_options;  // drop-down
  bool m_listOnly = true;              // drop-down: no free text
  bool m_arrowShown = true;            // drop-down
  int m_precision = -1;                // number: decimals, -1 automatic
  int m_maxDecimals = -1;              // number: at most this many decimals, -1 none
  bool m_singlePrecision = false;      // number: the value is a 4-byte float
};

using ColTypePtr = std::shared_ptr<ColType>;

struct ColTypeBTN : ColType {
  ColTypeBTN(int column, int kind, std::string caption) : ColType(column, kind) {
    m_caption = std::move(caption);
  }
};

struct ColTypeTOG : ColType {
  ColTypeTOG(int column, int kind, int checked, std::string caption) : ColType(column, kind) {
    m_checked = checked;
    m_caption = std::move(caption);
  }
};

struct ColTypeCBX : ColType {
  ColTypeCBX(int column, int kind, std::vector<std::string> options, bool listOnly, bool arrowShown)
      : ColType(column, kind) {
    m_options = std::move(options);
    m_listOnly = listOnly;
    m_arrowShown = arrowShown;
  }
};

struct ColTypeINT : ColType {
  ColTypeINT(int column, int kind) : ColType(column, kind) {}
};

struct ColTypeFLT : ColType {
  ColTypeFLT(int column, int kind, int precision, int maxDecimals, bool singlePrecision)
      : ColType(column, kind) {
    m_precision = precision;
    m_maxDecimals = maxDecimals;
    m_singlePrecision = singlePrecision;
  }
};

static_assert(sizeof(ColTypeBTN) == sizeof(ColType) && sizeof(ColTypeTOG) == sizeof(ColType) &&
                  sizeof(ColTypeCBX) == sizeof(ColType) && sizeof(ColTypeFLT) == sizeof(ColType),
              "record types add no fields: a record may be held as ColType");
