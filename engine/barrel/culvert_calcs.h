#pragma once
// One culvert of a crossing, and at the same time the calculator of that culvert.
// Per-culvert column tables have kCulvertColumns columns; a culvert fills and reads
// only its own column (m_culvertIndex). A user-defined outline is kept in that column
// as well, because the project file writes and reads it from there.
// The barrel section's members are defined in engine/barrel/: culvert_calcs.cpp (the record
// and SiteData), barrel_geometry.cpp, culvert_tables.cpp, runout_mannings.cpp, full_flow.cpp,
// run_set_up.cpp, shape_db_apply.cpp, site_geometry.cpp and inlet_control.cpp; the culvert's
// run, on the floor above the profiles it runs, in engine/culvert_run/: culvert_run.cpp,
// outlet_control_profile.cpp and bed_mannings_iteration.cpp.

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "engine/records/broken_back_data.h"
#include "engine/records/culvert_columns.h"
#include "engine/records/dissipation_data.h"

struct ShapeDbSelection;
class TailwaterChannelData;
class EQV7Output;
namespace DirectStep {
class EDirectStep;
}
namespace AOP {
class AOPBaseData;
}
namespace brokenBack {
class BrokenBackCalc;
}

// Outline tables: rows 1 to 20 hold points, row 0 holds none.
constexpr int kOutlineRows = 21;
constexpr int kProfileRows = 572;
constexpr int kProfileColumns = 4;
constexpr int kInletControlTableSize = 11;
// The kind of one culvert run (m_runMode, RunCulvert).
enum CulvertRunMode : int {
  kRunPrepare = 1,        // the per-culvert tables
  kRunInletControl = 2,   // the inlet-control headwater only
  kRunOutletControl = 3,  // the outlet-control headwater only
  kRunFull = 4,           // the whole per-flow run
};

class SiteData {
 public:
  int m_siteDataOption = 2;  // 1 embankment toe data, 2 culvert invert data
  int m_numberOfBarrels = 1;
  double m_upstreamStation = 0.0;            // ft
  double m_upstreamElevation = 0.0;          // ft
  double m_upstreamEmbankmentSlope = 0.0;    // H:V
  double m_downstreamStation = 0.0;          // ft
  double m_downstreamElevation = 0.0;        // ft
  double m_downstreamEmbankmentSlope = 0.0;  // H:V
  double m_breakStation = 0.0;               // ft
  double m_breakElevation = 0.0;             // ft
  double m_upperBreakStation = 0.0;          // ft
  double m_upperBreakElevation = 0.0;        // ft
  double m_lowerBreakStation = 0.0;          // ft
  double m_lowerBreakElevation = 0.0;        // ft
  double m_inletStation = 0.0;               // ft
  double m_inletElevation = 0.0;             // ft
  double m_outletStation = 0.0;              // ft
  double m_outletElevation = 0.0;            // ft

  double GetCulvertSlope() const;
  double GetUpperBarrelSlope(bool doubleBrokenBack) const;
  double GetSteepBarrelSlope() const;
  double GetRunoutBarrelSlope(bool doubleBrokenBack) const;
  // Moves the break points of a broken-back barrel (type 1 single, 2 double) by dz.
  void ShiftBreakElevations(int brokenBackType, double dz);
  // The three break elevations, to put back exactly what a shift moved.
  struct BreakElevations {
    double single = 0.0, upper = 0.0, lower = 0.0;  // ft
  };
  BreakElevations GetBreakElevations() const {
    return {m_breakElevation, m_upperBreakElevation, m_lowerBreakElevation};
  }
  void SetBreakElevations(const BreakElevations& b) {
    m_breakElevation = b.single;
    m_upperBreakElevation = b.upper;
    m_lowerBreakElevation = b.lower;
  }
};

// One point of an embedded barrel's outline, in the order of its card.
struct EmbedCoordinate {
  double m_x = 0.0;  // ft
  double m_y = 0.0;  // ft
  double m_z = 0.0;  // ft
};

