#pragma once
// The column choice of the customised results table, shared by the results dialog, which builds
// the table from it, and the table options dialog, which edits it.

#include "reports/output_table_vector.h"

// The process-wide column choice of the customised table (not saved). Discharge Names is edited
// with its group but no table reads it; the 23 option flags are overwritten by every table build.
struct TableColumnOptions {
  int m_dischargeNames = 0;
  int m_columns[kTableColumnOptionCount] = {};
};
extern TableColumnOptions g_tableColumnOptions;
// Every flag off (test fixtures).
void ResetTableColumnOptions();
