// Older input file: fixed lines of positional fields, no keywords.

#include "project/older_input_file.h"

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "engine/barrel/culvert_calcs.h"
#include "engine/barrel/shape_db_apply.h"
#include "engine/crossing/crossing.h"
#include "foundation/text/card_format.h"
#include "foundation/shape_db/shape_db.h"
#include "foundation/text/text_helpers.h"
#include "foundation/numbers/units.h"
#include "platform/desktop/busy_hook.h"
#include "platform/desktop/message_service.h"
#include "project/project_store.h"
#include "project/shape_conversions.h"
#include "project/tailwater_file.h"

namespace {

// Lines of one culvert group, and the outline points it holds.
constexpr int kCulvertGroupLines = 31;
// The 31 lines of a group are 11 lines of single values, these 19 point lines and one line that is
// skipped. ReadCulvertGroup must use up exactly that many, or every later read in the file starts
// on the wrong line.
constexpr int kLegacyShapePoints = 19;

// The next line's fields; an empty list at the end of the file.
class LineFields {
 public:
  // Constructing the object takes one line from the file, so each LineFields(f) statement stands
  // for one line, even when fields on it go unread. At the end of the file the readers find no
  // fields and the targets keep their values.
  explicit LineFields(FILE* file) {
    if (!ReadFileLine(m_line, file)) m_line.clear();
  }
  // The next field as a number into value; unchanged when it is missing or no number.
  LineFields& Double(double& value) {
    // The number goes through a local so that a failed read cannot disturb value. The field that
    // failed is then dropped, which keeps the following calls in the chain on their own positions.
    double v = 0.0;
    if (ReadDoubleField(m_line, v))
      value = v;
    else
      SkipField();
    return *this;
  }
  LineFields& Int(int& value) {
    if (!ReadIntField(m_line, value)) SkipField();
    return *this;
  }
  LineFields& Skip() {
    SkipField();
    return *this;
  }
  std::string Text() {
    std::string field;
    if (!ReadField(m_line, field)) field.clear();
    return field;
  }

