#include "reports/host_result_files.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <fstream>
#include <iostream>
#include <locale>
#include <memory>
#include <sstream>
#include <string>

#include "engine/crossing/analyze_crossing.h"
#include "engine/crossing/crossing.h"
#include "foundation/files/file_replacement.h"
#include "foundation/settings/analysis_options.h"
#include "foundation/numbers/xy_interpolate.h"
#include "foundation/text/text_helpers.h"
#include "reports/crossing_analysis.h"
#include "reports/crossing_plots.h"
#include "reports/output_table_vector.h"
#include "ui/plot/plot.h"
#include "ui/plot/plot_data.h"
#include "ui/plot/plot_properties.h"

std::string g_resultTableFileName;
std::string g_resultRecordFileName;
std::string g_resultPlotFileName;
std::vector<std::string> g_resultPictureFiles;
bool g_writeResultPictures = false;

namespace {

// The host files were text-mode files on the original platform.
const char* const kEol = "\r\n";
constexpr int kHostPlotKind = 304;
constexpr int kBitmapWidth = 900;
constexpr int kBitmapHeight = 645;
// A crossing with at least this many profile rows (flows times culverts) reports its progress.
constexpr std::size_t kProgressRows = 1000;

// Progress through a long crossing's profile rows, in tenths, as the flow tables report theirs.
class ProfileProgress {
 public:
  void Start(const std::string& crossing, std::size_t rows) {
    m_rows = rows;
    if (rows < kProgressRows) return;
    std::cout << "Starting Results of " << crossing << "." << std::endl;
  }
  void RowDone() {
    if (m_rows < kProgressRows) return;
    const double done = static_cast<double>(++m_done) / static_cast<double>(m_rows);
    if (done >= m_mark) {
      m_mark += 0.1;
      std::cout << "Profile computations " << DoubleToStringFixed(done * 100.0, 1)
                << " % completed." << std::endl;
    }
  }

 private:
  std::size_t m_rows = 0;
  std::size_t m_done = 0;
  double m_mark = 0.0;
};

// Bitmaps that could not be saved during the current WriteResults.
int g_pictureFailures = 0;

double At(const std::vector<double>& v, int i) {
  return i >= 0 && static_cast<size_t>(i) < v.size() ? v[static_cast<size_t>(i)] : 0.0;
}

double At(const std::vector<std::vector<double>>& t, int i, int c) {
  if (i < 0 || static_cast<size_t>(i) >= t.size()) return 0.0;
  return At(t[static_cast<size_t>(i)], c);
}

template <typename T>
T CellOf(const std::vector<std::vector<T>>& t, int i, int c, T fallback) {
  if (i < 0 || c < 0 || static_cast<size_t>(i) >= t.size()) return fallback;
  const auto& row = t[static_cast<size_t>(i)];
  return static_cast<size_t>(c) < row.size() ? row[static_cast<size_t>(c)] : fallback;
}

template <typename T>
T ItemOf(const std::vector<T>& v, int i, T fallback) {
  return i >= 0 && static_cast<size_t>(i) < v.size() ? v[static_cast<size_t>(i)] : fallback;
}

bool EndsWithNoCase(const std::string& text, const std::string& suffix) {
  if (text.size() < suffix.size()) return false;
  for (size_t k = 0; k < suffix.size(); ++k) {
    const unsigned char a = static_cast<unsigned char>(text[text.size() - suffix.size() + k]);
    const unsigned char b = static_cast<unsigned char>(suffix[k]);
    if (std::tolower(a) != std::tolower(b)) return false;
  }
  return true;
}

std::string Plain(const std::string& header) {
  std::string out;
  for (size_t k = 0; k < header.size(); ++k) {
    const char ch = header[k];
    if (ch == '\r' && k + 1 < header.size() && header[k + 1] == '\n') continue;
    out += (ch == '\n' || ch == '\r') ? ' ' : ch;
  }
  return out;
}

// A plot for the host writer; it has no window and goes when the caller's scope ends.
void PrepareHostPlot(EPlot& plot) {
  plot.ApplyDefaults();
  plot.SetIntProperty(PlotProp::kShading, 0);
  plot.SetIntProperty(PlotProp::kBorderStyle, 0);
}

struct Point {
  double station;
  double elevation;
};

// Least water depth over the barrel line; 0 below 0.001 or without water points.
double MinimumDepth(const std::vector<Point>& barrel, const std::vector<Point>& water) {
  std::vector<double> xs, ys;
  for (const Point& p : barrel) {
    xs.push_back(p.station);
    ys.push_back(p.elevation);
  }
  InterpolateXYQV::EXYInterpolate line;
  line.SetData(xs, ys);
  bool any = false;
  double least = 0.0;
  for (const Point& p : water) {
    double bed = 0.0;
    line.Interpolate(p.station, bed, false);
    const double depth = p.elevation - bed;
    if (!any || depth < least) least = depth;
    any = true;
  }
  if (!any || least < 0.001) return 0.0;
  return least;
}

void WriteToAll(std::ostream& a, std::ostream& b, std::ostream& c, const std::string& text) {
  a << text;
  b << text;
  c << text;
}

// Imbued once, before the first write: imbuing a stream again after a failed write leaves it
// without its conversion facet, and the next write throws.
void Classic(std::ostream& stream) {
  if (stream.getloc() != std::locale::classic()) stream.imbue(std::locale::classic());
}

// The three result files, each written to a temporary file beside it; all three replace the
// earlier ones only when every one of them is whole, so a kill, a full disk or a failure
// leaves the earlier results as they were.
class ResultFileSet {
 public:
  ResultFileSet()
      : m_files{std::make_unique<File>(g_resultTableFileName),
                std::make_unique<File>(g_resultRecordFileName),
                std::make_unique<File>(g_resultPlotFileName)} {}

