// The CULVERT DATA section and the whole culvert grid: one row plan per culvert, built from the
// shape database with the fill's changes to the record, from which both the fill and the row
// count come.
#include "reports/input_sheets/culvert_sheet.h"

#include <cmath>
#include <cstddef>

#include "reports/input_sheets/sheet_plan.h"
#include "reports/input_sheets/site_data_rows.h"
#include "engine/barrel/shape_db_apply.h"
#include "foundation/settings/analysis_options.h"
#include "foundation/text/text_helpers.h"
#include "foundation/numbers/units.h"
#include "project/shape_conversions.h"
#include "reports/report_writer.h"
#include "ui/grid/sheet_rows.h"

// The position in each list doubles as the flag: AddInletRows selects index 1 for true and 0 for
// false, so reordering either list would show the opposite of what the record holds.
const std::vector<std::string> kYesNoOptions = {"No", "Yes"};
const std::vector<std::string> kTrueFalseOptions = {"False", "True"};
const char* const kLowFlowNotConvergedText =
    "The computations for manning's n at Low Flow did not converge.  Please select a different method or "
    "overide the computation.";
const char* const kHighFlowNotConvergedText =
    "The computations for manning's n at High Flow did not converge.\n"
    "Please select a different method or overide the computation.";
const char* const kPeakFlowNotConvergedText =
    "The computations for manning's n at Peak Flow did not converge.  Please select a different method or "
    "overide the computation.";

