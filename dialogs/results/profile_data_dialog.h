#pragma once
// The water-surface profile data dialog: point by point along one culvert's barrel at one
// discharge, distance from the inlet, depth, area, velocity, hydraulic radius, Manning's n,
// energy slope and the boundary and maximum shear stresses, read-only. It analyses the crossing
// and computes the profile; it writes nothing back but what the engine keeps in its results.

#include <string>
#include <vector>

#include "foundation/numbers/physical_constants.h"
#include "ui/dialog/dialog_base.h"

class ECrossing;

namespace profileData {

class CDlgQV7ProfileData : public CDialogZOLT {
 public:
  static constexpr int kTemplateId = 187;
  static constexpr int kGridId = 1014;
  static constexpr int kSizeGripId = 17300;
  static constexpr int kColumns = 9;

  CDlgQV7ProfileData();

  void DoDataExchange(DataExchange& dx) override;
  // False, leaving the grid empty, for a missing crossing, a culvert or flow index outside the
  // crossing, or a culvert without barrels.
  bool OnInitDialog() override;
  void ResizeControls(int dx, int dy) override;
  void FillProfileDataGrid();
  CSpreadSheetZOLT& Table() { return *m_grid; }

  ECrossing* m_crossing = nullptr;  // not owned
  int m_culvertIndex = 0;
  int m_flowIndex = 0;
  double m_flowPerBarrel = 0.0;  // cfs
  // One entry per profile point, U.S. customary (ft, ft^2, ft/s, ft/ft, psf). A point whose area
  // or hydraulic radius is not positive holds NaN for what depends on them (shown empty).
  std::vector<double> m_distances, m_elevations, m_depths, m_areas, m_velocities, m_hydraulicRadii,
      m_manningsN, m_energySlopes, m_boundaryShears, m_maxShears;

 private:
  void ClearLists();
  // Appends one point from its depth and section (area, radius, n, velocity, slope).
  void AppendPoint(double distance, double depth, double area, double velocity, double radius,
                   double n, double energySlope);
  CSpreadSheetZOLT* m_grid = nullptr;
};

// A flow-type code of a full barrel: it begins with "FF", in any letter case.
bool IsFullBarrelFlowType(const std::string& code);

}  // namespace profileData