class EQV7CulvertCalcs {
 public:
  using Table = std::vector<std::vector<double>>;

  EQV7CulvertCalcs();
  EQV7CulvertCalcs(const EQV7CulvertCalcs&) = default;
  EQV7CulvertCalcs& operator=(const EQV7CulvertCalcs&) = default;
  EQV7CulvertCalcs(EQV7CulvertCalcs&&) noexcept = default;
  EQV7CulvertCalcs& operator=(EQV7CulvertCalcs&&) noexcept = default;
  ~EQV7CulvertCalcs() = default;

  bool IsEmbedded() const;
  // The rise open to the flow (ft): the rise less the embedment. While a run holds the
  // embedment aside the rise is already reduced, so the value is the same.
  double OpenRise() const;
  // HW/D as the result tables show it: headwater (ft) over the bed at the inlet (ft), divided
  // by the open rise; 0 when nothing is open.
  double HeadwaterToRise(double headwater, double bed) const;
  void SetMaterial(int number, const std::string& name);
  void SetInletType(int number, const std::string& name);
  void SetInletConfiguration(int number, const std::string& name);
  void AddEmbedCoordinate(double x, double y, double z);
  void ClearEmbedCoordinates();
  int GetNumEmbedCoordinates() const;
  double GetEmbedCoordinateX(int i) const;
  double GetEmbedCoordinateY(int i) const;
  double GetEmbedCoordinateZ(int i) const;
  void ClearSetUpDone();
  // The culvert's position in the shape database, as the lookups take it.
  ShapeDbSelection GetShapeDbSelection() const;

  // Sizes the rise-division tables (the depth tables and m_manningsNTable) to
  // rows entries; existing rows are kept, new ones are zero. A new record has none: the
  // set-up for all flows sizes them before a computation reads them.
  void SizeDepthTables(int rows);
  // Gives both profile tables their kProfileRows rows (new ones zero) when a computation
  // first needs them: a culvert never computed holds none (the two take some 90 KB).
  void EnsureProfileTables();
  // Frees the profile tables and the broken-back calculator, which the next run makes anew:
  // a batch run keeps a crossing's inputs once its results are written, not its 80 KB of
  // working tables per culvert.
  void ReleaseProfileTables();

  // ---- Barrel geometry, critical and normal depth, tailwater and table preparation ----
  // (declarations of those computations go here; definitions live in their own files)

  // Every evaluation leaves the section state (m_depth, m_area, m_hydraulicRadius,
  // m_topWidth, m_bottomShare, m_tableRowIndex) for the caller to read at once.
  void ComputeGeometryAtDepth(double depth);
  // The section whose surface has just reached the crown from below, its top not yet wetted:
  // the open channel's limit there (a flat top closes at the crown, and the sealed section's
  // perimeter is another section's). False, with nothing computed, where the section closes
  // smoothly at the crown.
  bool ComputeOpenGeometryAtCrown();
  // A circle, an ellipse and an arc section close at the crown without a jump of their
  // perimeter; a box and a point outline may have a flat top.
  bool ClosesSmoothlyAtCrown() const {
    return m_shapeCode == 1 || m_shapeCode == 3 || m_shapeCode == 4;
  }
  void ComputeTableGeometry();
  void ComputeGeometryAtNormalDepth();
  double GetFullArea();
  double ComputeCriticalDepth(double discharge);
  double ComputeNormalDepth();
  // The first row of the culvert's column of the normal-flow table, among its first rows,
  // whose discharge reaches q; rows when none does.
  std::size_t FirstNormalFlowRowReaching(double q, std::size_t rows);
  // Normal depth (ft) of q (cfs) below the first row (depth, discharge) of the normal-flow table.
  double ShallowNormalDepth(double q, double firstDepth, double firstFlow);
  // Normal depth (ft) of q (cfs) at or above the normal-flow table's last row, given the first
  // row that reaches q: the lower free-surface depth that carries q, or the rise where none does.
  double CrownNormalDepth(double q, std::size_t rows, std::size_t reaching);
  double GetCompositeManningsN() const;
  // The bottom n the barrel is computed with: a bottom n of 0 means none was given.
  double GetBedManningsN() const;
  bool FillLowerCulvertManning();
  bool FillLowerCulvertManningBottom();