namespace {

constexpr int kCircularShape = 1;  // shape numbers whose inlet rows differ
constexpr int kBoxShape = 2;
constexpr int kSouthDakotaBoxShape = 11;  // never takes the embedded table's inlets
// Counted from 1 like m_shapeCode; EmbeddedCulvertMaterial takes the 1 off again before it indexes
// the database.
constexpr int kEmbeddedShapePosition = kEmbeddedShapeIndex + 1;
// Dimension value codes of the database: the record holds the value (editable), the record
// holds it (shown only); any other negative code: the selected size gives it.
constexpr double kEditableDimension = -2.0;
// DimensionRow compares the codes with ==, which is exact for whole numbers this small, so no
// tolerance is needed.
constexpr double kShownDimension = -3.0;
constexpr double kFullSizeNotSet = 1e-4;  // ft: a full span or rise at or below this is not set
// The bottom n of an embedded barrel whose material has none: a natural streambed's n.
constexpr double kEmbeddedBedN = 0.035;
// A bottom n of a design flow below this (and not negative) is shown as doubtful.
constexpr double kDoubtfulBottomN = 0.01;

// Turns a stored number into an entry, or null when it lies outside the list. Callers whose
// numbers count from 1 pass number - 1, so an unset 0 arrives as -1 and gives null too. The result
// points into the vector and is valid only until that vector changes.
template <class T>
const T* At(const std::vector<T>& v, int i) {
  return i >= 0 && static_cast<std::size_t>(i) < v.size() ? &v[static_cast<std::size_t>(i)]
                                                          : nullptr;
}

// The inlet's entrance-loss coefficient: the value list named "KE" among the polynomial lists
// (the interpolation lists when there are none), its value at the list's own position.
double InletKe(const ShapeDbInlet& inlet) {
  const std::vector<ShapeDbValueList>& lists = inlet.m_polynomialCoefficients.empty()
                                                   ? inlet.m_interpolationCoefficients
                                                   : inlet.m_polynomialCoefficients;
  for (std::size_t k = 0; k < lists.size(); ++k) {
    // The first list named "KE" ends the search, even if it turns out to be too short.
    if (lists[k].m_name != "KE") continue;
    // A "KE" list in the sixth place (k = 5) reads its sixth value; with five values or fewer the
    // answer is 0.0, the same as having no such list.
    return k < lists[k].m_values.size() ? lists[k].m_values[k] : 0.0;
  }
  return 0.0;
}

// The entrance type counts from 1. An unknown material or type gives an empty list, and otherwise
// the names keep the database's order, so that a position in the list is the inlet's own index.
std::vector<std::string> InletOptions(const ShapeDbMaterial* material, int entranceType) {
  std::vector<std::string> names;
  const ShapeDbEntranceType* type =
      material ? At(material->m_entranceTypes, entranceType - 1) : nullptr;
  if (!type) return names;
  for (const ShapeDbInlet& inlet : type->m_inlets) {
    const double ke = InletKe(inlet);
    // The database's angle sign as the report prints it.
    const std::string name = PrintedText(inlet.m_name);
    // A coefficient of 0, stored or standing for a missing one, leaves the bare name. AddInletRows
    // copies the selected text into m_inletConfigurationName, so a change of format here also
    // changes the record.
    names.push_back(ke > 0.0 ? name + " (Ke=" + DoubleToString(ke) + ")" : name);
  }
  return names;
}

// The entrance types of the material, then the two broken-back types; empty without a material.
std::vector<std::string> CulvertTypeOptions(const ShapeDbMaterial* material) {
  std::vector<std::string> names;
  if (!material) return names;
  for (const ShapeDbEntranceType& type : material->m_entranceTypes) names.push_back(type.m_name);
  // These two must stay last and in this order, because AddCulvertTypeRow finds them by counting
  // past the entrance types.
  names.push_back(kSingleBrokenBackOption);
  names.push_back(kDoubleBrokenBackOption);
  return names;
}

std::vector<std::string> MaterialOptions(const ShapeDbShape& shape) {
  std::vector<std::string> names;
  for (const ShapeDbMaterial& m : shape.m_materials) names.push_back(m.m_name);
  return names;
}

// The value of a dimension that the selected size gives (code -1), in the dimension's U.S.
// unit; 0 when the selection names no size. Parameters named as the dimension, or "Max Span"
// for "Span", give it; the last one wins.
double SelectedSizeValue(const EQV7CulvertCalcs& culvert, const ShapeDbDimension& dimension) {
  const ShapeDbMaterial* material = CulvertMaterial(culvert);
  if (!material) return 0.0;
  // Category, table and size are used as stored, as indexes from 0, unlike the material and
  // entrance-type numbers, which count from 1.
  const ShapeDbCategory* category = At(material->m_categories, culvert.m_sizeCategory);
  const ShapeDbSizeTable* table =
      category ? At(category->m_englishTables, culvert.m_sizeTable) : nullptr;
  if (!table || culvert.m_sizeIndex < 0) return 0.0;
  const std::size_t size = static_cast<std::size_t>(culvert.m_sizeIndex);
  double value = 0.0;
  const std::vector<ShapeDbParameter>& params = table->m_parameters;
  for (std::size_t n = 0; n < params.size(); ++n) {
    const std::string& name = params[n].m_name;
    // The alias works one way only: a "Span" dimension accepts a "Max Span" parameter, but a "Max
    // Span" dimension needs a parameter of exactly that name.
    if (name != dimension.m_name && !(name == kMaxSpanLabel && dimension.m_name == kSpanLabel))
      continue;
    // A value list too short for the selected size is passed over, which keeps the value of an
    // earlier match.
    if (size >= params[n].m_values.size()) continue;
    std::string unit;
    // The call gets the whole parameter list and the position n, and hands the unit back through
    // `unit`, which the conversion needs. A 48-inch size then gives 4 for a dimension in feet.
    const double joined = JoinedSizeValue(params, n, size, unit);
    // A size stored in inches shows in the dimension's feet, two-part or not.
    value = ConvertUnitsCString(unit, dimension.m_englishUnits, joined);
  }
  return value;
}

// A dimension row, or none for the "Embedment Depth" of a broken-back culvert.
bool DimensionRow(const EQV7CulvertCalcs& culvert, const ShapeDbDimension& d, SheetRowPlan& row) {
  const std::string& name = d.m_name;
  const bool span = name == kSpanLabel || name == kMaxSpanLabel;
  // Zero or more is the dimension itself and goes unchanged into an editable row; the branches
  // below deal with the negative codes.
  double value = d.m_value;
  bool readOnly = false;
  if (d.m_value == kEditableDimension) {
    // Rise and span show the full size when it is set and the current one otherwise: a full rise
    // of 6 ft with m_rise at 5 shows 6, while a full rise of 0 shows 5. Diameter decides by the
    // embedment depth instead.
    if (name == kRiseLabel)
      value = culvert.m_originalRise > kFullSizeNotSet ? culvert.m_originalRise : culvert.m_rise;
    else if (span)
      value = culvert.m_originalSpan > kFullSizeNotSet ? culvert.m_originalSpan : culvert.m_span;
    else if (name == kDiameterLabel)
      value = culvert.m_embedmentDepth > 0.0 ? culvert.m_originalSpan : culvert.m_span;
    else if (name == kEmbedmentDepthLabel) {
      // The false return makes CulvertDataPlan skip the row, and since the count uses the same
      // plan it drops out there as well.
      if (IsBrokenBack(culvert)) return false;
      value = culvert.m_embedmentDepth;
    }
  } else if (d.m_value == kShownDimension) {
    readOnly = true;
    // Shown-only dimensions take the current rise and span, whatever full sizes the record holds.
    if (name == kRiseLabel)
      value = culvert.m_rise;
    else if (span || name == kDiameterLabel)
      value = culvert.m_span;
    else if (name == kEmbedmentDepthLabel)
      value = culvert.m_embedmentDepth;
  } else if (d.m_value < 0.0) {
    // Code -1 and the other negative codes end here. The tests for -2 and -3 have to come first,
    // since both are also below zero.
    readOnly = true;
    value = SelectedSizeValue(culvert, d);
  }
  row = PlanNumber(name, value, d.m_englishUnits, d.m_metricUnits, readOnly);
  return true;
}

// The material and entrance-type resets that both the fill and the count make.
void ResetSelection(EQV7CulvertCalcs& culvert, const ShapeDbShape& shape) {
  // Cast to int so that a negative number in the record compares as negative.
  const int materials = static_cast<int>(shape.m_materials.size());
  // With three materials, number 5 becomes 1. The test for materials > 0 is needed because front()
  // on an empty list is undefined.
  if (materials > 0 && culvert.m_material > materials)
    culvert.SetMaterial(1, shape.m_materials.front().m_name);
  if (culvert.m_material < 1) ApplyShapeMaterial(culvert, 0);
  // Looked up only after the material is settled, because the limit on the entrance type belongs
  // to the material now selected.
  const ShapeDbMaterial* material = CulvertMaterial(culvert);
  if (material && culvert.m_inletType > static_cast<int>(material->m_entranceTypes.size()))
    ApplyShapeEntranceType(culvert, 1);
}

// Plans one of three layouts: separate top and bottom n, a single n, or upper and lower section
// values for a broken-back culvert. Defaults go into the record first and the rows are planned
// from it. m_manningsNSet guards the database values, so they are taken once and do not overwrite
// an n that is already set.
void AddManningsRows(EQV7CulvertCalcs& culvert, const CulvertRowOptions& o, SheetPlan& plan) {
  const ShapeDbMaterial* material = CulvertMaterial(culvert);
  // The database marks "no bottom n" with -1.
  const double dbBottomN =
      material && material->m_manningsBottom > 0.0 ? material->m_manningsBottom : 0.0;
  // An embedded barrel has a bed of its own, so it gets a bottom n even where the database gives
  // none.
  const bool hasBottomN = dbBottomN > 0.0 || culvert.IsEmbedded();
  // All three flows must be given; a single -1 brings back the ordinary rows. A value that is not
  // finite still differs from -1, so a flow without a result keeps its row.
  const bool flowValues = o.lowFlowBottomN != -1.0 && o.highFlowBottomN != -1.0 &&
                          o.peakFlowBottomN != -1.0 && !o.hideFlowValues;
  const bool brokenBack = IsBrokenBack(culvert);

  if ((hasBottomN || flowValues) && !brokenBack) {
    if (!culvert.m_manningsNSet && material) {
      culvert.m_manningsN = material->m_mannings;
      culvert.m_bottomManningsN = dbBottomN;
      culvert.m_manningsNSet = true;
    }
    // Kept outside the block above so that it also reaches a culvert whose n was set earlier. A
    // database value of -1 becomes 0 in dbBottomN, is stored as 0 and then turns into 0.035 here.
    if (culvert.m_bottomManningsN == 0.0 && culvert.IsEmbedded())
      culvert.m_bottomManningsN = kEmbeddedBedN;
    plan.push_back(PlanNumber(kManningsNTopLabel, culvert.m_manningsN, "", ""));
    // Without flow values one bottom row follows the top row. With them that row gives way to
    // three, plus a message row for each flow that did not converge, so three to six in all.
    if (!flowValues) {
      plan.push_back(PlanNumber(kManningsNBottomLabel, culvert.m_bottomManningsN, "", ""));
      return;
    }
    const struct {
      const char* label;
      double value;
      bool converged;
      const char* notConverged;
    } flows[] = {
        {kLowFlowBottomNLabel, o.lowFlowBottomN, o.lowFlowConverged, kLowFlowNotConvergedText},
        {kHighFlowBottomNLabel, o.highFlowBottomN, o.highFlowConverged, kHighFlowNotConvergedText},
        {kPeakFlowBottomNLabel, o.peakFlowBottomN, o.peakFlowConverged, kPeakFlowNotConvergedText},
    };
    for (const auto& f : flows) {
      // Tested before the colour comparisons, because a NaN is neither below 0 nor below the
      // doubtful limit and would pass for an ordinary number.
      if (!std::isfinite(f.value)) {
        SheetRowPlan none = PlanText(f.label, kNotComputedText);
        none.readOnly = true;
        plan.push_back(none);
        // The message goes directly below the flow it belongs to, so the two must be added
        // together.
        if (!f.converged) plan.push_back(PlanNotAcceptable(f.notConverged));
        continue;
      }
      SheetRowPlan row = PlanNumber(f.label, f.value, "", "", true);
      // The negative test comes first, as a negative n is also below the doubtful limit: -0.5 is
      // red, 0.005 takes the subheading colour, and 0.01 keeps the row's usual colour.
      if (f.value < 0.0)
        row.valueColor = g_colorRed;
      else if (f.value < kDoubtfulBottomN)
        row.valueColor = g_colorSubHeading;
      plan.push_back(row);
      if (!f.converged) plan.push_back(PlanNotAcceptable(f.notConverged));
    }
    return;
  }

  // Reached by a plain barrel with neither bottom n nor flow values, and by each broken-back
  // culvert whatever it has.
  if (!culvert.m_manningsNSet && material) {
    culvert.m_manningsN = material->m_mannings;
    culvert.m_manningsNSet = true;
  }
  if (!brokenBack) {
    plan.push_back(PlanNumber(kManningsNLabel, culvert.m_manningsN, "", ""));
    return;
  }
  // Both calls fill the lower section's defaults in the record, so they must run before the rows
  // below read them.
  culvert.FillLowerCulvertManning();
  culvert.FillLowerCulvertManningBottom();
  const brokenBack::BrokenBackData& lower = culvert.m_brokenBackData;
  // With two breaks the upper and middle sections share one n, so the label names both and no
  // extra row is added.
  const bool twoBreaks = lower.m_brokenBackType == 2;
  if (hasBottomN) {
    plan.push_back(PlanNumber(twoBreaks ? kUpperMiddleNTopLabel : kUpperNTopLabel,
                              culvert.m_manningsN, "", ""));
    plan.push_back(PlanNumber(twoBreaks ? kUpperMiddleNBottomLabel : kUpperNBottomLabel,
                              culvert.m_bottomManningsN, "", ""));
    plan.push_back(PlanNumber(kLowerNTopLabel, lower.m_runoutManningsN, "", ""));
    plan.push_back(PlanNumber(kLowerNBottomLabel, lower.m_runoutBottomManningsN, "", ""));
  } else {
    plan.push_back(
        PlanNumber(twoBreaks ? kUpperMiddleNLabel : kUpperNLabel, culvert.m_manningsN, "", ""));
    plan.push_back(PlanNumber(kLowerNLabel, lower.m_runoutManningsN, "", ""));
  }
}

void AddCulvertTypeRow(EQV7CulvertCalcs& culvert, SheetPlan& plan) {
  const ShapeDbMaterial* material = CulvertMaterial(culvert);
  const int entranceTypes = material ? static_cast<int>(material->m_entranceTypes.size()) : 0;
  const int brokenBack = culvert.m_brokenBackData.m_brokenBackType;
  // The stored type counts from 1 and the list from 0. A broken-back type overrides it: with three
  // entrance types, m_inletType 2 selects index 1, a single break index 3 and a double break index
  // 4.
  int selected = culvert.m_inletType - 1;
  if (brokenBack == 1) selected = entranceTypes;
  if (brokenBack == 2) selected = entranceTypes + 1;
  plan.push_back(PlanChoice(
      kCulvertTypeLabel,
      CulvertTypeOptions(culvert.IsEmbedded() ? EmbeddedCulvertMaterial(culvert) : material),
      selected));
  // Reads the row just added, so nothing may be pushed in between. A broken-back culvert stores
  // "Straight" instead of the text its row shows.
  culvert.m_inletTypeName =
      IsBrokenBack(culvert) ? std::string("Straight") : plan.back().ShownOption();
}

// Shape and entrance type decide which inlet rows follow. The small lambdas each add one row or a
// fixed group, and the branches at the end put them in order. The first row also writes the
// inlet's name to the record.
void AddInletRows(EQV7CulvertCalcs& culvert, SheetPlan& plan) {
  const int shape = culvert.m_shapeCode;
  const int type = culvert.m_inletType;
  // Other embedded shapes take their inlets from the embedded table, while these two box shapes
  // keep those of their own material.
  const bool embeddedInlets =
      culvert.IsEmbedded() && shape != kBoxShape && shape != kSouthDakotaBoxShape;
  const std::vector<std::string> inlets = InletOptions(
      embeddedInlets ? EmbeddedCulvertMaterial(culvert) : CulvertMaterial(culvert), type);

  auto inletRow = [&](const char* label, int selected) {
    plan.push_back(PlanChoice(label, inlets, selected));
    // Must directly follow the push, since it takes the name from the last row of the plan.
    culvert.m_inletConfigurationName = plan.back().ShownOption();
  };
  // m_inletConfiguration is already an index from 0, while m_taperedInletEdge counts from 1 and
  // needs the subtraction.
  auto configuration = [&] { inletRow(kInletConfigurationLabel, culvert.m_inletConfiguration); };
  auto taperedEdge = [&] { inletRow(kTaperedInletEdgeLabel, culvert.m_taperedInletEdge - 1); };
  // The value handed in is in feet; millimetres are the unit named for SI.
  auto millimetres = [&](const char* label, double value) {
    plan.push_back(PlanNumber(label, value, "ft", "mm"));
  };
  // Both unit systems get the same text, because a ratio such as 4:1 has nothing to convert.
  auto ratio = [&](const char* label, double value, const char* units) {
    plan.push_back(PlanNumber(label, value, units, units));
  };
  auto depression = [&] {
    plan.push_back(
        PlanChoice(kInletDepressionLabel, kYesNoOptions, culvert.m_inletDepression ? 1 : 0));
    // "No" leaves one row and "Yes" makes four, so changing the answer changes the grid's row
    // count.
    if (!culvert.m_inletDepression) return;
    millimetres(kDepressionLabel, culvert.m_depression);
    ratio(kDepressionSlopeLabel, culvert.m_depressionSlope, "(_:1)");
    millimetres(kCrestWidthLabel, culvert.m_crestWidth);
  };
  // A slope-tapered face: its depression slope, throat depression and mitered face.
  auto slopeTapered = [&](const char* slopeUnits) {
    ratio(kTaperedDepressionSlopeLabel, culvert.m_faceDepressionSlope, slopeUnits);
    // The same field as the Depression row above. The branches below add either this group or that
    // one, so it appears at most once.
    millimetres(kThroatDepressionLabel, culvert.m_depression);
    plan.push_back(PlanChoice(kMiteredFaceLabel, kTrueFalseOptions, culvert.m_miteredFace ? 1 : 0));
    if (culvert.m_miteredFace) millimetres(kMiteredCrestLengthLabel, culvert.m_miteredCrestLength);
  };

  if (shape == kCircularShape) {
    if (type == 1) {
      configuration();
      depression();
      return;
    }
    taperedEdge();
    // An entrance type outside 2 to 4 ends with the edge row alone.
    if (type < 2 || type > 4) return;
    millimetres(kFaceWidthLabel, culvert.m_faceWidth);
    ratio(kSideTaperLabel, culvert.m_sideTaper, "_:1");
    // Type 2 without a depression gives five rows in all: edge, face width, side taper, face
    // height and the depression choice.
    if (type == 2) millimetres(kFaceHeightLabel, culvert.m_faceHeight);
    if (type == 4)
      slopeTapered("(_:1)");
    else
      depression();
    return;
  }
  // The box follows the same pattern, but its slope-tapered type is 3 instead of 4 and it has no
  // face height.
  if (shape == kBoxShape) {
    if (type == 1) {
      configuration();
      depression();
      return;
    }
    taperedEdge();
    if (type < 2 || type > 3) return;
    millimetres(kFaceWidthLabel, culvert.m_faceWidth);
    ratio(kSideTaperLabel, culvert.m_sideTaper, "_:1");
    if (type == 3)
      slopeTapered("_:1");
    else
      depression();
    return;
  }
  // The remaining shapes get these rows whatever their entrance type.
  configuration();
  depression();
}

// The section's rows, with the fill's changes made to the record.
SheetPlan CulvertDataPlan(EQV7CulvertCalcs& culvert, const CulvertRowOptions& options,
                          bool& reloadGeometry) {
  SheetPlan plan{PlanHeading(kCulvertDataHeading), PlanText(kNameLabel, culvert.m_name)};
  const ShapeDbShape* shape = CulvertShape(culvert);
  // Without a shape there is nothing to look up, so the plan stops at four rows. The record and
  // reloadGeometry stay as they were, and index -1 leaves the shape list without a selection.
  if (!shape) {
    plan.push_back(PlanChoice(kShapeLabel, GetShapeNames(), -1));
    plan.push_back(PlanNotAcceptable(kShapeNotInDatabaseText));
    return plan;
  }
  // Must come before the rows are planned, because the material and entrance-type lookups below
  // rely on the corrected numbers.
  ResetSelection(culvert, *shape);
  plan.push_back(PlanChoice(kShapeLabel, GetShapeNames(), culvert.m_shapeCode - 1));

  const std::vector<std::string> materials = MaterialOptions(*shape);
  const int upper = culvert.m_material - 1;
  const int lower = culvert.m_brokenBackData.m_runoutMaterial - 1;
  switch (culvert.m_brokenBackData.m_brokenBackType) {
    case 1:
      plan.push_back(PlanChoice(kUpperSectionMaterialLabel, materials, upper));
      plan.push_back(PlanChoice(kLowerSectionMaterialLabel, materials, lower));
      break;
    case 2:
      plan.push_back(PlanChoice(kUpperMiddleSectionMaterialLabel, materials, upper));
      plan.push_back(PlanChoice(kLowerSectionMaterialLabel, materials, lower));
      break;
    default: plan.push_back(PlanChoice(kMaterialLabel, materials, upper)); break;
  }

  const ShapeDbMaterial* material = CulvertMaterial(culvert);
  // The button needs a material with size categories. It is labelled for coordinates when the
  // shape's geometry is defined by the user, else for size.
  if (material && !material->m_categories.empty())
    plan.push_back(
        PlanButton(shape->m_defineGeometry ? kCoordinatesLabel : kSizeLabel, kDefineCaption));

  for (const ShapeDbDimension& d : shape->m_dimensions) {
    // Set from the database's code alone, so a broken-back culvert asks for the reload even when
    // DimensionRow leaves its embedment row out.
    if (d.m_name == kEmbedmentDepthLabel &&
        (d.m_value == kEditableDimension || d.m_value == kShownDimension))
      reloadGeometry = true;
    SheetRowPlan row;
    if (DimensionRow(culvert, d, row)) plan.push_back(row);
  }
  // The calls run in the order of the rows on the sheet, and each also updates the record.
  AddManningsRows(culvert, options, plan);
  AddCulvertTypeRow(culvert, plan);
  AddInletRows(culvert, plan);
  return plan;
}

// Sets the shared sheet state that goes with the rows. It runs at the start of each fill, so a
// change of the unit option takes effect with the next one.
void StartSection() {
  g_sheetColumnCount = kInputSheetColumns;
  g_culvertInputRows = true;
  g_sheetUnitsSI = IsSIUnits() != 0;
}

CulvertRowOptions Options(double low, double high, double peak, bool hide, bool lowConverged,
                          bool highConverged, bool peakConverged) {
  // Filled by position, so the order must match the fields of CulvertRowOptions. The compiler
  // would not notice two swapped flags.
  return {low, high, peak, hide, lowConverged, highConverged, peakConverged};
}

}  // namespace

