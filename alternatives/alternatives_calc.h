#pragma once
// The data the alternative-design steps hand to one another: the input (choice tree, design
// options and requirements), the result rows with their write into a crossing, and the
// calculation that owns the working crossing and tests each trial against the requirements.
// Lengths and elevations in ft, discharges in cfs, velocities in ft/s: never converted here.

#include <string>
#include <vector>

#include "alternatives/item_tree.h"
#include "engine/crossing/crossing.h"

namespace Alternatives {

// Design criteria (m_designCriterion).
constexpr int kBelowRoadwayFreeboard = 0;
constexpr int kBelowGivenHeadwater = 1;

class AlternativesInputCalc {
 public:
  // The defaults; the maximum headwater and the crest are the roadway's lowest crest, taken once.
  // The tree stays empty. The crossing is not owned and may be null (no crest: 0 ft).
  explicit AlternativesInputCalc(ECrossing* crossing = nullptr);
  virtual ~AlternativesInputCalc() = default;
  AlternativesInputCalc(const AlternativesInputCalc&) = default;
  AlternativesInputCalc& operator=(const AlternativesInputCalc&) = default;

  // Fills the tree from the loaded g_shapeDatabase when it is empty; a filled tree is kept as it
  // is. The crossing's first culvert is pre-checked; the fifth shape is disabled with its subtree.
  void BuildItemTree();

  std::vector<ShapeItem> m_shapes;
  double m_spanToRiseRatio = 2.0;
  double m_riseIncrement = 0.5;  // ft
  int m_maxNumBarrels = 1;
  double m_minCover = 2.0;       // ft
  int m_selectedFlowIndex = -1;  // -1: the last listed discharge
  int m_designCriterion = kBelowRoadwayFreeboard;
  double m_freeboard = 1.0;              // ft
  double m_maxHWElevation = 0.0;         // ft
  double m_roadwayCrestElevation = 0.0;  // ft
  bool m_useMinHWD = false;
  double m_minHWD = 0.0;
  bool m_useMaxHWD = true;
  double m_maxHWD = 3.0;
  bool m_outletNotSubmerged = false;
  ECrossing* m_crossing = nullptr;
};

class AlternativesResultsCalc {
 public:
  AlternativesResultsCalc() = default;
  virtual ~AlternativesResultsCalc() = default;
  AlternativesResultsCalc(const AlternativesResultsCalc&) = default;
  AlternativesResultsCalc& operator=(const AlternativesResultsCalc&) = default;

  // Writes the row into the crossing's first culvert: shape, material, inlet, barrels, rise and
  // span (with their full values), the three size indices, then the size's outline and
  // parameters. Answers ApplyShapeSize's parameter count; the computed flag is left alone.
  // A crossing without culverts is left unchanged (0).
  int ApplyToCrossing(ECrossing& crossing) const;

  int m_shape = 0;        // shape number, 1-based
  int m_material = 0;     // material number, 1-based
  int m_inletConfig = 0;  // 0-based, within the material's first entrance type
  int m_numBarrels = 0;
  int m_category = 0;  // size indices, 0-based
  int m_sizeTable = 0;
  int m_sizeIndex = 0;
  double m_rise = 0.0;                // ft
  double m_span = 0.0;                // ft
  double m_culvertFlow = 0.0;         // cfs
  double m_roadwayFlow = 0.0;         // cfs
  double m_hwElevation = 0.0;         // ft
  double m_inletControlDepth = 0.0;   // ft
  double m_outletControlDepth = 0.0;  // ft, may be negative
  std::string m_flowType;             // number, "-", name
  double m_outletDepth = 0.0;         // ft
  double m_outletVelocity = 0.0;      // ft/s
  double m_hwOverD = 0.0;
};

class AlternativesCalc {
 public:
  // From a crossing analysed just before: the input's defaults from it, and an owned copy of it
  // to try the alternatives on.
  explicit AlternativesCalc(ECrossing& crossing);
  virtual ~AlternativesCalc() = default;
  AlternativesCalc(const AlternativesCalc&) = default;
  AlternativesCalc& operator=(const AlternativesCalc&) = default;

  // Whether the working crossing's last analysis computed its discharge index f through the
  // first culvert: the crossing's and the culvert's headwater are numbers (not the undefined
  // mark) and the culvert carries part of a positive discharge.
  bool TrialComputed(int f) const;
  // On that analysis, at f: the crossing's headwater elevation (the one a result row shows) at
  // or below the limit (the given maximum, or the crest less the freeboard). False when f was
  // not computed (TrialComputed).
  bool MeetsHeadwaterCriterion(int f) const;
  // Headwater depth over the rise within the enabled limits; a value at a limit passes. False
  // when f was not computed.
  bool MeetsHWDLimits(int f) const;
  // HW/D of the first culvert at a headwater (ft), as the result tables show it.
  double TrialHeadwaterRatio(double headwater) const;

  AlternativesInputCalc m_input;
  std::vector<AlternativesResultsCalc> m_results;
  ECrossing m_trialCrossing;

 private:
  // The crossing's headwater elevation at f (ft); false when f was not computed.
  bool TrialHeadwater(int f, double& elevation) const;
};

}  // namespace Alternatives