 private:
  void SkipField() {
    std::string field;
    ReadField(m_line, field);
  }
  std::string m_line;
};

void SkipLines(FILE* file, int count) {
  std::string line;
  for (int i = 0; i < count; ++i)
    if (!ReadFileLine(line, file)) return;
}

// One y in either case anywhere in the field is enough; an empty field, as at the end of the file,
// counts as no.
bool HasYes(const std::string& field) { return field.find_first_of("Yy") != std::string::npos; }

// The tests run in order and the first letter group found decides: "GRAVEL" has no P and gives 2.
// A word with none of the letters, or an empty one, gives 1.
int SurfaceFromWord(const std::string& word) {
  if (word.find_first_of("Pp") != std::string::npos) return 1;
  if (word.find_first_of("Gg") != std::string::npos) return 2;
  if (word.find_first_of("NnUu") != std::string::npos) return 3;
  return 1;
}

// Only grows the list: values already there stay, new ones are 0. Callers need it before they take
// references to elements by index.
void EnsureSize(std::vector<double>& v, std::size_t n) {
  if (v.size() < n) v.resize(n, 0.0);
}

// Joins a size that is split over two neighbouring parameters, with the second part converted to
// the first one's unit: 5 in feet followed by 6 in inches gives 5.5. A value missing from a list
// counts as 0. The caller must keep n inside params.
double ParameterValue(const std::vector<ShapeDbParameter>& params, std::size_t n, std::size_t t) {
  const ShapeDbParameter& p = params[n];
  double value = t < p.m_values.size() ? p.m_values[t] : 0.0;
  if (p.m_secondPart && n + 1 < params.size()) {
    const ShapeDbParameter& next = params[n + 1];
    const double part = t < next.m_values.size() ? next.m_values[t] : 0.0;
    value += ConvertUnitsCString(next.m_englishUnits, p.m_englishUnits, part);
  }
  return value;
}

bool IsFile(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Reads one group in file order. The zero-based k is both the culvert's position and its column in
// the crossing's output lists and the shape tables, so the caller must keep it below the number of
// culverts a crossing can hold.
void ReadCulvertGroup(FILE* f, ECrossing& crossing, EQV7CulvertCalcs& culvert, int k) {
  SiteData& site = culvert.m_siteData;
  LineFields(f).Int(site.m_siteDataOption).Int(site.m_numberOfBarrels);
  LineFields(f)
      .Double(site.m_upstreamStation)
      .Double(site.m_upstreamElevation)
      .Double(site.m_upstreamEmbankmentSlope)
      .Double(site.m_downstreamStation)
      .Double(site.m_downstreamElevation)
      .Double(site.m_downstreamEmbankmentSlope);
  LineFields(f)
      .Double(site.m_inletStation)
      .Double(site.m_inletElevation)
      .Double(site.m_outletStation)
      .Double(site.m_outletElevation);

  EQV7Output& out = crossing.m_output;
  const std::size_t column = static_cast<std::size_t>(k);
  // These lists are shared by the culverts of the crossing, one column each. They must have their
  // full size before the chains below bind references to their elements.
  for (std::vector<double>* v :
       {&out.m_inletInvertElev, &out.m_outletInvertElev, &out.m_barrelLength, &out.m_barrelSlope})
    EnsureSize(*v, kCulvertColumns);
  LineFields(f)
      .Double(out.m_inletInvertElev[column])
      .Double(out.m_outletInvertElev[column])
      .Double(out.m_barrelLength[column])
      .Double(out.m_barrelSlope[column]);
  LineFields(f)
      .Double(out.m_throatElev)
      .Double(out.m_crestElev)
      .Double(out.m_sideTaperLength)
      .Double(out.m_fallLength)
      .Double(out.m_throatLength)
      .Double(out.m_miterLength);

  // The locals start from the culvert's present values, so a missing field passes the present
  // value on instead of a 0.
  int material = culvert.m_material;
  int entrance = culvert.m_inletType;
  int code = 0;
  int coords = culvert.m_numShapeCoords;
  LineFields(f)
      .Int(culvert.m_shapeCode)
      .Int(material)
      .Skip()
      .Int(entrance)
      .Int(code)
      .Int(culvert.m_taperedInletEdge)
      .Skip()
      .Int(coords);
  ApplyShapeMaterial(culvert, material);
  ApplyShapeEntranceType(culvert, entrance);
  if (g_shapeDatabase.empty()) LoadShapeDatabase();
  // Codes count from 1 and the database lists from 0: shape code 1 is entry 0. A code of 0 becomes
  // -1 and fails the range test below.
  const int s = culvert.m_shapeCode - 1;
  const int m = culvert.m_material - 1;
  if (s >= 0 && static_cast<std::size_t>(s) < g_shapeDatabase.size()) {
    const ShapeDbShape& shape = g_shapeDatabase[static_cast<std::size_t>(s)];
    if (!shape.m_materials.empty() && m >= 0 &&
        static_cast<std::size_t>(m) < shape.m_materials.size()) {
      const std::size_t types =
          shape.m_materials[static_cast<std::size_t>(m)].m_entranceTypes.size();
      // An entrance number past the end of the material's list falls back to the first: with 4
      // types, 5 becomes 1 while 4 is kept.
      if (entrance > static_cast<int>(types)) ApplyShapeEntranceType(culvert, 1);
    }
  }
  // Must follow the fallback above, because it uses the entrance type the culvert holds by then.
  ApplyShapeInlet(culvert, InletTypeFromFileCode(culvert.m_shapeCode, culvert.m_material,
                                                 culvert.m_inletType, code));
  // The file holds 19 point lines; a larger count would address rows it never filled.
  coords = std::min(std::max(coords, 0), kLegacyShapePoints);
  // All three counts take the limited value, so 25 in the file becomes 19 and -3 becomes 0.
  culvert.m_numShapeCoords = coords;
  culvert.m_workingPointCount = coords;
  culvert.m_plotPointCount = coords;

  LineFields(f)
      .Double(culvert.m_span)
      .Double(culvert.m_rise)
      .Double(culvert.m_manningsN)
      .Double(culvert.m_bottomManningsN)
      .Double(culvert.m_bottomRadius)
      .Double(culvert.m_topRadius)
      .Double(culvert.m_cornerRadius)
      .Double(culvert.m_cornerCentreHeight)
      .Double(culvert.m_sizeArea);
  culvert.m_area = culvert.m_sizeArea;
  culvert.m_manningsNSet = true;
  LineFields(f)
      .Double(culvert.m_depression)
      .Double(culvert.m_depressionSlope)
      .Double(culvert.m_crestWidth);
  LineFields(f)
      .Double(culvert.m_faceWidth)
      .Double(culvert.m_sideTaper)
      .Double(culvert.m_faceHeight)
      .Double(culvert.m_faceDepressionSlope)
      .Double(culvert.m_miteredCrestLength);
  culvert.m_inletDepression = HasYes(LineFields(f).Text());
  culvert.m_miteredFace = HasYes(LineFields(f).Text());
  // As the project reader has it: a face that is not mitered is crested over its width.
  if (!culvert.m_miteredFace) culvert.m_miteredCrestLength = culvert.m_faceWidth;
  // Rows start at 1; row 0 is not filled here. All 19 lines are read even when coords is smaller,
  // since the lines after them depend on the position in the file.
  for (std::size_t r = 1; r <= static_cast<std::size_t>(kLegacyShapePoints); ++r) {
    LineFields(f)
        .Double(culvert.m_shapeStations.at(r).at(column))
        .Double(culvert.m_shapeCrowns.at(r).at(column))
        .Double(culvert.m_shapeInverts.at(r).at(column));
  }
  ShiftLegacyTableColumn(coords, culvert.m_shapeCrowns, culvert.m_shapeInverts, k);
  SkipLines(f, 1);
  // Needs the shape code, material, span and rise set above, and the database loaded.
  MatchShapeSizeBySpanRise(culvert);
  FindShapeSpanRiseColumns(culvert);
}

}  // namespace

std::string MakeTooManyCulvertsText(const std::string& crossingName) {
  return "Only the first six culverts of crossing " + crossingName + " were read.";
}

void ShiftLegacyTableColumn(int count, std::vector<std::vector<double>>& top,
                            std::vector<std::vector<double>>& bottom, int column) {
  const int rows = std::min(count, 19);
  if (rows < 1 || column < 0) return;
  if (top.empty() || bottom.empty()) return;
  const std::size_t c = static_cast<std::size_t>(column);
  // Row 0 is not used, so a table of n rows has n - 1 usable ones. The test for empty tables above
  // keeps the unsigned subtraction from wrapping round.
  const std::size_t last =
      std::min({static_cast<std::size_t>(rows), top.size() - 1, bottom.size() - 1});
  double least = 0.0;
  bool first = true;
  for (std::size_t r = 1; r <= last; ++r) {
    // A short row ends the call in this first pass, before anything has been changed, and so the
    // second pass can index bottom without a test.
    if (c >= bottom[r].size()) return;
    if (first || bottom[r][c] < least) least = bottom[r][c];
    first = false;
  }
  if (first) return;
  // The least value is final before any row changes. Bottoms 100.5, 100 and 101 with tops 104, 105
  // and 103 become 0.5, 0 and 1 with 4, 5 and 3, so the heights between them stay the same.
  for (std::size_t r = 1; r <= last; ++r) {
    if (c < top[r].size()) top[r][c] -= least;
    bottom[r][c] -= least;
  }
}

void MatchShapeSizeBySpanRise(EQV7CulvertCalcs& culvert) {
  const int s = culvert.m_shapeCode - 1;
  const int m = culvert.m_material - 1;
  if (s < 0 || static_cast<std::size_t>(s) >= g_shapeDatabase.size()) return;
  const ShapeDbShape& shape = g_shapeDatabase[static_cast<std::size_t>(s)];
  if (m < 0 || static_cast<std::size_t>(m) >= shape.m_materials.size()) return;
  const ShapeDbMaterial& material = shape.m_materials[static_cast<std::size_t>(m)];
  for (std::size_t j = 0; j < material.m_categories.size(); ++j) {
    const std::vector<ShapeDbSizeTable>& tables = material.m_categories[j].m_englishTables;
    for (std::size_t l = 0; l < tables.size(); ++l) {
      const std::vector<ShapeDbParameter>& params = tables[l].m_parameters;
      for (std::size_t p = 0; p < params.size(); ++p) {
        if (params[p].m_name != "Span" && params[p].m_name != "Max Span") continue;
        for (std::size_t t = 0; t < params[p].m_values.size(); ++t) {
          // Index t is one size across all parameters of a table, so the rise is looked up at the
          // same t as the span. A difference of 0.0005 matches, 0.002 does not.
          if (std::fabs(ParameterValue(params, p, t) - culvert.m_span) > 0.001) continue;
          for (std::size_t q = 0; q < params.size(); ++q) {
            if (params[q].m_name != "Rise") continue;
            if (std::fabs(ParameterValue(params, q, t) - culvert.m_rise) > 0.001) continue;
            // These selections are zero-based, unlike the shape and material codes. Returning at
            // once makes the earliest category and table win when a size occurs twice.
            culvert.m_sizeCategory = static_cast<int>(j);
            culvert.m_sizeTable = static_cast<int>(l);
            culvert.m_sizeIndex = static_cast<int>(t);
            return;
          }
        }
      }
    }
  }
}

std::string ResolveLegacyTailwaterPath(const std::string& inputPath, const std::string& name) {
  // Only a bare name: a name with a folder part would read a file outside the input's folder.
  if (name.empty() || name == "." || name == ".." || name.find_first_of("/\\") != std::string::npos)
    return std::string();
  // The separator stays on the folder, so a name can be appended directly. Without a separator the
  // folder is empty and the path is relative to the current directory.
  const std::size_t cut = inputPath.find_last_of("/\\");
  std::string folder = cut == std::string::npos ? std::string() : inputPath.substr(0, cut + 1);
  for (char& ch : folder)
    if (ch == '\\') ch = '/';
  const std::string fileName = name + ".TW";
  const std::string exact = folder + fileName;
  if (IsFile(exact)) return exact;
  std::error_code ec;
  // With the error code, a folder that cannot be opened ends the search quietly instead of
  // throwing.
  std::filesystem::directory_iterator it(folder.empty() ? std::string(".") : folder, ec);
  for (; !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
    const std::string candidate = it->path().filename().string();
    if (IEquals(candidate, fileName) && IsFile(folder + candidate)) return folder + candidate;
  }
  // The path is returned even though no file was found; only a rejected name gives an empty
  // result.
  return exact;
}

// Fills a local crossing from the file in strict line order: name and flows, culvert groups,
// tailwater, then roadway. It joins the project only at the end, when all its parts are complete.
bool ReadLegacyInputFile(const std::string& path) {
  CardFilePtr file(OpenCardFileForRead(path));
  if (!file) return false;
  ScopedBusyCursor busy;
  FILE* f = file.get();

  ECrossing crossing(false);
  crossing.m_name = LineFields(f).Text();
  SkipLines(f, 2);
  crossingFlow::ECrossingFlow& flow = crossing.m_output.m_crossingFlow;
  int count = 0;
  LineFields(f)
      .Double(flow.m_minimumFlow)
      .Double(flow.m_maximumFlow)
      .Double(flow.m_designFlow)
      .Int(count);

  bool warned = false;
  for (int k = 0; k < count; ++k) {
    if (k >= kMaxCrossingCulverts) {
      // The records have columns for six culverts: skip the group, keep the lines after it.
      if (!warned) ShowMessage(2, MakeTooManyCulvertsText(crossing.m_name));
      warned = true;
      std::string line;
      int read = 0;
      while (read < kCulvertGroupLines && ReadFileLine(line, f)) ++read;
      // A short group means the file has ended, so a very large count stops here instead of
      // running on.
      if (read < kCulvertGroupLines) break;
      continue;
    }
    EQV7CulvertCalcs culvert;
    culvert.m_name = crossing.m_name + "(" + IntToString(k + 1) + ")";
    ReadCulvertGroup(f, crossing, culvert, k);
    crossing.m_culverts.push_back(culvert);
  }

  TailwaterChannelData& channel = crossing.m_tailwaterChannel;
  LineFields(f).Int(channel.m_channelType);
  const std::string twPath = ResolveLegacyTailwaterPath(path, LineFields(f).Text());
  // Read before the channel line below, so numbers on that line replace those from the tailwater
  // file, and missing ones leave them standing.
  if (!twPath.empty()) ReadTailwaterFile(twPath, channel);
  {
    // The slope field is read in every case to keep the later fields in place, but for type 4 the
    // channel keeps the slope it already had.
    double slope = channel.m_channelSlope;
    LineFields(f)
        .Double(channel.m_bottomWidth)
        .Double(channel.m_sideSlope)
        .Double(slope)
        .Double(channel.m_manningsN)
        .Double(channel.m_invertElevation);
    if (channel.m_channelType != 4) channel.m_channelSlope = slope;
  }
  channel.UpdateIrregularInvert();
  crossing.SetDefaultTailwaterInvert();
  EQV7Output& out = crossing.m_output;
  for (std::vector<double>* v : {&out.m_TWELEV, &out.m_VEL, &out.m_TWSHEAR, &out.m_TWFROUDE})
    EnsureSize(*v, 11);
  for (std::size_t i = 0; i < 11; ++i) {
    LineFields(f)
        .Skip()
        .Double(out.m_TWELEV[i])
        .Double(out.m_VEL[i])
        .Double(out.m_TWSHEAR[i])
        .Double(out.m_TWFROUDE[i]);
  }

  RoadwayData& road = crossing.m_roadway;
  int points = road.GetNumPoints();
  LineFields(f).Int(road.m_roadwayType).Int(points).Double(road.m_topWidth);
  // A negative count becomes 0; a missing one keeps the present count.
  road.SetNumPoints(std::max(points, 0));
  LineFields(f).Double(road.m_weirCoefficient);
  road.m_surface = SurfaceFromWord(LineFields(f).Text());
  if (road.m_roadwayType == 1) {
    SkipLines(f, 1);
    LineFields(f).Double(road.m_crestLength).Double(road.m_crestElevation);
  } else if (road.m_roadwayType == 2) {
    // Fifteen points; longer lists (a larger point count) are kept at their length.
    EnsureSize(road.m_stations, 15);
    EnsureSize(road.m_elevations, 15);
    // Always uses up fifteen lines, even when the point count is, say, 8.
    for (std::size_t j = 0; j < 15; ++j)
      LineFields(f).Double(road.m_stations[j]).Double(road.m_elevations[j]);
    road.m_crestElevation = road.m_elevations[0];
  }

  LoadIrregularShapeCoordinates(crossing);
  // The flow lists as the project reader builds them from the flows read, so that the first
  // save already holds what every later one writes.
  crossing.m_output.m_crossingFlow.UpdateFlowLists();
  AddCrossingToProject(crossing, std::string(), true);
  return true;
}