  // False when a file may not be replaced (a folder or a pipe of that name, no permission);
  // error says which and why.
  bool Begin(std::string& error) {
    for (const auto& f : m_files) {
      if (!f->replacement.Begin(*f->name)) {
        error = "Could not open the result file " + *f->name +
                " for writing: " + f->replacement.Problem();
        return false;
      }
      Classic(f->stream);
    }
    return true;
  }

  std::ostream& Table() { return m_files[0]->stream; }
  std::ostream& Records() { return m_files[1]->stream; }
  std::ostream& Plots() { return m_files[2]->stream; }

  // False, with the first failed file and its reason, once a write failed.
  bool Good(std::string& error) const {
    for (const auto& f : m_files) {
      if (f->stream.good()) continue;
      error = "Could not write the result file " + *f->name + ": " + Reason(*f);
      return false;
    }
    return true;
  }

  // The three files on the disk first, then the three renames back to back with no flush
  // between them, the folder flushed once after the last: a flush between two renames, on a
  // slow disk, leaves a kill time to land with some results new and some old. The temporary
  // files' own entries need no flush of the folder: until the renames are on the disk a crash
  // leaves the earlier results, and the one flush after them carries the renames.
  bool Commit(std::string& error) {
    for (const auto& f : m_files) f->stream.flush();
    if (!Good(error)) return false;
    for (const auto& f : m_files) f->replacement.StartFlush();
    for (const auto& f : m_files) {
      if (!f->replacement.Flush()) {
        error = "Could not write the result file " + *f->name + ": " + Reason(*f);
        return false;
      }
    }
    for (const auto& f : m_files) {
      if (!f->replacement.Commit(&f == &m_files[2])) {
        error = "Could not replace the result file " + *f->name + ": " + Reason(*f);
        return false;
      }
    }
    return true;
  }

 private:
  struct File {
    explicit File(const std::string& path) : name(&path), buffer(replacement), stream(&buffer) {}
    const std::string* name;
    FileReplacement replacement;
    ReplacementStreamBuf buffer;
    std::ostream stream;
  };

  static std::string Reason(const File& f) {
    return f.replacement.Problem().empty() ? std::string("the write failed")
                                           : f.replacement.Problem();
  }

  std::unique_ptr<File> m_files[3];
};

}  // namespace

