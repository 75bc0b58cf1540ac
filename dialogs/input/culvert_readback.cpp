// The culvert grid's read-back rules by label, and the size and outline updates from the shape
// database, all through the engine's shape operations.
#include "dialogs/input/culvert_readback.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "reports/input_sheets/culvert_sheet.h"
#include "reports/input_sheets/input_sheet.h"
#include "reports/input_sheets/site_data_rows.h"
#include "engine/barrel/shape_db_apply.h"
#include "foundation/shape_db/shape_db.h"
#include "project/project_store.h"
#include "ui/grid/sheet_rows.h"

namespace {

constexpr double kUnsetBreakPoint =
    0.01;  // ft: a break station and elevation both below this are unset
constexpr int kMinBarrels = 1;
constexpr int kMaxBarrels = 99;
// The bed depth is held in inches and the rise in feet, so the two can be compared only after
// dividing by this.
constexpr double kInchesPerFoot = 12.0;
// The outline tables' shape after a shape change: rows 0 to 20, one column per culvert position.
constexpr std::size_t kOutlineTableRows = kOutlineRows;
// Each row of an outline table holds one value per culvert position, so the column count also
// limits which positions LoadCulvertShapeGeometry accepts.
constexpr std::size_t kOutlineTableColumns = kCulvertColumns;
constexpr int kOutlinePoints = 19;  // points of every size's outline, rows 1 to 19

// Returns a pointer into the vector, or null for an index that is negative or past the end.
// Lookups down the shape database can therefore be chained, with a bad selection ending as null.
// The pointer lasts only as long as the vector is left unchanged.
template <class T>
const T* At(const std::vector<T>& v, int i) {
  return i >= 0 && static_cast<std::size_t>(i) < v.size() ? &v[static_cast<std::size_t>(i)]
                                                          : nullptr;
}

// ---- numbers ----

enum class Range { kAny, kNonNegative, kZeroToOne, kTwoToThree, kFourToSix };

// Limits are inclusive at both ends, so a side taper of exactly 4 or 6 passes. The number rules
// call this after the unit conversion, so the limits apply to stored units and not to what was
// typed.
bool InRange(Range range, double v) {
  if (!std::isfinite(v)) return false;  // "inf" and "nan" read as numbers but are no input
  switch (range) {
    case Range::kAny: return true;
    case Range::kNonNegative: return v >= 0.0;
    case Range::kZeroToOne: return v >= 0.0 && v <= 1.0;
    case Range::kTwoToThree: return v >= 2.0 && v <= 3.0;
    case Range::kFourToSix: return v >= 4.0 && v <= 6.0;
  }
  return false;
}

// How a typed SI number becomes the stored U.S. one.
enum class Typed { kAsTyped, kByDimension, kMillimetres, kMetres };

// The typed value in the record's unit: by the units of the shape's dimension of the label's
// name ("Max Span" for "Span" too; unconverted without one), mm or m to ft, or as typed.
double StoredValue(const EQV7CulvertCalcs& culvert, const std::string& label, Typed typed,
                   double value) {
  // The caller passes the result to InRange, so nothing is refused here. As an example, 1200 typed
  // in millimetres is stored as about 3.94 ft.
  switch (typed) {
    case Typed::kAsTyped: return value;
    case Typed::kMillimetres: return TypedToStoredUnits(value, "ft", "mm");
    case Typed::kMetres: return TypedToStoredUnits(value, "ft", "m");
    // The units come from the database because they can differ from one dimension to the next. The
    // "Span" row also accepts the maximum-span dimension, since a shape may list its width under
    // that name only.
    case Typed::kByDimension:
      if (const ShapeDbShape* shape = CulvertShape(culvert)) {
        for (const ShapeDbDimension& d : shape->m_dimensions) {
          if (d.m_name == label || (label == kSpanLabel && d.m_name == kMaxSpanLabel))
            return TypedToStoredUnits(value, d.m_englishUnits, d.m_metricUnits);
        }
      }
      return value;
  }
  // Every enumerator returns inside the switch, so only a value outside the enum gets here.
  return value;
}

// One row of the number table. ReadCulvertInputGrid matches the label, converts the value by
// `typed`, checks it against `range` and only then calls `store`, so a store function can count on
// a finite value within its range.
struct NumberRule {
  const char* label;
  Range range;
  Typed typed;
  bool (*store)(EQV7CulvertCalcs&, double);  // false refuses the value
  bool site = false;  // a SITE DATA row: read whether or not the database holds the shape
};

// Wraps an assignment in a lambda without captures, which converts to the plain function pointer
// in NumberRule. It always returns true, so such a rule can refuse a value only through its range.
// A comma outside parentheses in the expression would split the macro's argument.
#define STORE(expr)                   \
  [](EQV7CulvertCalcs& c, double v) { \
    expr;                             \
    return true;                      \
  }
// Expands to two initialisers, the store function and `true` for the `site` member. It therefore
// has to stand last in its row.
#define SITE(field) STORE(c.m_siteData.field = v), true

// The table is searched from the top and the first equal label wins. Several labels may store into
// the same field, because the name of a row varies with the barrel type. Where one n covers the
// whole barrel, the rule writes both the main and the bottom n. The span and rise rules set the
// original dimension together with the current one, so the two agree after an edit.
const NumberRule kNumberRules[] = {
    {kDiameterLabel, Range::kNonNegative, Typed::kByDimension,
     STORE(c.m_span = c.m_originalSpan = c.m_rise = c.m_originalRise = v)},
    {kSpanLabel, Range::kNonNegative, Typed::kByDimension, STORE(c.m_span = c.m_originalSpan = v)},
    {kRiseLabel, Range::kNonNegative, Typed::kByDimension, STORE(c.m_rise = c.m_originalRise = v)},
    // Stored in inches; a bed at or above the crown is refused, 0 (no bed) always taken.
    {kEmbedmentDepthLabel, Range::kNonNegative, Typed::kByDimension,
     [](EQV7CulvertCalcs& c, double v) {
       // With a rise of 4 ft, 48 in gives 48 / 12 = 4.0 and is refused, while 47 in gives about
       // 3.92 and is stored. While the rise is still 0, every positive depth is refused. The test
       // comes before the assignment, so a refusal leaves the culvert unchanged.
       if (v > 0.0 && v / kInchesPerFoot >= c.m_rise) return false;
       c.m_embedmentDepth = v;
       // The embedded culvert's table may offer fewer entrance types or inlets than the current
       // selection assumes, so the selection is checked again once the new depth is stored.
       ClampEmbeddedInletSelection(c);
       return true;
     }},
    {kManningsNLabel, Range::kZeroToOne, Typed::kAsTyped,
     STORE(c.m_manningsN = c.m_bottomManningsN = v)},
    {kUpperNLabel, Range::kZeroToOne, Typed::kAsTyped,
     STORE(c.m_manningsN = c.m_bottomManningsN = v)},
    {kUpperMiddleNLabel, Range::kZeroToOne, Typed::kAsTyped,
     STORE(c.m_manningsN = c.m_bottomManningsN = v)},
    {kLowerNLabel, Range::kZeroToOne, Typed::kAsTyped,
     STORE(c.m_brokenBackData.m_runoutManningsN = v)},
    {kLowerNTopLabel, Range::kZeroToOne, Typed::kAsTyped,
     STORE(c.m_brokenBackData.m_runoutManningsN = v)},
    {kLowerNBottomLabel, Range::kZeroToOne, Typed::kAsTyped,
     STORE(c.m_brokenBackData.m_runoutBottomManningsN = v)},
    {kManningsNTopLabel, Range::kZeroToOne, Typed::kAsTyped, STORE(c.m_manningsN = v)},
    {kUpperNTopLabel, Range::kZeroToOne, Typed::kAsTyped, STORE(c.m_manningsN = v)},
    {kUpperMiddleNTopLabel, Range::kZeroToOne, Typed::kAsTyped, STORE(c.m_manningsN = v)},
    {kManningsNBottomLabel, Range::kZeroToOne, Typed::kAsTyped, STORE(c.m_bottomManningsN = v)},
    {kUpperNBottomLabel, Range::kZeroToOne, Typed::kAsTyped, STORE(c.m_bottomManningsN = v)},
    {kUpperMiddleNBottomLabel, Range::kZeroToOne, Typed::kAsTyped, STORE(c.m_bottomManningsN = v)},
    {kFaceWidthLabel, Range::kNonNegative, Typed::kMillimetres,
     STORE(c.m_faceWidth = v; if (!c.m_miteredFace) c.m_miteredCrestLength = v)},
    {kSideTaperLabel, Range::kFourToSix, Typed::kAsTyped, STORE(c.m_sideTaper = v)},
    {kFaceHeightLabel, Range::kNonNegative, Typed::kMillimetres, STORE(c.m_faceHeight = v)},
    {kTaperedDepressionSlopeLabel, Range::kTwoToThree, Typed::kAsTyped,
     STORE(c.m_faceDepressionSlope = v)},
    {kThroatDepressionLabel, Range::kNonNegative, Typed::kMillimetres, STORE(c.m_depression = v)},
    {kDepressionLabel, Range::kNonNegative, Typed::kMillimetres, STORE(c.m_depression = v)},
    {kDepressionSlopeLabel, Range::kTwoToThree, Typed::kAsTyped, STORE(c.m_depressionSlope = v)},
    {kCrestWidthLabel, Range::kNonNegative, Typed::kMillimetres, STORE(c.m_crestWidth = v)},
    {kMiteredCrestLengthLabel, Range::kNonNegative, Typed::kMillimetres,
     STORE(c.m_miteredCrestLength = v)},
    {kUpstreamStationLabel, Range::kAny, Typed::kMetres, SITE(m_upstreamStation)},
    {kUpstreamElevationLabel, Range::kAny, Typed::kMetres, SITE(m_upstreamElevation)},
    {kDownstreamStationLabel, Range::kAny, Typed::kMetres, SITE(m_downstreamStation)},
    {kDownstreamElevationLabel, Range::kAny, Typed::kMetres, SITE(m_downstreamElevation)},
    {kInletStationLabel, Range::kAny, Typed::kMetres, SITE(m_inletStation)},
    {kInletElevationLabel, Range::kAny, Typed::kMetres, SITE(m_inletElevation)},
    {kOutletStationLabel, Range::kAny, Typed::kMetres, SITE(m_outletStation)},
    {kOutletElevationLabel, Range::kAny, Typed::kMetres, SITE(m_outletElevation)},
    {kBreakStationLabel, Range::kAny, Typed::kMetres, SITE(m_breakStation)},
    {kBreakElevationLabel, Range::kAny, Typed::kMetres, SITE(m_breakElevation)},
    {kUpperBreakStationLabel, Range::kAny, Typed::kMetres, SITE(m_upperBreakStation)},
    {kUpperBreakElevationLabel, Range::kAny, Typed::kMetres, SITE(m_upperBreakElevation)},
    {kLowerBreakStationLabel, Range::kAny, Typed::kMetres, SITE(m_lowerBreakStation)},
    {kLowerBreakElevationLabel, Range::kAny, Typed::kMetres, SITE(m_lowerBreakElevation)},
    // H:V, the same in both systems.
    {kUpstreamEmbankmentSlopeLabel, Range::kNonNegative, Typed::kAsTyped,
     SITE(m_upstreamEmbankmentSlope)},
    {kDownstreamEmbankmentSlopeLabel, Range::kNonNegative, Typed::kAsTyped,
     SITE(m_downstreamEmbankmentSlope)},
};

#undef SITE
#undef STORE

// ---- choices ----

void ApplyShapeChange(EQV7CulvertCalcs& c) {
  // The lists hang on one another: materials belong to the shape, entrance types to the material
  // and inlets to the entrance type. A new shape therefore resets them in that order to their
  // first entries. Material and entrance type count from 1 and the inlet from 0, which is why the
  // arguments differ.
  ApplyShapeMaterial(c, 1);
  c.m_span = c.m_originalSpan = c.m_rise = c.m_originalRise = 0.0;
  ApplyShapeEntranceType(c, 1);
  ApplyShapeInlet(c, 0);
  c.m_taperedInletEdge = 1;
  // The outline stays as entered: it is held in ft whatever the display units.
  for (EQV7CulvertCalcs::Table* table : {&c.m_shapeStations, &c.m_shapeCrowns, &c.m_shapeInverts}) {
    // An empty table stays empty. Any other is brought to the full number of rows, and each row to
    // the full number of columns, with zeros only in the cells that are added. Rows created by the
    // first resize start out empty, so the second resize is needed before a column can be written.
    if (table->empty()) continue;
    table->resize(kOutlineTableRows);
    for (std::vector<double>& points : *table) points.resize(kOutlineTableColumns, 0.0);
  }
  // The material's n is set first and the size values are copied last, so whatever the chosen size
  // supplies replaces the defaults set above.
  ApplyMaterialManningsN(c, false);
  RefreshCulvertSizeFromShapeDb(c);
}

// `material` counts from 1. The entrance type and inlet go back to their first entries because the
// old choices index lists of the previous material. Span and rise are cleared before the refresh,
// so they stay 0 if the database has no size to copy.
void ApplyMaterialChange(EQV7CulvertCalcs& c, int material) {
  ApplyShapeMaterial(c, material);
  ApplyMaterialManningsN(c, false);
  ApplyShapeEntranceType(c, 1);
  c.m_span = c.m_rise = 0.0;  // the full span and rise stay as entered
  ApplyShapeInlet(c, 0);
  c.m_taperedInletEdge = 1;
  RefreshCulvertSizeFromShapeDb(c);
}

// The counterpart of NumberRule for drop-down rows. `index` is the position in the list counted
// from 0, and ReadCulvertInputGrid filters out negative ones before calling `store`.
struct ChoiceRule {
  const char* label;
  bool (*store)(EQV7CulvertCalcs&, int index);  // false refuses the choice
  bool anyShape = false;  // read whether or not the database holds the culvert's shape
};

// Indexes become stored codes in three ways: shape, materials, tapered edge and site data option
// are kept as index + 1, the inlet configuration keeps the index itself, and the two on/off rows
// store whether the index is not 0.
const ChoiceRule kChoiceRules[] = {
    {kShapeLabel,
     [](EQV7CulvertCalcs& c, int i) {
       // With 5 shapes in the database the indexes 0 to 4 are taken and become the codes 1 to 5.
       // The check comes before the code is changed, because ApplyShapeChange then resets
       // everything that depended on the old shape.
       if (i >= static_cast<int>(g_shapeDatabase.size())) return false;
       c.m_shapeCode = i + 1;
       ApplyShapeChange(c);
       return true;
     },
     true},
    {kMaterialLabel,
     [](EQV7CulvertCalcs& c, int i) {
       ApplyMaterialChange(c, i + 1);
       return true;
     }},
    {kUpperSectionMaterialLabel,
     [](EQV7CulvertCalcs& c, int i) {
       ApplyMaterialChange(c, i + 1);
       return true;
     }},
    {kUpperMiddleSectionMaterialLabel,
     [](EQV7CulvertCalcs& c, int i) {
       ApplyMaterialChange(c, i + 1);
       return true;
     }},
    {kLowerSectionMaterialLabel,
     [](EQV7CulvertCalcs& c, int i) {
       // The lower section shares the barrel's shape and size, so only its own material, name and
       // n change here. The entrance, the inlet and the dimensions are left alone, unlike in
       // ApplyMaterialChange.
       c.m_brokenBackData.m_runoutMaterial = i + 1;
       c.m_brokenBackData.m_runoutMaterialName = GetShapeMaterialName(c, i + 1);
       ApplyMaterialManningsN(c, true);
       return true;
     }},
    {kInletConfigurationLabel,
     [](EQV7CulvertCalcs& c, int i) {
       ApplyShapeInlet(c, i);
       return true;
     }},
    {kTaperedInletEdgeLabel,
     [](EQV7CulvertCalcs& c, int i) {
       c.m_taperedInletEdge = i + 1;
       return true;
     }},
    {kInletDepressionLabel,
     [](EQV7CulvertCalcs& c, int i) {
       c.m_inletDepression = i != 0;
       return true;
     }},
    {kMiteredFaceLabel,
     [](EQV7CulvertCalcs& c, int i) {
       c.m_miteredFace = i != 0;
       // Without a mitered face the crest length equals the face width. The face width rule keeps
       // the two equal in the same way while this is off, and once it is on the crest length can
       // be entered separately.
       if (i == 0) c.m_miteredCrestLength = c.m_faceWidth;
       return true;
     }},
    {kSiteDataOptionLabel,
     [](EQV7CulvertCalcs& c, int i) {
       c.m_siteData.m_siteDataOption = i + 1;
       return true;
     },
     true},
};

// "Culvert Type": a broken-back type by its text, else an entrance type by its index.
bool ReadCulvertType(EQV7CulvertCalcs& c, const std::string& shown, int index) {
  SiteData& site = c.m_siteData;
  // Read before SetBrokenBackType replaces it, because the break points are carried over only when
  // switching between the single and the double type.
  const int before = c.m_brokenBackData.m_brokenBackType;
  if (shown == kSingleBrokenBackOption) {
    ApplyShapeEntranceType(c, 1);
    c.m_brokenBackData.SetBrokenBackType(1);
    site.m_siteDataOption = 2;
    // A double barrel with its upper break at station 40 and elevation 95 keeps that point as the
    // single break. If either value of the single break is already 0.01 or more, it counts as
    // entered and nothing is copied.
    if (before == 2 && site.m_breakStation < kUnsetBreakPoint &&
        site.m_breakElevation < kUnsetBreakPoint) {
      site.m_breakStation = site.m_upperBreakStation;
      site.m_breakElevation = site.m_upperBreakElevation;
    }
  } else if (shown == kDoubleBrokenBackOption) {
    ApplyShapeEntranceType(c, 1);
    c.m_brokenBackData.SetBrokenBackType(2);
    site.m_siteDataOption = 2;
    // The reverse of the single case: the one break becomes the upper break of the double barrel.
    // The lower break is not filled in and has to be entered.
    if (before == 1 && site.m_upperBreakStation < kUnsetBreakPoint &&
        site.m_upperBreakElevation < kUnsetBreakPoint) {
      site.m_upperBreakStation = site.m_breakStation;
      site.m_upperBreakElevation = site.m_breakElevation;
    }
  } else {
    // Only this branch uses the index, since the broken-back types are recognised by their text.
    // The test precedes every change, so a refused choice leaves the culvert as it was.
    if (index < 0) return false;
    c.m_brokenBackData.SetBrokenBackType(0);
    ApplyShapeEntranceType(c, index + 1);
  }
  // The test runs after the branches above so that it sees the new type. Clearing the bed can
  // change which entrance types and inlets are offered, so the selection is clamped again.
  if (IsBrokenBack(c)) {
    c.m_embedmentDepth = 0.0;  // a broken-back barrel carries no bed
    ClampEmbeddedInletSelection(c);
  }
  return true;
}

}  // namespace

