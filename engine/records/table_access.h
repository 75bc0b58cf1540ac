#pragma once
// Reads and writes of the output block's per-flow tables that leave a row or column outside
// the table alone: a run may be asked for a flow the tables were not sized for.

#include <cstddef>
#include <vector>

namespace qv7Tables {

// The value at index, 0 outside the values.
inline double At(const std::vector<double>& values, int index) {
  return index >= 0 && static_cast<std::size_t>(index) < values.size()
             ? values[static_cast<std::size_t>(index)]
             : 0.0;
}

template <typename T>
void Put(std::vector<std::vector<T>>& table, int row, int column, const T& value) {
  if (row < 0 || column < 0 || static_cast<std::size_t>(row) >= table.size()) return;
  std::vector<T>& r = table[static_cast<std::size_t>(row)];
  if (static_cast<std::size_t>(column) < r.size()) r[static_cast<std::size_t>(column)] = value;
}

}  // namespace qv7Tables