std::string ResultFileStem(const std::string& projectPath) {
  if (EndsWithNoCase(projectPath, ".qv7")) return projectPath.substr(0, projectPath.size() - 4);
  return projectPath;
}

void AnnounceResultsWritten(size_t crossings) {
  for (size_t k = 0; k < crossings; ++k)
    std::cout << "QV-7 Has Run and written its files successfully!"
              << "\n";
  std::cout.flush();
}

void EOutputTableVector::SetResultFileNames(const std::string& projectPath) {
  const std::string stem = ResultFileStem(projectPath);
  g_resultTableFileName = stem + ".rst";
  g_resultRecordFileName = stem + ".rsql";
  g_resultPlotFileName = stem + ".plt";
}

void ResetHostResultFiles() {
  g_resultTableFileName.clear();
  g_resultRecordFileName.clear();
  g_resultPlotFileName.clear();
  g_resultPictureFiles.clear();
  g_writeResultPictures = false;
  g_pictureFailures = 0;
}

void EOutputTableVector::WriteFrontView() {
  if (!m_crossing) return;
  EPlot plot(kHostPlotKind, "", nullptr, false, false);
  PrepareHostPlot(plot);
  PlotCrossingFrontView(*m_crossing, &plot, "Crossing Front View", "", -1);
}

void EOutputTableVector::WritePlotSeries(int c, int i, std::ostream& plt) {
  EPlot plot(kHostPlotKind, "", nullptr, false, false);
  PrepareHostPlot(plot);
  EPlotData data;
  std::vector<std::string> names;
  std::vector<std::vector<double>> xs, ys;
  {
    ECrossingPlots builder(m_crossing, c, &data, &plot);
    builder.m_flowIndex = i;
    builder.m_useFlowIndex = true;
    builder.m_share = &m_profileShare;
    builder.BuildProfilePlot(names, xs, ys);
  }
  for (size_t k = 0; k < names.size(); ++k) {
    plt << "Series:\t" << names[k] << kEol;
    const size_t points =
        std::min(k < xs.size() ? xs[k].size() : 0, k < ys.size() ? ys[k].size() : 0);
    for (size_t j = 0; j < points; ++j) plt << "point:\t" << xs[k][j] << " " << ys[k][j] << kEol;
    plt << "EndSeries:\t" << kEol;
  }
  plot.SetIntProperty(PlotProp::kFrameStyle, 0);
  plot.SetIntProperty(PlotProp::kGridStyle, 2);
  plot.SetIntProperty(PlotProp::kPlottingMethod, 2);
  data.SendToChart(plot.GetChart());
  plot.Redraw();

  if (g_writeResultPictures) {
    std::string stem = g_resultTableFileName;
    const size_t dot = stem.find(".rst");
    if (dot != std::string::npos && dot + 4 == stem.size()) stem.erase(dot);
    std::ostringstream path;
    Classic(path);
    path << stem;
    if (m_pictureCrossing >= 0) path << "--Crossing" << m_pictureCrossing;
    path << "--Culvert" << c << "--WaterProfile" << i << ".bmp";
    if (plot.SaveImageFile(path.str(), kBitmapWidth, kBitmapHeight)) {
      g_resultPictureFiles.push_back(path.str());
    } else {
      ++g_pictureFailures;
      std::cerr << "Could not save the profile picture " << path.str() << std::endl;
    }
  }
}

