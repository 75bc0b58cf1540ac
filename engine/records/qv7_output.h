#pragma once
// The crossing's output and flow block: the discharge data, the user's tailwater
// rating curve, the shared AOP and low-flow records, and every per-flow and
// per-culvert result of the crossing computation. Tables are indexed [flow][column]
// with kCulvertColumns columns; column k (the number of culverts) is the roadway.
// The classes are defined in engine/records/qv7_output.cpp.

#include <memory>
#include <string>
#include <vector>

#include "aop_data/aop_data.h"
#include "aop_data/reach_data.h"
#include "engine/records/crossing_flow.h"
#include "engine/records/culvert_columns.h"

class EQV7Output;

// Flow rows of a new block: eleven flows of the default discharge list and the overtopping row.
constexpr int kDefaultFlowRows = 12;

class TailwaterRatingCurve {
 public:
  TailwaterRatingCurve();

  // Grows the columns when n exceeds their length (never shrinks them).
  void SetNumRows(const int& n);
  // Raises every elevation of the rows in use that lies below the invert to it.
  void SetInvertElevation(const double& elevation);
  // Builds a curve from the crossing's flows once; a filled curve is left alone.
  void InitFromFlows(EQV7Output& output);
  // Tailwater elevation and velocity at a discharge, interpolated over the rows in use.
  double GetElevation(double discharge) const;
  double GetVelocity(double discharge) const;

  bool m_filled = false;
  int m_numRows = 0;
  double m_invertElevation = 0.0;    // ft
  std::vector<double> m_flows;       // cfs
  std::vector<double> m_elevations;  // ft
  std::vector<double> m_velocities;  // ft/s
};

class EQV7Output {
 public:
  using DoubleTable = std::vector<std::vector<double>>;
  using IntTable = std::vector<std::vector<int>>;
  using BoolTable = std::vector<std::vector<bool>>;
  using TextTable = std::vector<std::vector<std::string>>;

  EQV7Output();
  // Copies share the AOP and low-flow records (an AOP run computes on a copy and its answers
  // land in the project's records); everything else is copied deep. A scratch copy that must
  // leave them alone detaches first (DetachAopRecords).
  EQV7Output(const EQV7Output&) = default;
  EQV7Output& operator=(const EQV7Output&) = default;
  EQV7Output(EQV7Output&&) noexcept = default;
  EQV7Output& operator=(EQV7Output&&) noexcept = default;
  ~EQV7Output() = default;

  // Sizes every table and per-flow vector to flowCount rows (m_columnFlows to one
  // more). Existing entries are kept; new ones are 0, false or empty, except
  // m_TWCRITELEV (undefined) and m_culvertBalanceConverged (true). A new block has the
  // per-flow vectors of its default flows and no table rows: the tables take their rows
  // here, when a computation needs them.
  void SizeForFlows(int flowCount);
  // Whether the block holds the rows of flowCount flows, as SizeForFlows leaves it (the
  // tailwater rows alone can have them after a read: they are the cards').
  bool SizedForFlows(int flowCount) const;
  // Stops sharing the AOP and low-flow records: the block then holds none, and a run on it
  // neither reads nor changes the ones its source and the other copies still share.
  void DetachAopRecords();

