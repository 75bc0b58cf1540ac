#pragma once
// The culvert stations along the roadway ("Roadway Profile Culvert Stations", template 243): the
// station of each culvert of the current crossing and the barrel spacing of each culvert with
// several barrels (stored in ft, shown in the unit system in force), for the front view.

#include "engine/crossing/crossing.h"
#include "ui/dialog/dialog_base.h"

namespace InputDlgs {

class CDlgRoadCulvStation : public CDialogZOLT {
 public:
  static constexpr int kTemplateId = 243;
  static constexpr int kFirstStationId = 1000;
  static constexpr int kLengthId = 1042;
  static constexpr int kFrameId = 1118;
  static constexpr int kGridId = 1019;
  static constexpr int kWideColumn = 150;  // px: a narrower name column widens the grid's columns

  // A copy of the store's current crossing; a crossing without culverts when none is current.
  explicit CDlgRoadCulvStation(CDialogZOLT* parent = nullptr);

  bool OnInitDialog() override;
  void OnOK() override;
  int OnGridNotify(int id, int code, int row, int col) override;
  virtual void FillStationGrid();

  // The culvert of a grid row (-1 none) and the row's kind: 0 station, 1 barrel spacing, -1 none.
  int GetStationRowCulvert(int row) const;
  int GetStationRowKind(int row) const;
  const ECrossing& Crossing() const { return m_crossing; }
  double LargestStation() const { return m_largestStation; }

 private:
  ECrossing m_crossing;
  bool m_hasCrossing = false;
  double m_largestStation = 0.0;  // display units
};

// The largest station a culvert may have (ft): the roadway's last point, or its first station
// plus the crest length of a constant roadway.
double LargestCulvertStation(const RoadwayData& road);
// A culvert just added to a crossing whose stations are defined gets a station beside the
// others (one barrel span to the right of the rightmost, within the roadway) rather than 0.
void PlaceAddedCulvert(ECrossing& crossing, std::size_t added);
// A culvert just added starts from the first culvert's site data (its own barrel count kept),
// then is placed as PlaceAddedCulvert places it.
void StartAddedCulvert(ECrossing& crossing, std::size_t added);

}  // namespace InputDlgs

// OK writes the stations into the current crossing, marks them defined and shows the front view.
void ShowRoadCulvStationDialog();