void EOutputTableVector::WriteFlowProfileRecord(int c, int i, std::ostream& rsql) {
  const ECrossing& x = *m_crossing;
  const EQV7Output& out = x.m_output;
  const crossingFlow::ECrossingFlow& flows = out.m_crossingFlow;
  const EQV7CulvertCalcs& culvert = x.m_culverts[static_cast<size_t>(c)];
  const double q = flows.GetFlowFromIndex(i);

  std::string name;
  switch (flows.m_dischargeMethod) {
    case crossingFlow::kMinDesignMax:
      if (std::fabs(q - flows.m_minimumFlow) <= 0.001) name = "Minimum Flow";
      if (std::fabs(q - flows.m_designFlow) <= 0.001) name = "Design Flow";
      if (std::fabs(q - flows.m_maximumFlow) <= 0.001) name = "Maximum Flow";
      break;
    case crossingFlow::kUserDefined:
      // The last flow the list reports is the overtopping entry; its last data row is
      // the one before it.
      if (i == 0) name = "Minimum Flow";
      if (i == flows.GetNumFlows() - 2) name = "Maximum Flow";
      break;
    case crossingFlow::kRecurrence: name = flows.GetFlowNameFromIndex(i); break;
    default: break;
  }
  if (name.empty()) return;

  const SiteData& site = culvert.m_siteData;
  Point inlet{site.m_inletStation, site.m_inletElevation};
  Point outlet{site.m_outletStation, site.m_outletElevation};
  if (site.m_siteDataOption == 1) {
    inlet = {site.m_upstreamStation, site.m_upstreamElevation};
    outlet = {site.m_downstreamStation, site.m_downstreamElevation};
  }
  const double hw = At(out.m_culvertHeadwaterElev, i, c);
  const double tw = At(out.m_TWELEV, i);
  const double rise = culvert.m_rise;
  const double headwaterDepth = hw - site.m_inletElevation;
  const double tailwaterDepth = tw - site.m_outletElevation;
  // The road stands against the crossing's one pool: a culvert's own headwater can stand
  // elsewhere (a dry culvert's is its invert plus control depth), which would give culverts of
  // one row different freeboards and an overtopping flag against the crossing's.
  const double freeboard = x.m_roadway.GetMinCrestElevation() - At(out.m_headwaterElev, i);
  const double icd = At(out.m_TICH, i, c);
  const double ocd = At(out.m_TOCH, i, c);
  const double fullFlowLength = At(out.m_lengthFullTable, i, c);
  const double perchDepth = outlet.elevation - x.m_tailwaterChannel.m_invertElevation;

  const int bbType = culvert.m_brokenBackData.m_brokenBackType;
  const bool brokenBack = bbType == 1 || bbType == 2;
  int code = CellOf(out.m_flowTypeCodeTable, i, c, 0);
  std::string text = CellOf(out.m_flowTypeTextTable, i, c, std::string());
  const std::string profileText = text;
  if (brokenBack) {
    const auto& bb = culvert.m_brokenBackData;
    const auto& segment = m_sectionIndex <= 0                    ? bb.m_upperBarrel
                          : (bbType == 2 && m_sectionIndex == 1) ? bb.m_middleBarrel
                                                                 : bb.m_lowerBarrel;
    code = ItemOf(segment.m_flowTypeVec, i, 0);
    text = ItemOf(bb.m_upperBarrel.m_flowTypeNameVec, i, std::string());
  }

  // A culvert that carries nothing has no control, whatever the crossing's flow.
  const double culvertFlow = At(out.m_QP, i, c);  // cfs
  std::string control;
  if (q <= 0.001 || culvertFlow <= 0.001)
    control = "No Flow";
  else if (icd > ocd)
    control = "Inlet Control";
  else if (ocd > icd)
    control = "Outlet Control";
  else
    control = "Equal Control";

  std::vector<Point> barrel;
  std::vector<Point> water;
  const bool fullFlow =
      (profileText.size() >= 2 && std::toupper(static_cast<unsigned char>(profileText[0])) == 'F' &&
       std::toupper(static_cast<unsigned char>(profileText[1])) == 'F') ||
      g_outletControlOption == 1;
  if (fullFlow) {
    barrel.push_back(inlet);
    if (bbType == 1) barrel.push_back({site.m_breakStation, site.m_breakElevation});
    if (bbType == 2) {
      barrel.push_back({site.m_upperBreakStation, site.m_upperBreakElevation});
      barrel.push_back({site.m_lowerBreakStation, site.m_lowerBreakElevation});
    }
    barrel.push_back(outlet);
    for (const Point& p : barrel) water.push_back({p.station, p.elevation + rise});
  } else {
    barrel = {inlet, outlet};
    // The engine keeps the profile at the barrel's own stations.
    const size_t n =
        std::min(out.m_profilePlotDistances.size(), out.m_profilePlotElevations.size());
    for (size_t k = 0; k < n; ++k)
      water.push_back({out.m_profilePlotDistances[k], out.m_profilePlotElevations[k]});
  }
  const double minDepth = MinimumDepth(barrel, water);

  auto flag = [](bool v) { return v ? "true" : "false"; };
  rsql << "FlowProfileName: " << name << kEol;
  rsql << "FlowProfile: " << i << kEol;
  rsql << "FlowProfileFlow: " << q << kEol;
  if (FlowRowNotConverged(x, i)) rsql << "FlowProfileStatus: " << kFlowNotConvergedText << kEol;
  // The result tables' HW/D: from the embedded bed, over the rise open to the flow.
  const double bed = site.m_inletElevation + culvert.m_embedmentDepth / 12.0;
  rsql << "HeadwaterToDepth: " << culvert.HeadwaterToRise(hw, bed) << kEol;
  rsql << "FreeboardToSubgrade: " << freeboard << kEol;
  rsql << "Overtops: " << flag(freeboard <= 1e-5) << kEol;
  rsql << "hydraulicJump: " << flag(!culvert.m_jumpPlotStations.empty()) << kEol;
  rsql << "FlowType: " << code << "-" << text << kEol;
  rsql << "InletSubmerged: " << flag(headwaterDepth > rise) << kEol;
  rsql << "OutletSubmerged: " << flag(tailwaterDepth > rise) << kEol;
  rsql << "ControllingDepth: " << control << kEol;
  rsql << "fullFlowLength: " << fullFlowLength << kEol;
  rsql << "perchDepth: " << perchDepth << kEol;
  rsql << "minDepth: " << minDepth << kEol;
  rsql << "minDepthLessThanPerchDepth: " << flag(perchDepth > minDepth) << kEol;
  rsql << "EndFlowProfile: " << i << kEol << kEol;
}