  std::shared_ptr<AOP::ReachData> m_reachData;
  std::shared_ptr<AOP::LowFlowData> m_lowFlowData;
  TailwaterRatingCurve m_tailwaterRatingCurve;
  DoubleTable m_culvertHeadwaterElev;       // ft
  DoubleTable m_TICH;                       // ft
  DoubleTable m_TOCH;                       // ft
  DoubleTable m_headwaterRatioTable;        // HW/D, dimensionless
  DoubleTable m_TDNO;                       // ft
  DoubleTable m_TDCO;                       // ft
  DoubleTable m_TVEL;                       // ft/s
  DoubleTable m_TDOUT;                      // ft
  DoubleTable m_outletHydraulicDepthTable;  // ft
  DoubleTable m_crestControlElevTable;      // ft
  DoubleTable m_faceControlElevTable;       // ft
  DoubleTable m_throatControlElevTable;     // ft
  DoubleTable m_columnFlows;                // cfs, flow count + 1 rows
  DoubleTable m_ratingFlows;                // cfs
  DoubleTable m_QP;                         // cfs
  DoubleTable m_ratingHeadwaters;           // ft
  DoubleTable m_outletReferenceElev;        // ft
  IntTable m_ratingControl;
  IntTable m_flowTypeCodeTable;
  TextTable m_flowTypeTextTable;
  double m_currentCriticalDepth = 0.0;  // ft
  BoolTable m_steepInletControlFlags;
  BoolTable m_mildInletControlFlags;
  bool m_currentSteepInletControlNote = false;
  bool m_currentMildInletControlNote = false;
  std::vector<bool> m_refinementFlags;
  BoolTable m_culvertBalanceConverged;          // [rating row][column]
  DoubleTable m_lengthFullTable;                // ft
  DoubleTable m_lengthFreeTable;                // ft
  DoubleTable m_lastStepTable;                  // ft
  DoubleTable m_meanSlopeTable;                 // ft/ft
  DoubleTable m_firstDepthTable;                // ft
  DoubleTable m_lastDepthTable;                 // ft
  std::vector<double> m_profilePlotDistances;   // ft
  std::vector<double> m_profilePlotElevations;  // ft
  double m_throatElev = 0.0;                    // ft
  double m_crestElev = 0.0;                     // ft
  double m_sideTaperLength = 0.0;               // ft
  double m_fallLength = 0.0;                    // ft
  double m_throatLength = 0.0;                  // ft
  double m_miterLength = 0.0;                   // ft
  // The culvert column whose site geometry (with its inlet depression) the six values
  // above and the effective barrel lengths hold; -1 before any.
  int m_siteGeometryCulvert = -1;
  // Whether the inlet's geometry placed a throat or a crest: an elevation of 0 (a local datum)
  // or below is as real as any other. The file keeps writing 0 for one not placed.
  bool m_throatElevSet = false;
  bool m_crestElevSet = false;
  std::vector<double> m_inletInvertElev;        // ft, per column
  std::vector<double> m_QOVERTOP;               // cfs
  std::vector<double> m_outletInvertElev;       // ft
  std::vector<double> m_barrelLength;           // ft
  std::vector<double> m_barrelSlope;            // ft/ft
  std::vector<double> m_barrelInletStation;     // ft
  std::vector<double> m_barrelOutletStation;    // ft
  std::vector<double> m_effectiveBarrelLength;  // ft, empty until computed
  crossingFlow::ECrossingFlow m_crossingFlow;
  std::vector<double> m_TWELEV;                      // ft, per flow
  std::vector<double> m_TWCRITELEV;                  // ft
  std::vector<double> m_TWDEPTH;                     // ft
  std::vector<double> m_TWFROUDE;                    // dimensionless
  std::vector<double> m_TWSHEAR;                     // lb/ft^2
  std::vector<double> m_VEL;                         // ft/s
  std::vector<double> m_culvertInletControlDepth;    // ft
  std::vector<double> m_culvertOutletControlDepth;   // ft
  std::vector<double> m_culvertHeadwaterElevation;   // ft
  std::vector<double> m_headwaterElev;               // ft
  double m_currentOutletControlDepth = 0.0;          // ft
  double m_currentFullFlowOutletControlDepth = 0.0;  // ft
  double m_currentInletControlDepth = 0.0;           // ft
  double m_currentTailwaterDepth = 0.0;              // ft
  // The channel's velocity at the flow m_currentTailwaterDepth belongs to: a run's exit loss
  // takes the velocity of its own tailwater, whichever flow row it runs under.
  double m_currentTailwaterVelocity = 0.0;  // ft/s
  std::vector<double> m_roadwayHeadwaters;  // ft

 private:
  void SizeFlowVectors(int flowCount);
};

// One flow row of an output block saved with everything in the block that is not indexed by
// flow; the discharge data and the tailwater rating curve are not saved. A rerun of one flow
// that is to leave the block as it was costs the block's width this way, not its length.
class OutputRowSnapshot {
 public:
  OutputRowSnapshot(EQV7Output& output, int row);
  // The block as it was saved: its row and every part not indexed by flow (a table's rows
  // beyond its saved length are dropped).
  void Restore(EQV7Output& output) const;

 private:
  template <class Row>
  struct SavedRows {
    std::vector<Row> rows;
    std::vector<std::size_t> sizes;
  };
  std::size_t m_row;
  std::unique_ptr<EQV7Output> m_rest;
  SavedRows<std::vector<double>> m_doubleRows;
  SavedRows<std::vector<int>> m_intRows;
  SavedRows<std::vector<bool>> m_boolRows;
  SavedRows<std::vector<std::string>> m_textRows;
  SavedRows<double> m_flowValues;
  SavedRows<bool> m_refinement;
};
