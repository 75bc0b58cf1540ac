#pragma once
// Builders of the crossing plots: the water-surface profile of one culvert, the
// rating and performance curves, the front view and the low-flow plot. They fill an
// EPlotData and an EPlot; the plot model keeps the properties by id.

#include <memory>
#include <string>
#include <vector>

#include "aop_data/aop_data.h"
#include "project/validation.h"

namespace crossingFlow {
class ECrossingFlow;
}
class ECrossing;
class EQV7CulvertCalcs;
class EQV7Output;
class EPlot;
class EPlotData;

// What the profiles of one crossing's flows share, found by the first of them: a writer of
// every flow's profile keeps it across the plots, so that a long flow list is not checked and
// searched again for each of its flows.
struct CrossingProfileShare {
  bool found = false;
  bool inputValid = false;
  int designFlowIndex = -1;
};

class ECrossingPlots {
 public:
  ECrossingPlots(ECrossing* crossing, int culvertIndex, EPlotData* plotData, EPlot* plot);
  ECrossingPlots(ECrossing* crossing, EPlotData* plotData, EPlot* plot);
  ECrossingPlots(EPlotData* plotData, EPlot* plot);
  ~ECrossingPlots();
  ECrossingPlots(const ECrossingPlots&) = delete;
  ECrossingPlots& operator=(const ECrossingPlots&) = delete;

  // Series names, x lists and y lists are appended in display units, kept parallel.
  void BuildProfilePlot(std::vector<std::string>& names, std::vector<std::vector<double>>& xs,
                        std::vector<std::vector<double>>& ys);
  void PlotProfile();
  void ApplyPlotStyle();

  void PlotTailwaterRatingCurve();
  void PlotTailwaterRatingCurveVelocity();
  void PlotTotalRatingCurve();
  void PlotPerformanceCurve();
  void PlotCurveSet(int count, std::vector<int> colors, std::vector<std::string> texts,
                    std::vector<std::vector<double>> xs, std::vector<std::vector<double>> ys,
                    std::vector<int> codes);

  ECrossing* m_crossing = nullptr;
  int m_culvertIndex = 0;
  int m_flowIndex = 0;
  EPlotData* m_plotData = nullptr;
  EPlot* m_plot = nullptr;
  EQV7Output* m_outputOverride = nullptr;
  bool m_createdPlot = false;
  bool m_useFlowIndex = false;
  // The crossing's share of a writer of all its profiles; none: found for this plot alone.
  CrossingProfileShare* m_share = nullptr;
  // The input rules the command line leaves out (without a tailwater the profile draws no
  // streambed); the installed ones unless the caller has its own.
  InputCheckSwitches m_checks = InstalledInputChecks();

 private:
  // Makes a plot (and its data set) when the caller gave none; the caller takes the plot.
  void CreatePlot(const std::string& title);
  // The data set to fill: the caller's, else one of our own.
  EPlotData& Data();
  const EQV7Output* Output() const;
  std::unique_ptr<EPlotData> m_ownData;
};

// The discharge-list index of the crossing's design discharge (the design flow its input
// names), which every picture of the crossing shows; a user or recurrence list that does not
// hold it: its last listed discharge. -1 for none.
int DesignFlowIndex(const crossingFlow::ECrossingFlow& flows);
// Whether the discharge list holds the design flow the input names; when not, DesignFlowIndex
// stands in for it and the pictures must not call that flow the design discharge.
bool DesignFlowGiven(const crossingFlow::ECrossingFlow& flows);
// The discharge unit a picture prints ("cms" is the conversion's key, not a printed unit).
const char* PlotFlowUnit(bool si);
// The flow that stands in for a design flow not given, as a picture's title and the report's
// text name it: "500 year, 45.00 m³/s; no design flow given" (its name, else "Discharge").
// Empty when the design flow is given or no flow is listed.
std::string StandInFlowLabel(const crossingFlow::ECrossingFlow& flows, bool si);
// One colour per culvert of a crossing (0x00BBGGRR), the same in every picture of it, none
// of them the colours of the water lines, the roadway or a selected culvert.
int CulvertColor(int culvertIndex);
// The pictures of a report: a legend of every named series (one entry per name) when there is
// more than one, and room above the highest line. The windows keep their own settings.
void PrepareReportPicture(EPlot& plot);

// The front view of a crossing (nothing without a plot). menuId -1 keeps the plot's menu.
void PlotCrossingFrontView(const ECrossing& crossing, EPlot* plot, const std::string& title,
                           const std::string& subtitle, int menuId);
void ApplyFrontViewStyle(EPlot* plot);
// Outline routines; x0 and z in ft. subset: in, the barrel's first subset; out, the last used.
void PlotCircularBarrel(EPlotData& data, const EQV7CulvertCalcs& culvert, int culvertIndex,
                        int barrel, int& subset, double z, double x0);
void PlotBoxBarrel(EPlotData& data, const EQV7CulvertCalcs& culvert, int culvertIndex, int barrel,
                   int& subset, double z, double x0);
void PlotEmbeddedBarrel(EPlotData& data, const EQV7CulvertCalcs& culvert, int culvertIndex,
                        int barrel, int& subset, double z, double x0);
void PlotTabulatedBarrel(EPlotData& data, const EQV7CulvertCalcs& culvert, int culvertIndex,
                         int barrel, int& subset, double z, double x0);

// One of the four low-flow distributions over half the barrel width (nothing without a plot).
void PlotLowFlowHydraulics(bool atLowFlow, int velocity, const std::vector<double>& values,
                           EPlot* plot, AOP::LowFlowData lowFlow);