  // Steps of the three outline families.
  void ComputeCircularGeometry();
  void ComputeArcSectionGeometry();
  void SelectArcZone();
  void ComputeEndArcZone();
  void ComputeCornerArcZone();
  void FinishArcGeometry();
  void ComputePointGeometry();
  double GetLowestPointInvert();

  // Depth, normal-flow and tailwater tables of the culvert (embedment in ft).
  void PrepareTables(EQV7Output& output, double embedment);
  // Keeps the channel and the culvert index and sizes the per-flow storage and
  // the rise-division tables; returns the outlet crown height above the channel invert.
  double SetUpForAllFlows(EQV7Output& output, TailwaterChannelData& channel, int culvertIndex);
  void RestoreRunValues();

  // The full barrel (full_flow.cpp), which the profiles ask for.
  void ComputeFullFlow(EQV7Output& output);
  // Tailwater head above the outlet bed: channel invert + TW - outlet invert - e/12.
  double GetOutletTailwaterHead(const EQV7Output& output) const;
  // Under the USU exit-loss method with a tailwater channel, the channel velocity at the flow
  // the tailwater depth belongs to; else 0 (a still or rated tailwater carries none).
  double GetExitLossTailwaterVelocity(EQV7Output& output) const;
  // Flow area of the full barrel (pi = 3.14159).
  double GetFullBarrelArea();

  // ---- end of barrel geometry section ----

  // ---- Outlet-control profiles, profile classification and the per-flow run (culvert_run/) ----
  // Runs one CulvertRunMode.
  // The dispatcher sets the culvert up, runs the mode and restores the saved values,
  // also when the run throws.
  void RunForMode(EQV7Output& output, TailwaterChannelData& channel, CulvertRunMode mode,
                  int culvertIndex, bool profile);
  void RunInletControl(EQV7Output& output);
  void RunOutletControl(EQV7Output& output, double embedment);
  void RunAllFlows(EQV7Output& output, double embedment, bool profile);
  void ReleaseBrokenBackCalc();

  // Sloped barrels: the profile classification and one operation per profile type; each
  // works with the run the classification constructed.
  void ComputeOutletControlProfile(EQV7Output& output);
  void ProfileM1f(EQV7Output& output, DirectStep::EDirectStep& run);
  void ProfileM1t(EQV7Output& output, double g, DirectStep::EDirectStep& run);
  void ProfileM2c(EQV7Output& output, DirectStep::EDirectStep& run);
  void ProfileM2t(EQV7Output& output, double g, DirectStep::EDirectStep& run);
  void ProfileS1t(EQV7Output& output, double g, DirectStep::EDirectStep& run);
  // Friction slope of the full barrel at the flow per barrel (ft/ft), and whether a free
  // surface can stand in a steep barrel behind a drowned outlet after its profile run.
  double FullBarrelFrictionSlope();
  bool FreeSurfaceStandsBehindDrownedOutlet(EQV7Output& output, const DirectStep::EDirectStep& run);
  void ProfileS1f(EQV7Output& output, double g, DirectStep::EDirectStep& run);
  void ProfileS2n(EQV7Output& output, DirectStep::EDirectStep& run);
  void RunBackwaterFromOutlet(EQV7Output& output, double x, DirectStep::EDirectStep& run);
  void RunDrawdownFromOutlet(EQV7Output& output, double x, DirectStep::EDirectStep& run);
  void RunSteepFromOutlet(EQV7Output& output, DirectStep::EDirectStep& run);
  // Two-point section lists (inlet, outlet) of a full barrel; the top widths stay empty.
  void BuildProfilePlotData(EQV7Output& output, std::vector<double>& stations,
                            std::vector<double>& depths, std::vector<double>& elevations,
                            std::vector<double>& areas, std::vector<double>& hydraulicRadii,
                            std::vector<double>& manningsN, std::vector<double>& frictionSlopes,
                            std::vector<double>& boundaryShear, std::vector<double>& depthShear,
                            std::vector<double>& velocities, std::vector<double>& topWidths,
                            double unitWeight);
  // Level pool at the tailwater elevation into the output block's profile plot vectors.
  void BuildNoFlowProfile(EQV7Output& output);