bool EOutputTableVector::WriteResults(std::ostream& rst, std::ostream& rsql, std::ostream& plt) {
  if (!m_crossing) return false;
  Classic(rst);
  Classic(rsql);
  Classic(plt);
  g_pictureFailures = 0;
  m_profileShare = CrossingProfileShare();
  ECrossing& x = *m_crossing;
  plt << "Crossing: " << x.m_name << kEol << kEol;
  rsql << "Crossing: " << x.m_name << kEol << kEol;
  WriteFrontView();

  const int culverts = static_cast<int>(x.m_culverts.size());
  ProfileProgress progress;
  for (int kind = kTableCrossingSummary; culverts > 0 && kind <= kTableTaperedInlet; ++kind) {
    const int passes = kind == kTableCrossingSummary ? 1 : culverts;
    for (int c = 0; c < passes; ++c) {
      int sections = 1;
      if (kind == kTableTaperedInlet) {
        const int bb = x.m_culverts[static_cast<size_t>(c)].m_brokenBackData.m_brokenBackType;
        sections = bb == 1 ? 2 : bb == 2 ? 3 : 1;
      }
      // No table recomputes the crossing, with pictures or without: the caller's analysis is
      // current (the profile reruns put every table back), and a bare recompute would skip the
      // embedded barrels' lowering and leave other working values in the saved project.
      for (int s = 0; s < sections; ++s) {
        m_tableType = kind;
        m_culvertIndex = c;
        m_sectionIndex = s;
        SetColumnsForTableType();
        BuildTable();
        FormatCells();

        rst << "Table: " << kind << kEol;
        rst << "Culvert: " << c << kEol;
        rst << "BrokenBack: " << s << kEol;
        rst << "Dialog: " << m_title << kEol;
        const bool profiles = kind == kTableWaterSurfaceProfiles;
        if (profiles && c == 0 && m_showProgress)
          progress.Start(x.m_name, static_cast<std::size_t>(culverts) * m_cells.size());
        for (size_t col = 0; col < m_headers.size(); ++col) {
          const bool withGroups = profiles && col == 0;
          if (withGroups) {
            for (std::ostream* f : {&plt, &rsql}) {
              *f << "Culvert: " << c << kEol;
              *f << "CulvertName: " << x.m_culverts[static_cast<size_t>(c)].m_name << kEol;
            }
          }
          rst << Plain(m_headers[col]);
          for (size_t r = 0; r < m_cells.size(); ++r) {
            const auto& row = m_cells[r];
            rst << ", " << (col < row.size() ? row[col] : std::string());
            if (!withGroups) continue;
            const int i = static_cast<int>(r);
            plt << "FlowProfile: " << i << kEol;
            plt << "FlowProfileFlow: " << x.m_output.m_crossingFlow.GetFlowFromIndex(i) << kEol;
            if (FlowRowNotConverged(x, i))
              plt << "FlowProfileStatus: " << kFlowNotConvergedText << kEol;
            WritePlotSeries(c, i, plt);
            WriteFlowProfileRecord(c, i, rsql);
            plt << "EndFlowProfile: " << i << kEol << kEol;
            progress.RowDone();
          }
          rst << kEol;
          if (withGroups) {
            plt << "EndCulvert: " << c << kEol << kEol;
            rsql << "EndCulvert: " << c << kEol << kEol;
          }
        }
        rst << kEol;
      }
    }
  }
  return g_pictureFailures == 0;
}