bool ReadCulvertInputGrid(EQV7CulvertCalcs& culvert, CSpreadSheetZOLT& grid, int& row,
                          int position) {
  (void)position;  // kept for the callers: it chose the outline column that is no longer rescaled
  // The label alone decides how the row is read. The tests below run in turn, and a matching label
  // returns at once whether its value is stored or refused, so a label never falls through to a
  // later rule.
  const std::string label = SheetRowLabel(grid, row);
  // Without its shape in the database only the name, the shape and the site rows are read.
  const bool shapeKnown = CulvertShape(culvert) != nullptr;
  if (label == kNameLabel) {
    if (grid.GetCellKind(row, kValueColumn) != kCellKindPlain) return false;
    culvert.m_name = grid.GetText(row, kValueColumn);
    return true;
  }
  for (const ChoiceRule& rule : kChoiceRules) {
    if (label != rule.label) continue;
    if (!shapeKnown && !rule.anyShape) return false;
    const int index = SheetRowChoice(grid, row);
    // A row without a valid choice gives a negative index and is refused here, which lets the
    // choice rules add 1 without checking first.
    return index >= 0 && rule.store(culvert, index);
  }
  // The shape test comes first in the condition, so with an unknown shape ReadCulvertType is never
  // called and nothing is changed.
  if (label == kCulvertTypeLabel)
    return shapeKnown &&
           ReadCulvertType(culvert, grid.GetText(row, kValueColumn), SheetRowChoice(grid, row));
  if (label == kNumberOfBarrelsLabel) {
    const std::optional<double> typed = SheetRowNumber(grid, row);
    // The finite test has to come before the comparison and the cast, because converting an
    // infinite or undefined number to int has no defined result. 3 and 3.0 are taken, while 2.5, 0
    // and 100 are refused. This row does not depend on the shape being known.
    if (!typed || !InRange(Range::kAny, *typed) || *typed != std::floor(*typed) ||
        *typed < kMinBarrels || *typed > kMaxBarrels)
      return false;
    culvert.m_siteData.m_numberOfBarrels = static_cast<int>(*typed);
    return true;
  }
  for (const NumberRule& rule : kNumberRules) {
    if (label != rule.label) continue;
    if (!shapeKnown && !rule.site) return false;
    const std::optional<double> typed = SheetRowNumber(grid, row);
    if (!typed) return false;
    // Conversion precedes the range check, so the check and the store function both work on the
    // value in the record's units.
    const double value = StoredValue(culvert, label, rule.typed, *typed);
    if (!InRange(rule.range, value)) return false;
    return rule.store(culvert, value);
  }
  return false;
}

