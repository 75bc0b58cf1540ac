#pragma once
// What the AOP wizard input pages share: the design-flow choice list and rows, the display
// conversions of their values, the cleaning of typed names, the culvert-bed Manning's n block
// with its edits, the grid frame of a rebuild, and the size bookkeeping of a page. The pages
// hold every value in U.S. customary units and convert only for display and typing.

#include <optional>
#include <string>
#include <vector>

#include "ui/grid/spreadsheet.h"

class ECrossing;
namespace AOP {
class AOPBaseData;
}

namespace AopPages {

constexpr double kCubicMetresPerCubicFoot = 0.028316846592;  // 0.3048^3
constexpr double kMetresPerFoot = 0.3048;
constexpr double kMillimetresPerInch = 25.4;
constexpr double kInchesPerFoot = 12.0;
constexpr double kLowestDesignFlow = 1.0;  // cfs

// The read-only results' grey and the column titles' ground inside a grid.
constexpr ColorRef kResultGrey = RgbColor(200, 200, 200);
constexpr ColorRef kRedNote = RgbColor(255, 5, 5);
constexpr ColorRef kColumnTitleGround = RgbColor(214, 220, 228);

inline constexpr char kLowFlowLabel[] = "Lowest Flow that still provides Aquatic Organism Passage";
inline constexpr char kHighFlowLabel[] =
    "Highest Flow that still provides Aquatic Organism Passage";
inline constexpr char kPeakFlowLabel[] = "Peak Flow (Hydraulic Design Flow)";
inline constexpr char kSpecifiedFlowLabel[] = "  Specified Flow";  // two leading blanks
inline constexpr char kSpecifyOption[] = "Specify";

// Display of a stored value: flows cfs -> cms, lengths ft -> m, grain sizes in -> mm, when SI.
double FlowShown(double cfs);
double LengthShown(double feet);
double GrainShown(double inches);
// Typed value back to the stored unit.
double FlowStored(double typed);
double LengthStored(double typed);
double GrainStored(double typed);  // to inches
const char* FlowUnit();
const char* LengthUnit();
const char* GrainUnit();

// "Specify", then per point of the crossing's active discharge list its name, ": " after a
// name, the discharge raised to 1 cfs and shown in the display unit, a blank and the unit.
std::vector<std::string> FlowChoiceList(const ECrossing* crossing);
// The position of the text in the list (the first match), -1 when absent.
int ChoicePosition(const std::vector<std::string>& options, const std::string& text);

// The three flow rows and their "  Specified Flow" rows; the low row's note goes on the peak
// row too unless peakNote is false.
void AddFlowRows(CSpreadSheetZOLT& grid, int& row, AOP::AOPBaseData& data, bool peakNote);
// The rows the flow block needs: 3 and one per flow entered by value.
int CountFlowRows(const AOP::AOPBaseData& data);
// The flow-row choice at the row: the index stored; false when the row is no flow row.
bool ApplyFlowChoice(CSpreadSheetZOLT& grid, int row, int col, AOP::AOPBaseData& data);
// A typed flow on a flow row; none when the row is no flow row. False: refused (no number).
std::optional<bool> ApplyFlowValue(CSpreadSheetZOLT& grid, int row, int col,
                                   AOP::AOPBaseData& data);

// The typed text of a name: without leading blanks and control characters, and with '"'
// written as "'" (names are written between double quotes in the project file).
std::string CleanTypedName(std::string text);
// The number a float or integer cell holds; none when it is empty or of another kind.
std::optional<double> CellNumber(const CSpreadSheetZOLT& grid, int row, int col);

// A number at the precision, optionally read-only on the results' grey.
void SetNumberCell(CSpreadSheetZOLT& grid, int row, int col, double value, int precision,
                   bool readOnly);
// A parameter row of a unitless number (label, value, empty units, note and filler cells).
void AddNumberRow(CSpreadSheetZOLT& grid, int& row, const std::string& label, double value,
                  int precision, bool readOnly);
// A read-only text on the results' grey.
void SetResultText(CSpreadSheetZOLT& grid, int row, int col, const std::string& text);

// The start of every fill: without a crossing the grid is emptied and nothing is built; with
// onlyIfComputed an uncomputed copy leaves the grid as it is; otherwise the copy is computed
// first (which does nothing while it is marked computed). True when the rows are to be built.
template <class Data>
bool ReadyToFill(CSpreadSheetZOLT& grid, Data& data, bool onlyIfComputed) {
  if (data.m_crossing == nullptr) {
    grid.DeleteAllItems();
    grid.Redraw();
    return false;
  }
  if (onlyIfComputed && !data.m_computed) return false;
  if (!onlyIfComputed) data.Compute();
  return true;
}

// The frame of every rebuild: scroll position kept, all cells deleted, Tab walk on, the row
// and column counts, the fixed rows, the process-wide sheet settings, the help-mark image list.
class GridRebuild {
 public:
  GridRebuild(CSpreadSheetZOLT& grid, int rows, int columns, int fixedRows, bool helpMarks);
  // The column widths set and the scroll position restored.
  void Finish(const std::vector<int>& widths);

 private:
  CSpreadSheetZOLT& m_grid;
  int m_scrollX;
  int m_scrollY;
};

// ---- the culvert-bed Manning's n block of the gradation pages ----
// Decimals of every Manning's n the pages show: two would show 0.035 as 0.03 and 0.004 as 0.00.
inline constexpr int kShownNDecimals = 4;
inline constexpr char kCulvertBedMethodLabel[] = "  Manning's n Method for Culvert Bed Gradation";
inline constexpr char kEnterGradationFirst[] =
    "  Enter a culvert gradation before selecting a Manning's n method";
// The rows after the block's help heading: 1 without a bed D50, else 4 and one per override.
int CountCulvertBedMethodRows(const AOP::AOPBaseData& data);
// `converged`: whether the bed n iteration settled at the low, high and peak flow; a computed n
// that did not is shown as kNotComputedText, not as a number.
void AddCulvertBedMethodRows(CSpreadSheetZOLT& grid, int& row, const AOP::AOPBaseData& data,
                             const bool (&converged)[3]);
// The "D50 = ..." text of a grain size in inches; empty when there is none.
std::string D50Note(double inches, bool shown);

// What an edit of the block did.
enum class BedEdit { kNotMine, kRefused, kStored, kStoredRecompute };
// An end of edit in the block: the method choice and the user's n values.
BedEdit ApplyCulvertBedEdit(CSpreadSheetZOLT& grid, int row, int col, AOP::AOPBaseData& data);
// A check box of the block: the flow's override inverted; false when the row is none of them.
bool ApplyCulvertBedToggle(CSpreadSheetZOLT& grid, int row, int col, AOP::AOPBaseData& data);

// The first size message of a page, which comes as it is made, only records its size (the
// dialog base keeps the size a later change is measured from).
class FirstSizeGate {
 public:
  // False the first time.
  bool Pass() {
    const bool pass = !m_first;
    m_first = false;
    return pass;
  }
  // The page is made and shown: a size message from now on is a change.
  void Opened() { m_first = false; }

 private:
  bool m_first = true;
};

}  // namespace AopPages