  // Bed Manning's n iteration of the AOP records.
  void IterateBedManningsN(EQV7Output& output, DirectStep::EDirectStep& run);
  void IterateBedManningsNFor(EQV7Output& output, DirectStep::EDirectStep& run,
                              AOP::AOPBaseData& record);
  void RerunWithBedManningsN(EQV7Output& output, DirectStep::EDirectStep& run, int entry);
  // ---- end of outlet-control and per-flow run section ----

  // ---- Shape-database coefficients, site geometry and inlet control ----
  // Inlet-control coefficients from a polynomial list P and an interpolation list I
  // (P wins for Ke and Ks); false when both are empty.
  bool ApplyInletCoefficients(const std::vector<double>& polynomial,
                              const std::vector<double>& interpolation);
  // Coefficients of the entered shape's "Embedment Depth" dimension at e / (e + rise).
  void ApplyEmbedmentInletCoefficients();

  // Slope, length, inverts, stations and improved-inlet geometry into column c.
  void ComputeSiteGeometry(EQV7Output& output, int culvertIndex, bool applyDepression);
  void ComputeBarrelLine(EQV7Output& output, int culvertIndex, double& slopeFactor, double rise);
  void ApplyInletDepression(double rise, double slopeFactor, EQV7Output& output,
                            bool applyDepression);
  void ApplySideTaperedInlet(double span, double rise, double slopeFactor, EQV7Output& output,
                             bool applyDepression);
  void ApplySlopeTaperedInlet(double span, double rise, EQV7Output& output);

  // Inlet-control headwater depth of one barrel at m_barrelFlow, into the output
  // block's m_currentInletControlDepth.
  void ComputeInletControlHeadwater(EQV7Output& output);
  void ComputeInletControlByShape(EQV7Output& output);
  void ComputeConventionalInletControl(EQV7Output& output);
  bool UsesInletPolynomial() const;
  void ComputeBoxThroatControl();
  // slope: the barrel's (ft/ft), whose half the submerged face form subtracts.
  void ComputeSideTaperedFaceControl(double slope);
  void ComputeSlopeTaperedFaceControl(double slope);
  void ComputeCrestControl();
  void CombineImprovedInletControl(EQV7Output& output);
  // Qlow, Qhigh, Kl and C, once per computation (embedment in ft).
  void ComputeInletControlLimits(EQV7Output& output, double embedment);
  // Working limits back from the lists at the culvert's column.
  void LoadInletControlLimits();
  // The limit search on ComputeInletControlByShape, kept in the secant members.
  void StartLimitSearch(EQV7Output& output, double targetElevation, double embedment);
  void LimitSearchStep(EQV7Output& output);
  void ContinueLimitSearch(EQV7Output& output);
  // ---- end of shape-database, site geometry and inlet control section ----