std::string CulvertInputRefusalReason(const std::string& label) {
  if (label == kNumberOfBarrelsLabel)
    return label + " must be a whole number from " + std::to_string(kMinBarrels) + " to " +
           std::to_string(kMaxBarrels) + ".";
  // Handled ahead of the table because its range only says "not negative", while the store
  // function also refuses a bed that reaches the crown.
  if (label == kEmbedmentDepthLabel)
    return label + " cannot be negative, and the bed must lie below the crown.";
  for (const NumberRule& rule : kNumberRules) {
    if (label != rule.label) continue;
    // The wording has to follow the limits in InRange, so a change to a range there needs the same
    // change here.
    switch (rule.range) {
      case Range::kAny: return label + " must be a number.";
      case Range::kNonNegative: return label + " cannot be negative.";
      case Range::kZeroToOne: return label + " must be between 0 and 1.";
      case Range::kTwoToThree: return label + " must be between 2 and 3.";
      case Range::kFourToSix: return label + " must be between 4 and 6.";
    }
  }
  return std::string();
}

void ApplyMaterialManningsN(EQV7CulvertCalcs& culvert, bool lowerSection) {
  brokenBack::BrokenBackData& lower = culvert.m_brokenBackData;
  // The lower section looks up its own runout material code, the upper one the culvert's material.
  // When the database has no such material, every n stays as it is.
  const ShapeDbMaterial* material =
      lowerSection ? CulvertMaterial(culvert, lower.m_runoutMaterial) : CulvertMaterial(culvert);
  if (!material) return;
  const bool bottomGiven = material->m_manningsBottom > 0.0;  // -1 marks none
  if (lowerSection) {
    lower.m_runoutManningsN = material->m_mannings;
    if (bottomGiven) lower.m_runoutBottomManningsN = material->m_manningsBottom;
    return;
  }
  culvert.m_manningsN = material->m_mannings;
  if (bottomGiven) culvert.m_bottomManningsN = material->m_manningsBottom;
  // Set for the upper section only, since the lower branch has already returned.
  culvert.m_manningsNSet = true;
}