bool EOutputTableVector::OpenResultStreams() {
  ResultFileSet files;
  std::string error;
  if (!files.Begin(error)) return false;
  g_resultPictureFiles.clear();
  WriteResults(files.Table(), files.Records(), files.Plots());
  if (!files.Commit(error)) {
    std::cerr << error << std::endl;
    return true;
  }
  AnnounceResultsWritten(1);
  return true;
}

HostResultStatus WriteHostResultFiles(std::vector<ECrossing>& crossings, bool plots,
                                      const CrossingRunCheck& check) {
  HostResultStatus status;
  ResultFileSet files;
  if (!files.Begin(status.error)) return status;
  status.tableFileOpened = true;
  std::ostream& rst = files.Table();
  std::ostream& rsql = files.Records();
  std::ostream& plt = files.Plots();
  g_resultPictureFiles.clear();
  bool picturesSaved = true;

  for (size_t k = 0; k < crossings.size(); ++k) {
    ECrossing& crossing = crossings[k];
    char guid[64] = {};
    crossing.GetCrossGuidText(guid);
    guid[sizeof guid - 1] = '\0';
    WriteToAll(rst, rsql, plt, std::string("CrossingGUID: ") + guid + kEol + kEol);
    if (check && !check(crossing)) {
      ++status.crossingsNotComputed;
      WriteToAll(rst, rsql, plt, std::string("EndCrossing") + kEol);
      continue;
    }
    GetCrossingAnalysis().AnalyzeCrossing(crossing, false);
    // The analysis declines without a word (for example without the shape database).
    if (!crossing.m_culverts.empty() && !crossing.m_computed) {
      ++status.crossingsNotComputed;
      std::cerr << "Warning: the crossing " << crossing.m_name
                << " could not be computed; its results are not valid" << std::endl;
    }
    g_writeResultPictures = plots;
    EOutputTableVector writer;
    writer.m_crossing = &crossing;
    writer.m_pictureCrossing = crossings.size() > 1 ? static_cast<int>(k) : -1;
    writer.m_showProgress = true;
    if (!writer.WriteResults(rst, rsql, plt)) picturesSaved = false;
    // What is written no longer needs the culverts' working tables; a run of thousands of
    // crossings would otherwise hold them all until the end.
    for (EQV7CulvertCalcs& culvert : crossing.m_culverts) culvert.ReleaseProfileTables();
    WriteToAll(rst, rsql, plt, std::string("EndCrossing") + kEol);
    // A full disk: the crossings after it would be computed for nothing.
    if (!files.Good(status.error)) return status;
  }
  if (!picturesSaved) {
    status.error = "Some profile pictures could not be saved";
    return status;
  }
  status.allWritten = files.Commit(status.error);
  return status;
}
