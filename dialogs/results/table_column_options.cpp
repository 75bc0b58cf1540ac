/*
 * Defines the one shared column choice and its reset to defaults.
 */
#include "dialogs/results/table_column_options.h"

TableColumnOptions g_tableColumnOptions;

void ResetTableColumnOptions() { g_tableColumnOptions = TableColumnOptions(); }