const ShapeDbShape* CulvertShape(const EQV7CulvertCalcs& culvert) {
  // Shape codes count from 1, so code 0 gives null.
  return At(g_shapeDatabase, culvert.m_shapeCode - 1);
}

const ShapeDbMaterial* CulvertMaterial(const EQV7CulvertCalcs& culvert, int material) {
  const ShapeDbShape* shape = CulvertShape(culvert);
  return shape ? At(shape->m_materials, material - 1) : nullptr;
}

const ShapeDbMaterial* CulvertMaterial(const EQV7CulvertCalcs& culvert) {
  return CulvertMaterial(culvert, culvert.m_material);
}

const ShapeDbMaterial* EmbeddedCulvertMaterial(const EQV7CulvertCalcs& culvert) {
  const ShapeDbShape* table = At(g_shapeDatabase, kEmbeddedShapePosition - 1);
  // The material number comes from the culvert's selection, not from m_material, because this
  // table has its own list of materials.
  return table
             ? At(table->m_materials, GetEmbeddedMaterialNumber(culvert.GetShapeDbSelection()) - 1)
             : nullptr;
}

int FillCulvertDataRows(EQV7CulvertCalcs& culvert, CSpreadSheetZOLT& grid, int& row,
                        bool& reloadGeometry, const CulvertRowOptions& options) {
  StartSection();
  return WriteSheetPlan(CulvertDataPlan(culvert, options, reloadGeometry), grid, row);
}

