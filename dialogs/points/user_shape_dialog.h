#pragma once
// The user-defined barrel outline editor ("User Defined Culvert Shape", template 185): 2 to
// 19 points, each an X with a top and a bottom Y (ft), checked on OK and plotted.
// EditUserDefinedCulvertShape loads the culvert's points (its embedded outline, or one column
// of its shape tables), writes them back on OK and updates the span and rise.

#include <string>
#include <vector>

#include "engine/crossing/crossing.h"
#include "dialogs/points/point_list_dialog.h"

namespace InputDlgs {

class CDlgDefinedCulvertShape : public CPointListDialog {
 public:
  static constexpr int kTemplateId = 185;
  static constexpr int kCountId = 1017;
  static constexpr int kGridId = 1014;
  static constexpr int kPlotId = 1015;
  static constexpr int kMaxPoints = 19;

  // Takes the vectors over (ft); a count below 2 becomes 2.
  CDlgDefinedCulvertShape(int count, std::vector<double> x, std::vector<double> yBottom,
                          std::vector<double> yTop, CDialogZOLT* parent = nullptr);

  bool OnInitDialog() override;
  void OnOK() override;
  int OnGridNotify(int id, int code, int row, int col) override;

  void BuildGrid();
  void OnChangePointCount() override;
  void OnPlot() override;
  // The shown rows read back into the vectors; hidden points stay.
  void BringInLineWithGrid();

  int PointCount() const { return m_pointCount; }
  const std::vector<double>& X() const { return m_x; }
  const std::vector<double>& YTop() const { return m_yTop; }
  const std::vector<double>& YBottom() const { return m_yBottom; }
  bool HadErrors() const { return m_hadErrors; }

 protected:
  bool FindPointProblems(std::vector<std::string>& categories,
                         std::vector<std::string>& messages) const override;

 private:
  friend bool ValidateUserShapePoints(const CDlgDefinedCulvertShape&, std::vector<std::string>&,
                                      std::vector<std::string>&);
  void Grow(int count);

  int m_pointCount;
  std::vector<double> m_x;
  std::vector<double> m_yTop;
  std::vector<double> m_yBottom;
  bool m_hadErrors = false;
};

// Empties both lists, then one category and message per problem; true when there was one.
bool ValidateUserShapePoints(const CDlgDefinedCulvertShape& dialog,
                             std::vector<std::string>& categories,
                             std::vector<std::string>& messages);

}  // namespace InputDlgs

// column: the culvert's position in the crossing (its column of the shape tables).
void EditUserDefinedCulvertShape(ECrossing& crossing, EQV7CulvertCalcs& culvert, int column);
// Span and rise (ft) from the stored points: last X − first X, greatest top (from 0) − least
// bottom; nothing without points.
void UpdateUserShapeSpanAndRise(EQV7CulvertCalcs& culvert, int column);
