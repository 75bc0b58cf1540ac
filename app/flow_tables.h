// Flow tables and head-tailwater grids that the table modes prepare for a host model:
// headwater by tailwater and flow for every crossing (and its mirrored variant), or flow
// by tailwater and headwater.
#pragma once

#include <string>
#include <vector>

class ECrossing;
class ESharedMemoryLink;

// Marks a cell of a table that could not be computed.
constexpr double kNoTableValue = -9999.0;

class FlowTable {
 public:
  // The stored values, in cms and metres when siOutput is set (kNoTableValue unconverted).
  double GetFlow(std::size_t a_column) const;
  double GetTailwater(std::size_t a_row) const;
  double GetValue(std::size_t a_row, std::size_t a_column) const;
  // Appends to row r; r equal to the number of rows starts a new row.
  void AppendToRow(std::size_t a_row, double a_value);

  std::vector<double> flows;        // cfs, the columns
  std::vector<double> tailwaters;   // ft, the rows
  std::vector<std::vector<double>> values;   // ft, headwater at [tailwater][flow]
  bool siOutput = false;
};

// The first flows of a table (cfs): Q0 = 1 when c <= 0, else 0, then Q' = (Q + c) * coef,
// the first step raised for several barrels, up to 5000 cfs; a_next receives the flow
// after the last. c in cfs.
std::vector<double> FirstTableFlows(double a_flowConstant, double a_flowCoefficient,
                                    int a_barrels, bool a_siUnits, double* a_next = nullptr);

// Fills the table of one crossing record with the link's settings; the record's
// discharges and tailwater are restored afterwards. Progress goes to standard output.
bool ComputeCrossingTables(ESharedMemoryLink& a_link, ECrossing& a_crossing, FlowTable& a_table);

// Why the table settings cannot give a finite table; empty when they can.
std::string CheckTableSettings(const ESharedMemoryLink& a_link);