int FillCulvertDataRows(EQV7CulvertCalcs& culvert, CSpreadSheetZOLT& grid, int& row,
                        bool& reloadGeometry, double lowFlowBottomN, double highFlowBottomN,
                        double peakFlowBottomN, bool hideFlowValues, bool lowFlowConverged,
                        bool highFlowConverged, bool peakFlowConverged) {
  return FillCulvertDataRows(
      culvert, grid, row, reloadGeometry,
      Options(lowFlowBottomN, highFlowBottomN, peakFlowBottomN, hideFlowValues, lowFlowConverged,
              highFlowConverged, peakFlowConverged));
}

int CountCulvertRows(EQV7CulvertCalcs& culvert, const CulvertRowOptions& options) {
  // Done on the caller's record before the copy is taken, so these resets last. The plan repeats
  // them on the copy.
  if (const ShapeDbShape* shape = CulvertShape(culvert)) ResetSelection(culvert, *shape);
  EQV7CulvertCalcs copy = culvert;  // the fill's other changes stay in the copy
  // A count must not ask the owner for a reload, so the answer is dropped.
  bool reload = false;
  return PlanRowCount(CulvertDataPlan(copy, options, reload));
}

int CountCulvertRows(EQV7CulvertCalcs& culvert, double lowFlowBottomN, double highFlowBottomN,
                     double peakFlowBottomN, bool hideFlowValues, bool lowFlowConverged,
                     bool highFlowConverged, bool peakFlowConverged) {
  return CountCulvertRows(culvert,
                          Options(lowFlowBottomN, highFlowBottomN, peakFlowBottomN, hideFlowValues,
                                  lowFlowConverged, highFlowConverged, peakFlowConverged));
}

int CountCulvertGridRows(EQV7CulvertCalcs& culvert) {
  // The options must equal those FillCulvertInputGrid passes to the fill, or the grid would have
  // too many or too few rows.
  return 1 + CountCulvertRows(culvert, CulvertRowOptions()) + CountSiteDataRows(culvert);
}

int FillCulvertInputGrid(EQV7CulvertCalcs& culvert, CSpreadSheetZOLT& grid, bool& reloadGeometry,
                         bool finish) {
  // The count comes first, so the rows exist before the header and the two sections are written
  // into them.
  grid.SetRowCount(CountCulvertGridRows(culvert));
  InitInputGrid(grid);
  int row = 0;  // the header row
  // Leaves `row` on its last row, and the site data carries on from there.
  FillCulvertDataRows(culvert, grid, row, reloadGeometry, CulvertRowOptions());
  FillSiteDataRows(culvert, grid, row);
  // A caller that adds sections of its own passes false, continues from the returned row and calls
  // FinishInputGrid itself.
  if (!finish) return row;
  FinishInputGrid(grid);
  return 0;
}