void ClampEmbeddedInletSelection(EQV7CulvertCalcs& culvert) {
  const ShapeDbMaterial* material = EmbeddedCulvertMaterial(culvert);
  if (!material) return;
  // The entrance type counts from 1, so it is out of range only when greater than the list's size:
  // of 3 types, 3 stays and 4 goes back to 1.
  if (culvert.m_inletType > static_cast<int>(material->m_entranceTypes.size()))
    ApplyShapeEntranceType(culvert, 1);
  // Looked up after the correction above, which may have changed m_inletType. The inlet counts
  // from 0, so an index equal to the list's size is already out of range. With no entrance types
  // the pointer is null and the inlet stays.
  const ShapeDbEntranceType* type = At(material->m_entranceTypes, culvert.m_inletType - 1);
  if (type && culvert.m_inletConfiguration >= static_cast<int>(type->m_inlets.size()))
    ApplyShapeInlet(culvert, 0);
}

void RefreshCulvertSizeFromShapeDb(EQV7CulvertCalcs& culvert) {
  if (g_shapeDatabase.empty()) return;
  const int shapes = static_cast<int>(g_shapeDatabase.size());
  // Every level is clamped before the next is looked up, because the valid range of each index
  // depends on the entry chosen above it. Shape and material are codes from 1, so the last entry
  // equals the count.
  if (culvert.m_shapeCode > shapes) culvert.m_shapeCode = shapes;
  const ShapeDbShape* shape = CulvertShape(culvert);
  if (!shape || shape->m_materials.empty()) return;
  const int materials = static_cast<int>(shape->m_materials.size());
  if (culvert.m_material > materials) ApplyShapeMaterial(culvert, materials);
  const ShapeDbMaterial* material = CulvertMaterial(culvert);
  if (!material || material->m_categories.empty()) return;
  const int categories = static_cast<int>(material->m_categories.size());
  // Category and size table count from 0, so of 3 entries an index of 5 becomes 2. A negative
  // index is not raised; At returns null for it and the refresh ends there.
  if (culvert.m_sizeCategory >= categories) culvert.m_sizeCategory = categories - 1;
  const ShapeDbCategory* category = At(material->m_categories, culvert.m_sizeCategory);
  if (!category || category->m_englishTables.empty()) return;
  const int tables = static_cast<int>(category->m_englishTables.size());
  if (culvert.m_sizeTable >= tables) culvert.m_sizeTable = tables - 1;
  const ShapeDbSizeTable* table = At(category->m_englishTables, culvert.m_sizeTable);
  // The first parameter's list of values gives the number of sizes in the table, so it must have
  // at least one before a size can be chosen.
  if (!table || table->m_parameters.empty() || table->m_parameters.front().m_values.empty()) return;
  if (culvert.m_sizeIndex >= static_cast<int>(table->m_parameters.front().m_values.size()))
    culvert.m_sizeIndex = 0;
  ApplyShapeSize(culvert.m_shapeCode, culvert.m_material, culvert.m_sizeCategory,
                 culvert.m_sizeTable, culvert.m_sizeIndex, culvert);
}