  // Data members, in the record's declared order.
  int m_shapeCode = 1;
  int m_originalShapeCode = 1;
  double m_originalEmbedmentDepth = 0.0;  // in
  double m_span = 0.0;                    // ft
  double m_originalSpan = 0.0;            // ft
  double m_rise = 0.0;                    // ft
  double m_originalRise = 0.0;            // ft
  double m_embedmentDepth = 0.0;          // in
  int m_taperedInletEdge = 1;
  bool m_inletDepression = false;
  double m_depression = 0.0;           // ft
  double m_depressionSlope = 0.0;      // ft/ft
  double m_crestWidth = 0.0;           // ft
  double m_sideTaper = 0.0;            // horizontal per unit vertical
  double m_faceDepressionSlope = 0.0;  // horizontal per unit vertical
  bool m_miteredFace = false;
  bool m_manningsNSet = false;
  double m_manningsN = 0.012;      // dimensionless; kManningK carries the units
  double m_bottomManningsN = 0.0;  // dimensionless; 0 when not given
  // Set while an AOP run iterates the bed n: it starts from the bottom n as given, 0 too.
  bool m_keepGivenBedN = false;
  double m_faceWidth = 0.0;           // ft
  double m_faceHeight = 0.0;          // ft
  double m_miteredCrestLength = 0.0;  // ft
  int m_sizeCategory = 0;
  int m_sizeTable = 0;
  int m_sizeIndex = 0;
  std::string m_materialName;
  std::string m_inletTypeName;
  std::string m_inletConfigurationName;
  int m_material = 1;
  int m_inletType = 1;
  int m_inletConfiguration = 0;
  SiteData m_siteData;
  qv7Energy::EnergyDissipationData m_energyDissipation;
  double m_roadwayStation = 0.0;  // ft
  double m_barrelSpacing = 0.0;   // ft
  brokenBack::BrokenBackData m_brokenBackData;
  int m_numShapeCoords = 2;
  int m_workingPointCount = 2;
  int m_plotPointCount = 2;
  Table m_shapeStations;              // ft, [point row][column]
  Table m_shapeCrowns;                // ft
  Table m_shapeInverts;               // ft
  Table m_hydraulicRadiusTable;       // ft, [depth row][column]
  double m_bottomRadius = 0.0;        // ft
  double m_topRadius = 0.0;           // ft
  double m_cornerRadius = 0.0;        // ft
  double m_cornerCentreHeight = 0.0;  // ft
  double m_area = 0.0;                // ft^2
  // ft^2: the "Area" of the chosen size as the database and the project file give it; m_area
  // takes it too, but every section evaluated overwrites that one.
  double m_sizeArea = 0.0;
  int m_setUpShapeCode = 5;
  double m_setUpRise = 0.0;             // ft
  double m_setUpInletElevation = 0.0;   // ft
  double m_setUpOutletElevation = 0.0;  // ft
  double m_setUpEmbedmentDepth = 0.0;   // in
  bool m_setUpBreaksRaised = false;
  SiteData::BreakElevations m_setUpBreakElevations;
  std::shared_ptr<brokenBack::BrokenBackCalc> m_brokenBackCalc;  // shared by copies
  bool m_setUpDone = false;
  bool m_siteGeometryDone = false;
  std::string m_notes;
  double m_culvertFlow = 0.0;                // cfs
  double m_flowOverride = 0.0;               // cfs
  std::vector<double> m_lowFlowLimits;       // cfs, per column
  double m_lowFlowLimit = 0.0;               // cfs
  std::vector<double> m_orificeFlowLimits;   // cfs, per column
  double m_orificeFlowLimit = 0.0;           // cfs
  std::vector<double> m_orificeFactors;      // cfs/ft^0.5, per column
  double m_orificeFactor = 0.0;              // cfs/ft^0.5
  std::vector<double> m_lowFlowLossFactors;  // dimensionless, per column
  double m_lowFlowLossFactor = 0.0;          // dimensionless
  double m_faceControlElevation = 0.0;       // ft
  double m_crestControlElevation = 0.0;      // ft
  double m_throatControlElevation = 0.0;     // ft
  double m_faceControlDepth = 0.0;           // ft
  double m_throatControlDepth = 0.0;         // ft
  double m_crestControlDepth = 0.0;          // ft
  double m_profileStartDepth = 0.0;          // ft
  double m_fullFlowLoss = 0.0;               // ft
  int m_profilePointCount = 0;
  int m_tableRowIndex = 0;
  int m_arcZone = 0;
  std::vector<EmbedCoordinate> m_embedCoordinates;
  // Empty until EnsureProfileTables; then kProfileRows rows x kProfileColumns, column 0 used.
  Table m_profileWaterSurface;  // ft, [point][0..3]
  Table m_profileStations;      // ft
  // Rows from which on column 0 of both profile tables is 0: every writer of the tables
  // leaves it at the rows it wrote, so the next store clears only those.
  int m_profileRowsInUse = kProfileRows;
  std::vector<double> m_jumpPlotStations;           // ft
  std::vector<double> m_jumpPlotElevations;         // ft
  std::vector<double> m_contractionPlotStations;    // ft
  std::vector<double> m_contractionPlotElevations;  // ft
  double m_arcFullPerimeter = 0.0;                  // ft
  double m_arcTopCentreHeight = 0.0;                // ft
  double m_sectionWidth = 0.0;                      // ft
  double m_wedgeDepth = 0.0;                        // ft
  double m_arcPerimeter = 0.0;                      // ft
  double m_waterSurfaceElevation = 0.0;             // ft
  double m_wettedPerimeter = 0.0;                   // ft
  double m_accumulatedTopWidth = 0.0;               // ft
  double m_stripInvertPerimeter = 0.0;              // ft
  double m_stripSurfaceWidth = 0.0;                 // ft
  double m_stripCrownDrop = 0.0;                    // ft
  double m_stripInvertDrop = 0.0;                   // ft
  double m_stripPerimeter = 0.0;                    // ft
  double m_accumulatedInvertPerimeter = 0.0;        // ft
  double m_crownCutHeight = 0.0;                    // ft
  double m_crownCutArea = 0.0;                      // ft^2
  double m_crestWeirLength = 0.0;                   // ft
  bool m_runAllFlows = true;
  double m_normalDepth = 0.0;           // ft
  double m_outletVelocity = 0.0;        // ft/s
  double m_outletDepth = 0.0;           // ft
  double m_outletHydraulicDepth = 0.0;  // ft
  double m_barrelFlow = 0.0;            // cfs
  int m_flowTypeCode = 0;
  std::string m_flowTypeText;
  double m_lengthFull = 0.0;       // ft
  double m_lengthFree = 0.0;       // ft
  double m_lastStep = 0.0;         // ft
  double m_meanSlope = 0.0;        // ft/ft
  double m_depth = 0.0;            // ft
  double m_stripArea = 0.0;        // ft^2
  double m_datumElevation = 0.0;   // ft
  double m_hydraulicRadius = 0.0;  // ft
  double m_topWidth = 0.0;         // ft
  double m_firstDepth = 0.0;       // ft
  double m_lastDepth = 0.0;        // ft
  int m_stripIndex = 0;
  Table m_normalFlowTable;  // cfs
  // The normal-flow table's running maxima down one column, which the normal depth searches
  // for the first row that carries its flow: the table is as long as the flow list, and a
  // walk down it at every lookup made a long list cost its square. Built at the first lookup
  // after PrepareTables or SizeDepthTables; whoever else writes the table clears it.
  std::vector<double> m_normalFlowMaxima;  // cfs
  std::size_t m_normalFlowMaximaColumn = 0;
  Table m_depthTable;          // ft
  Table m_areaTable;           // ft^2
  Table m_topWidthTable;       // ft
  Table m_bottomShareTable;    // fraction of the wetted perimeter
  double m_bottomShare = 0.0;  // fraction of the wetted perimeter
  // The composite n as last computed, with the values it was computed from: it is asked
  // for at every section while the two roughness values rarely change (the bottom share
  // does with the depth of an outline shape).
  struct CompositeRoughness {
    bool valid = false;
    double bottomN = 0.0, barrelN = 0.0, bottomPower = 0.0,
           barrelPower = 0.0;     // n, n, n^1.5, n^1.5
    double share = 0.0, n = 0.0;  // fraction of the wetted perimeter; Manning's n
  };
  mutable CompositeRoughness m_compositeRoughness;
  // The point outline the section memo last matched, copied: the outline tables are written in
  // many places, so a kept section is trusted only while they still hold these very bits.
  struct PointOutlineStamp {
    std::vector<double> points;  // station, crown, invert of each row in use
    int count = -1;              // rows in use
    std::size_t column = 0;
    double id = 0.0;  // equal outlines share one; never reused for another within a thread
    // What the strips take from the outline alone: per strip, from row 2, its width, crown and
    // invert drops and chords and full area; the row where the points start to repeat (past
    // the count where they do not); the lowest invert.
    std::vector<double> strips;
    int endsAt = 0;
    double lowest = 0.0;
  };
  PointOutlineStamp m_pointOutlineStamp;
  // Held while a run that leaves the outline as it is goes on (a profile, the tables' set-up):
  // the stamp is then checked against the tables at the run's first section only. A copy or an
  // assignment is not trusted in its new culvert.
  struct OutlineHold {
    int depth = 0;
    bool trusted = false;
    OutlineHold() = default;
    OutlineHold(const OutlineHold&) {}
    OutlineHold& operator=(const OutlineHold&) {
      trusted = false;
      return *this;
    }
  };
  OutlineHold m_outlineHold;
  double m_inletCoefA = 0.0;                 // HW/D, dimensionless
  std::vector<double> m_inletControlTable;   // HW/D, dimensionless
  double m_arcArea = 0.0;                    // ft^2
  double m_inletCoefB = 0.0;                 // of X = Q/(A D^0.5), ft^0.5/s
  double m_inletCoefC = 0.0;                 // of X^2, X in ft^0.5/s
  double m_inletCoefD = 0.0;                 // of X^3, X in ft^0.5/s
  double m_inletCoefE = 0.0;                 // of X^4, X in ft^0.5/s
  double m_inletCoefF = 0.0;                 // of X^5, X in ft^0.5/s
  std::vector<double> m_arcRadii;            // ft
  double m_slopeCorrection = 0.0;            // dimensionless, times the slope
  double m_entranceLossCoefficient = 0.0;    // Ke, dimensionless
  std::vector<double> m_arcJunctionHeights;  // ft
  std::vector<double> m_arcRadiusSquares;    // ft^2
  std::vector<double> m_arcHalfAngles;       // rad
  std::vector<double> m_arcCornerAngles;     // rad
  std::vector<double> m_manningsNTable;      // dimensionless, one per depth row
  double m_secantFlowA = 0.0;                // cfs
  double m_secantFlowB = 0.0;                // cfs
  double m_secantHeadwaterA = 0.0;           // ft
  double m_secantHeadwaterB = 0.0;           // ft
  double m_secantTargetElevation = 0.0;      // ft
  double m_secantTargetDepth = 0.0;          // ft
  double m_secantPreviousFlow = 0.0;         // cfs
  double m_secantPreviousResidual = 0.0;     // ft
  double m_secantFlow = 0.0;                 // cfs
  double m_secantResidual = 0.0;             // ft
  int m_secantIterations = 0;
  double m_secantError = 0.0;    // ft
  double m_lastDepthStep = 0.0;  // ft
  double m_arcFullArea = 0.0;    // ft^2
  int m_flowIndex = 0;
  int m_culvertIndex = 0;
  TailwaterChannelData* m_channel = nullptr;  // the crossing's channel; not owned
  double m_outletCrownDepth = 0.0;            // ft
  std::string m_name;
};

// Marks the culvert's outline as unchanged while it lives (see m_outlineHold).
class HeldOutline {
 public:
  explicit HeldOutline(EQV7CulvertCalcs* c) : m_culvert(c) {
    if (m_culvert && m_culvert->m_outlineHold.depth++ == 0)
      m_culvert->m_outlineHold.trusted = false;
  }
  ~HeldOutline() {
    if (m_culvert && --m_culvert->m_outlineHold.depth == 0)
      m_culvert->m_outlineHold.trusted = false;
  }
  HeldOutline(const HeldOutline&) = delete;
  HeldOutline& operator=(const HeldOutline&) = delete;

 private:
  EQV7CulvertCalcs* m_culvert;
};
