// Flow tables and head-tailwater grids that the table modes prepare for a host model:
// headwater by tailwater and flow for every crossing (and its mirrored variant), or flow
// by tailwater and headwater.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

class ECrossing;
class ESharedMemoryLink;

// Marks a cell of a table that could not be computed.
constexpr double kNoTableValue = -9999.0;

// The largest table or grid the settings may ask for. A real one has tens of rows and
// columns; these stop settings that would compute for days or exhaust the memory.
constexpr std::size_t kMaxTableRows = 10000;
constexpr std::size_t kMaxTableColumns = 10000;
constexpr std::size_t kMaxTableCells = 1000000;
// The range of MAXITERATION and MAXRECURSION. Below it no analysis converges: a bisection
// needs 17 halvings to narrow a 100 ft bracket to the balance's 0.001 ft, and the balance of
// one flow rises 1 ft per evaluation. Above it a search that cannot converge runs for days.
constexpr int kMinSearchLimit = 20;
constexpr int kMaxSearchLimit = 100000;

class FlowTable {
 public:
  // The stored values, in cms and metres when siOutput is set (kNoTableValue unconverted).
  double GetFlow(std::size_t a_column) const;
  double GetTailwater(std::size_t a_row) const;
  double GetValue(std::size_t a_row, std::size_t a_column) const;
  // Appends to row r; r equal to the number of rows starts a new row.
  void AppendToRow(std::size_t a_row, double a_value);

  std::vector<double> flows;                // cfs, the columns
  std::vector<double> tailwaters;           // ft, the rows
  std::vector<std::vector<double>> values;  // ft, headwater at [tailwater][flow]
  bool siOutput = false;
};

// The first flows of a table (cfs): Q0 = 1 when c <= 0, else 0, then Q' = (Q + c) * coef,
// the first step raised for several barrels, up to 5000 cfs; a_next receives the flow
// after the last. c in cfs.
std::vector<double> FirstTableFlows(double a_flowConstant, double a_flowCoefficient, int a_barrels,
                                    bool a_siUnits, double* a_next = nullptr);

// Fills the table of one crossing record with the link's settings; the record's
// discharges and tailwater are restored afterwards. Progress goes to standard output.
bool ComputeCrossingTables(ESharedMemoryLink& a_link, ECrossing& a_crossing, FlowTable& a_table);

// Why the table settings cannot give a finite table, or one within the limits above;
// empty when they can. The settings of both table modes are checked in either.
std::string CheckTableSettings(const ESharedMemoryLink& a_link);

// Why MAXITERATION or MAXRECURSION leave the analyses meaningless; empty when they do not.
std::string CheckSearchLimits();

// Why the table (or in grid mode the grid) of one crossing record would pass the limits
// above; empty when it fits. Computes the record's site geometry, nothing else.
std::string CheckTableSize(const ESharedMemoryLink& a_link, ECrossing& a_crossing);