void LoadCulvertShapeGeometry(EQV7CulvertCalcs& culvert, int position) {
  // A negative position falls back to the current culvert and then to column 0. The upper limit is
  // tested afterwards, so it covers the looked-up index as well.
  int column = position < 0 ? GetCurrentCulvertIndex() : position;
  if (column < 0) column = 0;
  if (column >= kCulvertColumns) return;
  // Each step yields null when the one before it did, so a gap anywhere in the selection ends at
  // the single test below. The indexes are not clamped here; RefreshCulvertSizeFromShapeDb does
  // that.
  const ShapeDbMaterial* material = CulvertMaterial(culvert);
  const ShapeDbCategory* category =
      material ? At(material->m_categories, culvert.m_sizeCategory) : nullptr;
  const ShapeDbSizeTable* table =
      category ? At(category->m_englishTables, culvert.m_sizeTable) : nullptr;
  const std::vector<DoubleTriple>* points =
      table ? At(table->m_pointSets, culvert.m_sizeIndex) : nullptr;
  if (!points) return;
  // Every row the copy writes must hold the column.
  const std::size_t c = static_cast<std::size_t>(column);
  // All three tables are checked before any is written, so a table that is too small cannot leave
  // the outline half replaced.
  for (const EQV7CulvertCalcs::Table* t :
       {&culvert.m_shapeStations, &culvert.m_shapeCrowns, &culvert.m_shapeInverts}) {
    if (t->size() < static_cast<std::size_t>(kOutlinePoints) + 1) return;
    // With a table of 21 rows, 19 points reach row 19, while 25 points are cut to row 20. Row 0 is
    // not used for points, hence the minus 1, which cannot wrap below zero because the size was
    // tested first. The larger of this and 19 is checked, so a short point set still needs the
    // full 19 rows.
    const std::size_t written =
        std::min(points->size(), std::min(t->size(), kOutlineTableRows) - 1);
    const std::size_t last = std::max(written, static_cast<std::size_t>(kOutlinePoints));
    for (std::size_t r = 1; r <= last; ++r)
      if ((*t)[r].size() <= c) return;
  }
  ApplyShapeGeometry(culvert.m_shapeCode, culvert.m_material, culvert.m_sizeCategory,
                     culvert.m_sizeTable, culvert.m_sizeIndex, culvert, column);
}
