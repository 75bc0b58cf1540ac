#pragma once
// The crossing's output and flow block: the discharge data, the user's tailwater
// rating curve, the shared AOP and low-flow records, and every per-flow and
// per-culvert result of the crossing computation. Tables are indexed [flow][column]
// with kCulvertColumns columns; column k (the number of culverts) is the roadway.

#include <memory>
#include <string>
#include <vector>

#include "aop_data/aop_data.h"
#include "aop_data/reach_data.h"
#include "engine/crossing_flow.h"
#include "engine/culvert_calcs.h"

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
    // Tailwater elevation (over the rows in use) and velocity (over the whole
    // columns) at a discharge; defined with the tailwater computation.
    double GetElevation(double discharge) const;
    double GetVelocity(double discharge) const;

    bool m_filled = false;
    int m_numRows = 0;
    double m_invertElevation = 0.0;
    std::vector<double> m_flows;
    std::vector<double> m_elevations;
    std::vector<double> m_velocities;
};

class EQV7Output {
public:
    using DoubleTable = std::vector<std::vector<double>>;
    using IntTable = std::vector<std::vector<int>>;
    using BoolTable = std::vector<std::vector<bool>>;
    using TextTable = std::vector<std::vector<std::string>>;

    EQV7Output();
    // Copies share the AOP and low-flow records; everything else is copied deep.
    EQV7Output(const EQV7Output&) = default;
    EQV7Output& operator=(const EQV7Output&) = default;
    ~EQV7Output() = default;

    // Sizes every table and per-flow vector to flowCount rows (m_columnFlows to one
    // more). Existing entries are kept; new ones are 0, false or empty, except
    // m_TWCRITELEV (undefined) and m_culvertBalanceConverged (true).
    void SizeForFlows(int flowCount);

    std::shared_ptr<AOP::ReachData> m_reachData;
    std::shared_ptr<AOP::LowFlowData> m_lowFlowData;
    TailwaterRatingCurve m_tailwaterRatingCurve;
    DoubleTable m_culvertHeadwaterElev;
    DoubleTable m_TICH;
    DoubleTable m_TOCH;
    DoubleTable m_headwaterRatioTable;
    DoubleTable m_TDNO;
    DoubleTable m_TDCO;
    DoubleTable m_TVEL;
    DoubleTable m_TDOUT;
    DoubleTable m_outletHydraulicDepthTable;
    DoubleTable m_crestControlElevTable;
    DoubleTable m_faceControlElevTable;
    DoubleTable m_throatControlElevTable;
    DoubleTable m_columnFlows;        // flow count + 1 rows
    DoubleTable m_ratingFlows;
    DoubleTable m_QP;
    DoubleTable m_ratingHeadwaters;
    DoubleTable m_outletReferenceElev;
    IntTable m_ratingControl;
    IntTable m_flowTypeCodeTable;
    TextTable m_flowTypeTextTable;
    double m_currentCriticalDepth = 0.0;
    BoolTable m_steepInletControlFlags;
    BoolTable m_mildInletControlFlags;
    bool m_currentSteepInletControlNote = false;
    bool m_currentMildInletControlNote = false;
    std::vector<bool> m_refinementFlags;
    BoolTable m_culvertBalanceConverged;   // [rating row][column]
    DoubleTable m_lengthFullTable;
    DoubleTable m_lengthFreeTable;
    DoubleTable m_lastStepTable;
    DoubleTable m_meanSlopeTable;
    DoubleTable m_firstDepthTable;
    DoubleTable m_lastDepthTable;
    std::vector<double> m_profilePlotDistances;
    std::vector<double> m_profilePlotElevations;
    double m_throatElev = 0.0;
    double m_crestElev = 0.0;
    double m_sideTaperLength = 0.0;
    double m_fallLength = 0.0;
    double m_throatLength = 0.0;
    double m_miterLength = 0.0;
    std::vector<double> m_inletInvertElev;    // per column
    std::vector<double> m_QOVERTOP;
    std::vector<double> m_outletInvertElev;
    std::vector<double> m_barrelLength;
    std::vector<double> m_barrelSlope;
    std::vector<double> m_barrelInletStation;
    std::vector<double> m_barrelOutletStation;
    std::vector<double> m_effectiveBarrelLength;   // empty until computed
    crossingFlow::ECrossingFlow m_crossingFlow;
    std::vector<double> m_TWELEV;       // per flow
    std::vector<double> m_TWCRITELEV;
    std::vector<double> m_TWDEPTH;
    std::vector<double> m_TWFROUDE;
    std::vector<double> m_TWSHEAR;
    std::vector<double> m_VEL;
    std::vector<double> m_culvertInletControlDepth;
    std::vector<double> m_culvertOutletControlDepth;
    std::vector<double> m_culvertHeadwaterElevation;
    std::vector<double> m_headwaterElev;
    double m_currentOutletControlDepth = 0.0;
    double m_currentFullFlowOutletControlDepth = 0.0;
    double m_currentInletControlDepth = 0.0;
    double m_currentTailwaterDepth = 0.0;
    std::vector<double> m_roadwayHeadwaters;
};
