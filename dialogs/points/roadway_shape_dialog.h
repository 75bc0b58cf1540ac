#pragma once
// The irregular roadway crest editor ("Irregular Roadway Shape", template 184): 3 to 5000
// stations and elevations (ft), checked on OK and plotted; EditIrregularRoadwayShape writes the
// points, the crest elevation and the accepted-with-errors flag back on OK only.

#include <string>
#include <vector>

#include "engine/crossing/crossing.h"
#include "dialogs/points/point_list_dialog.h"

class CEditZOLTInt;

namespace InputDlgs {

class CDlgIrregularRoadwayShape : public CPointListDialog {
 public:
  static constexpr int kTemplateId = 184;
  static constexpr int kCountId = 1016;
  static constexpr int kGridId = 1014;
  static constexpr int kPlotId = 1015;

  // A roadway with fewer than 3 points opens with 3 (the extra ones 0).
  explicit CDlgIrregularRoadwayShape(const RoadwayData& roadway, CDialogZOLT* parent = nullptr);

  // The working roadway with the shown points only (SetNumPoints at the shown count).
  RoadwayData GetRoadwayData() const;
  int PointCount() const { return m_pointCount; }
  const std::vector<double>& Stations() const { return m_stations; }
  const std::vector<double>& Elevations() const { return m_elevations; }

  bool OnInitDialog() override;
  void OnOK() override;
  int OnGridNotify(int id, int code, int row, int col) override;
  // Leaving the count field refuses a count below 3: a beep, and the count in use again.
  int OnCommand(int id, int code) override;

  void BuildGrid();
  void OnChangePointCount() override;
  void OnPlot() override;
  // Empties both lists, then one category and message per problem; true when there was one.
  bool ValidateRoadwayPoints(std::vector<std::string>& categories,
                             std::vector<std::string>& messages) const;

 protected:
  bool FindPointProblems(std::vector<std::string>& categories,
                         std::vector<std::string>& messages) const override {
    return ValidateRoadwayPoints(categories, messages);
  }

 private:
  // True (after the beep and the count in use shown again) when the field holds fewer than 3.
  bool RefuseSmallCount();

  RoadwayData m_roadway;
  // Hidden points stay while the dialog is open (a count retyped digit by digit passes
  // through small counts); only the write-back cuts them.
  std::vector<double> m_stations;
  std::vector<double> m_elevations;
  int m_pointCount = 0;
  CEditZOLTInt* m_count = nullptr;
  bool m_countRefused = false;  // the field refused a count since it last had the focus
};

}  // namespace InputDlgs

// Runs the editor on a copy of the roadway's points; OK writes the points, the crest elevation
// (the first point's) and the accepted-with-errors flag. The validation window names crossing.
void EditIrregularRoadwayShape(RoadwayData& roadway, const ECrossing* crossing);
