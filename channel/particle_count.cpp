#include "channel/particle_count.h"

#include <algorithm>
#include <cmath>

#include "channel/profile_database.h"
#include "channel/riprap_class.h"
#include "foundation/text/card_format.h"
#include "foundation/numbers/units.h"
#include "platform/desktop/busy_hook.h"

namespace WolmanCountCalcs {

namespace {

const char* const kGradationKeywords[] = {
    "GRADATIONTYPE", "COUNTTYPE",    "PARTICLES",     "WOLMANNAME",         "WOLMANNOTES",
    "LATITUDE",      "LONGITUDE",    "GRADATIONNAME", "WOLMANCOUNTGUID",    "RIPRAPINDEX",
    "PARTICLESIZE",  "RIPRAPUPPER",  "RIPRAPLOWER",   "TRANSECTS",          "ENDPARTICLECOUNT",
    "IMAGECOUNTS",   "ALLOWONLYONE", "IMAGEGUID",     "ENDWOLMANCOUNTCALC",
};
static_assert(sizeof(kGradationKeywords) / sizeof(kGradationKeywords[0]) == kCardNotAGradationCard,
              "one keyword per card id");

}  // namespace

GradationCardId GetGradationCardId(const std::string& a_keyword) {
  // The older name card of a Wolman count.
  if (IEqualsLiteral(a_keyword, "NAME")) return kCardWolmanName;
  return static_cast<GradationCardId>(RecogniseKeyword(a_keyword, kGradationKeywords));
}

namespace ParticleCountCalcs {

namespace {

// Upper bounds of the pebble count's fixed size classes (in), after the leading 0: a sqrt-2
// series from 3 in, rounded to the quarter inch, and an open top class.
const double kFixedClassBounds[] = {3, 4.25, 6, 8.5, 12, 17, 24, 34, 48, 68, 96, 10000000};
// Fixed classes: a D5 or D15 below this is reported as 0.
constexpr double kSmallestFixedSize = 3;  // in
// Sizes at or below this are not particles when the sqrt-2 classes are built.
constexpr double kNoSize = 1e-8;               // in
constexpr double kNoParticleSmallest = 10000;  // in
// More sqrt-2 classes than finite sizes between kNoSize and the largest double can need.
constexpr int kMaxSqrt2Classes = 4096;

// Where the characteristic sizes are read: percent smaller on a riprap curve, and the
// fraction finer of a particle count.
const double kDPercents[kDValueCount] = {5, 15, 50, 85, 100};
const double kDFractions[kDValueCount] = {0.05, 0.15, 0.5, 0.85, 1.0};

const char* const kRomanNumerals[] = {"I", "II", "III", "IV", "V", "VI", "VII", "VIII", "IX", "X"};

void SetupTransect(XYSeries::EXYSeries& a_transect, int a_number, const std::string& a_units) {
  a_transect.m_seriesName = "Transect " + std::to_string(a_number);
  a_transect.m_enableX = false;
  a_transect.m_yName = "Intermediate Dimension";
  a_transect.m_yUnits = "in";
  a_transect.m_yConvert = "mm";
  a_transect.m_showYUnits = a_units;
  a_transect.m_incremental = false;
  a_transect.m_enableIncremental = false;
  a_transect.m_enableMin = false;
  a_transect.m_enableMax = false;
}

// Loads the table with size as a function of the abscissa and reads the five sizes; curves
// that are empty or of unequal lengths leave the sizes as they were.
void InterpolateDValues(const std::vector<double>& a_abscissa, const std::vector<double>& a_sizes,
                        const double (&a_at)[kDValueCount],
                        InterpolateXYQV::EXYInterpolate& a_table,
                        std::array<double, kDValueCount>& a_dValues) {
  if (!a_table.SetData(a_abscissa, a_sizes)) return;
  for (int i = 0; i < kDValueCount; ++i) {
    double size = 0;
    if (a_table.Interpolate(a_at[i], size, true)) a_dValues[static_cast<std::size_t>(i)] = size;
  }
}

// Bound k of the sqrt-2 classes: s * sqrt(2)^k, exact at the even powers.
double Sqrt2Bound(double a_smallest, int a_k) {
  const double bound = std::ldexp(a_smallest, a_k / 2);
  return a_k % 2 == 1 ? bound * std::sqrt(2.0) : bound;
}

void RebuildCumulative(const std::vector<int>& a_counts, std::vector<int>& a_cumulative) {
  a_cumulative.assign(a_counts.size(), 0);
  int sum = 0;
  for (std::size_t k = 0; k < a_counts.size(); ++k) {
    sum += a_counts[k];
    a_cumulative[k] = sum;
  }
}

}  // namespace

EParticleCountCalcs::EParticleCountCalcs() {
  const std::string units = EProfileDatabase().GetGradationUnits();
  SetupGradationCurve(m_upperCurve, units);
  SetupGradationCurve(m_lowerCurve, units);
  m_imageGuid.valid = true;  // the nil identifier
}

bool EParticleCountCalcs::HasTransects() const { return !m_transects.empty(); }

bool EParticleCountCalcs::Compute(bool& /*a_flag*/) {
  ScopedBusyCursor busy;
  if (m_gradationType != kParticleCount) {
    ComputeRiprap();
  } else {
    ComputeParticleCount();
  }
  return true;
}

bool EParticleCountCalcs::ComputeDefault() {
  bool flag = false;
  return Compute(flag);
}

void EParticleCountCalcs::ComputeRiprap() {
  if (m_riprapIndex != kUserDefinedRiprap) {
    EProfileDatabase db;
    const SettingsProfile profile = db.GetSelectedProfile();
    const std::vector<RiprapClass>& classes = profile.m_riprapClasses;
    // No class to take the curves from: the gradation is the user's, curves as entered.
    if (m_riprapIndex < kUserDefinedRiprap || classes.empty()) {
      m_riprapIndex = kUserDefinedRiprap;
    } else {
      const int last = static_cast<int>(classes.size()) - 1;
      if (m_riprapIndex > last) m_riprapIndex = last;
      const RiprapClass& riprap = classes[static_cast<std::size_t>(m_riprapIndex)];
      m_upperCurve = riprap.m_upper;
      m_lowerCurve = riprap.m_lower;
    }
  }
  std::string label;
  const bool userDefined = m_riprapIndex == kUserDefinedRiprap;
  if (userDefined) {
    label = "Riprap: User-Defined";
  } else {
    // The label names the class the curves came from (position 0 is "Class I").
    label = "Riprap: Class ";
    const int numerals = static_cast<int>(sizeof(kRomanNumerals) / sizeof(kRomanNumerals[0]));
    if (m_riprapIndex < numerals) label += kRomanNumerals[m_riprapIndex];
  }
  m_upperCurve.m_viewOnly = !userDefined;
  m_lowerCurve.m_viewOnly = !userDefined;
  m_upperCurve.m_seriesName = label + " Upper Range";
  m_lowerCurve.m_seriesName = label + " Lower Range";
  InterpolateDValues(m_upperCurve.m_yValues, m_upperCurve.m_xValues, kDPercents, m_upperTable,
                     m_dValues);
  InterpolateDValues(m_lowerCurve.m_yValues, m_lowerCurve.m_xValues, kDPercents, m_lowerTable,
                     m_lowerDValues);
}

void EParticleCountCalcs::ComputeParticleCount() {
  std::vector<double> sizes;
  for (const XYSeries::EXYSeries& transect : m_transects) {
    const std::size_t n = static_cast<std::size_t>(transect.GetNumPoints());
    sizes.insert(sizes.end(), transect.m_yValues.begin(),
                 transect.m_yValues.begin() + static_cast<std::ptrdiff_t>(n));
  }

  m_classUpperBounds.assign(1, 0.0);
  if (m_countType == kFixedClasses) {
    m_classUpperBounds.insert(m_classUpperBounds.end(), std::begin(kFixedClassBounds),
                              std::end(kFixedClassBounds));
  } else {
    // Sizes that are not finite would keep the classes from ever reaching the largest.
    double smallest = kNoParticleSmallest;
    double largest = 0;
    bool found = false;
    for (const double size : sizes) {
      if (!std::isfinite(size)) continue;
      if (size > kNoSize && (!found || size < smallest)) {
        smallest = size;
        found = true;
      }
      largest = std::max(largest, size);
    }
    for (int k = 1; k <= kMaxSqrt2Classes; ++k) {
      const double bound = Sqrt2Bound(smallest, k);
      m_classUpperBounds.push_back(bound);
      if (bound >= largest) break;
    }
  }

  // Class k holds the sizes above bound k-1 up to and including bound k; class 0 none.
  const std::size_t classes = m_classUpperBounds.size();
  m_classCounts.assign(classes, 0);
  for (const double size : sizes) {
    const std::size_t k = static_cast<std::size_t>(
        std::lower_bound(m_classUpperBounds.begin(), m_classUpperBounds.end(), size) -
        m_classUpperBounds.begin());
    if (k >= 1 && k < classes) ++m_classCounts[k];
  }
  RebuildCumulative(m_classCounts, m_cumulativeCounts);

  // Every particle counts in the total, also those outside the classes.
  double total = static_cast<double>(sizes.size());
  if (m_weightBySize) {
    bool flag = false;
    WeightCountsBySize(flag);
    total = m_cumulativeCounts.back();
  }
  m_cumulativeFractions.assign(classes, 0.0);
  if (total > 0) {
    for (std::size_t k = 0; k < classes; ++k) {
      m_cumulativeFractions[k] = m_cumulativeCounts[k] / total;
    }
  }

  InterpolateDValues(m_cumulativeFractions, m_classUpperBounds, kDFractions, m_upperTable,
                     m_dValues);
  if (m_countType == kFixedClasses) {
    if (m_dValues[kD5] < kSmallestFixedSize) m_dValues[kD5] = 0;
    if (m_dValues[kD15] < kSmallestFixedSize) m_dValues[kD15] = 0;
  }

  m_classUpperBounds.erase(m_classUpperBounds.begin());
  m_classCounts.erase(m_classCounts.begin());
  m_cumulativeCounts.erase(m_cumulativeCounts.begin());
  m_cumulativeFractions.erase(m_cumulativeFractions.begin());
}

bool EParticleCountCalcs::WeightCountsBySize(bool& /*a_flag*/) {
  const std::size_t classes = std::min(m_classCounts.size(), m_classUpperBounds.size());
  if (classes == 0 || m_cumulativeCounts.empty()) return true;
  std::vector<double> weights(classes, 0.0);
  double totalWeight = 0;
  for (std::size_t k = 0; k < classes; ++k) {
    const double lower = ConvertUnits("in", "mm", m_classUpperBounds[k]);
    const double upper = ConvertUnits("in", "mm", m_classUpperBounds[k + 1 < classes ? k + 1 : k]);
    weights[k] = m_classCounts[k] * std::pow(std::sqrt(lower * upper), m_sizeExponent);
    totalWeight += weights[k];
  }
  // Without any weight there is nothing to spread by: the counts stay.
  if (!(totalWeight > 0) || !std::isfinite(totalWeight)) return true;

  const double particles = m_cumulativeCounts.back();
  double remainder = 0;
  for (std::size_t k = 0; k < classes; ++k) {
    const double share = particles * weights[k] / totalWeight;
    const double whole = std::floor(share);
    m_classCounts[k] = static_cast<int>(whole);
    remainder += share - whole;
    if (remainder >= 1.0 - 1e-6) {
      ++m_classCounts[k];
      remainder -= 1.0;
    }
  }
  RebuildCumulative(m_classCounts, m_cumulativeCounts);
  return true;
}

void EParticleCountCalcs::AddTransect() {
  XYSeries::EXYSeries transect;
  SetupTransect(transect, static_cast<int>(m_transects.size()) + 1,
                EProfileDatabase().GetGradationUnits());
  m_transects.push_back(transect);
}

void EParticleCountCalcs::ApplyRiprapIndex(const int& a_index) {
  m_transects.clear();
  AddTransect();
  m_riprapIndex = a_index;
  ComputeDefault();
}

bool EParticleCountCalcs::WriteToFile(FILE* a_file) {
  WriteTextCardLiteral("\tGRADATIONNAME", m_gradationName, a_file);
  CardPrintf(a_file, "\t%-20s %i\n", "GRADATIONTYPE", m_gradationType);
  CardPrintf(a_file, "\t%-20s %i\n", "COUNTTYPE", m_countType);
  CardPrintf(a_file, "\t%-20s %i\n", "RIPRAPINDEX", m_riprapIndex);
  CardPrintf(a_file, "\t%-20s %-8lf\n", "PARTICLESIZE", m_particleSize);
  CardPrintf(a_file, "\t%-20s\n", "RIPRAPUPPER");
  m_upperCurve.WriteToFile(a_file);
  CardPrintf(a_file, "\t%-20s\n", "RIPRAPLOWER");
  m_lowerCurve.WriteToFile(a_file);
  CardPrintf(a_file, "\t%-20s %i\n", "TRANSECTS", static_cast<int>(m_transects.size()));
  for (XYSeries::EXYSeries& transect : m_transects) transect.WriteToFile(a_file);
  CardPrintf(a_file, "%-20s %-s\n", "IMAGEGUID", GetImageGuidText().c_str());
  CardPrintf(a_file, "\tENDPARTICLECOUNT\n");
  return std::ferror(a_file) == 0;
}

bool EParticleCountCalcs::ReadFromFile(FILE* a_file) {
  for (;;) {
    KeywordCard card;
    const bool gotLine = ReadKeywordCard(a_file, card);
    switch (GetGradationCardId(card.keyword)) {
      case kCardGradationType: m_gradationType = CardAtoi(card.value); break;
      case kCardCountType: m_countType = CardAtoi(card.value); break;
      case kCardGradationName: m_gradationName = ReadTextCardValue(card.rest, a_file); break;
      case kCardRiprapIndex: ApplyRiprapIndex(CardAtoi(card.value)); break;
      case kCardParticleSize: m_particleSize = CardAtof(card.value); break;
      case kCardRiprapUpper: m_upperCurve.ReadFromFile(a_file); break;
      case kCardRiprapLower: m_lowerCurve.ReadFromFile(a_file); break;
      case kCardTransects: {
        // A damaged count must not allocate without bound; reading stops at end of file.
        const int count = ClampCardCount(CardAtoi(card.value));
        m_transects.clear();
        for (int i = 0; i < count; ++i) {
          if (CardFileAtEnd(a_file)) return false;
          AddTransect();
          if (!m_transects.back().ReadFromFile(a_file)) return false;
        }
        break;
      }
      case kCardImageGuid: SetImageGuidFromText(card.value); break;
      case kCardEndParticleCount: return true;
      default: break;
    }
    if (!gotLine) return false;
  }
}

std::string EParticleCountCalcs::GetImageGuidText() const { return GuidToString(m_imageGuid); }

bool EParticleCountCalcs::SetImageGuidFromText(const std::string& a_text) {
  StringToGuid(m_imageGuid, a_text);
  return m_imageGuid.valid;
}

}  // namespace ParticleCountCalcs
}  // namespace WolmanCountCalcs
