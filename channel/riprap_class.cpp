/*
 * Supplies riprap gradation bands from two sources: the built-in table of ten classes and the
 * keyword cards of a database file. Both constructors set up the axes of the two curves before any
 * point is added. ReadCards then fills the object field by field, handing the stream to a curve
 * for each limit block and taking it back afterwards.
 */
#include "channel/riprap_class.h"

#include "foundation/text/card_format.h"

namespace {

// The position in this table is cast straight to RiprapClassCardId, so the order must match the
// enum. The assertion below catches a missing entry but not two swapped ones.
const char* const kRiprapClassKeywords[] = {
    "RIPRAPCLASSNAME", "RIPRAPCLASSNUMBER", "UPPERLIMIT", "LOWERLIMIT", "ENDRIPRAPCLASS",
};
static_assert(sizeof(kRiprapClassKeywords) / sizeof(kRiprapClassKeywords[0]) ==
                  kCardNotARiprapClassCard,
              "one keyword per card id");

// The standard profile's riprap classes: lower / upper limit sizes (in) at 15, 50, 85 and
// 100 percent smaller.
struct DefaultClass {
  const char* name;
  double lower[4];
  double upper[4];
};
// Row i holds class number i + 1. In CLASS I, for example, the size that 15 percent is smaller
// than lies between 3 and 6 in.
const DefaultClass kDefaultClasses[] = {
    {"CLASS I", {3, 5, 7, 9}, {6, 8, 11, 15}},
    {"CLASS II", {6, 8, 11, 15}, {8, 11, 15, 21}},
    {"CLASS III", {8, 11, 15, 21}, {10, 14, 19, 27}},
    {"CLASS IV", {9, 14, 19, 27}, {12, 17, 23, 33}},
    {"CLASS V", {11, 17, 23, 33}, {15, 20, 28, 39}},
    {"CLASS VI", {13, 20, 28, 39}, {17, 23, 32, 45}},
    {"CLASS VII", {15, 23, 32, 45}, {20, 28, 38, 54}},
    {"CLASS VIII", {19, 28, 38, 54}, {25, 35, 47, 66}},
    {"CLASS IX", {22, 35, 47, 66}, {30, 41, 55, 78}},
    {"CLASS X", {26, 41, 55, 78}, {36, 48, 64, 90}},
};
const double kDefaultPercents[4] = {15, 50, 85, 100};  // %
// One past the ten table rows; an eleventh row would be matched first and hide this case.
constexpr int kUserDefinedClass = 11;

}  // namespace

// Only the shown unit follows the argument. Sizes stay stored in inches, so the table values go in
// unconverted.
void SetupGradationCurve(XYSeries::EXYSeries& a_curve, const std::string& a_gradationUnits) {
  a_curve.m_xName = "Intermediate Dimension";
  a_curve.m_yName = "Cumulative Percent Smaller";
  a_curve.m_xUnits = "in";
  a_curve.m_xConvert = "mm";
  a_curve.m_showXUnits = a_gradationUnits;
  a_curve.m_yUnits = "%";
  a_curve.m_yConvert = "%";
  a_curve.m_incremental = false;
  a_curve.m_enableIncremental = false;
  a_curve.m_enableMin = false;
  a_curve.m_enableMax = false;
  a_curve.m_enableX = true;
}

RiprapClassCardId GetRiprapClassCardId(const std::string& a_keyword) {
  return static_cast<RiprapClassCardId>(RecogniseKeyword(a_keyword, kRiprapClassKeywords));
}

RiprapClass::RiprapClass(const std::string& a_gradationUnits) : m_name("No Name") {
  SetupGradationCurves(a_gradationUnits);
}

// Number 3 takes row 2: "CLASS III", with upper points (10, 15), (14, 50), (19, 85) and (27, 100).
// A number outside 1 to 11 is still kept in m_number, but the name stays empty.
RiprapClass::RiprapClass(int a_number, const std::string& a_gradationUnits) : m_number(a_number) {
  SetupGradationCurves(a_gradationUnits);
  const int count = static_cast<int>(sizeof(kDefaultClasses) / sizeof(kDefaultClasses[0]));
  if (a_number >= 1 && a_number <= count) {
    const DefaultClass& c = kDefaultClasses[a_number - 1];
    m_name = c.name;
    for (int i = 0; i < 4; ++i) {
      m_upper.AddPoint(c.upper[i], kDefaultPercents[i], "");
      m_lower.AddPoint(c.lower[i], kDefaultPercents[i], "");
    }
  } else if (a_number == kUserDefinedClass) {
    m_name = "User Defined";
  }
}

void RiprapClass::SetupGradationCurves(const std::string& a_gradationUnits) {
  SetupGradationCurve(m_upper, a_gradationUnits);
  SetupGradationCurve(m_lower, a_gradationUnits);
  m_upper.m_logX = true;
  m_lower.m_logX = true;
}

bool RiprapClass::ReadCards(FILE* a_file) {
  for (;;) {
    KeywordCard card;
    const bool gotLine = ReadKeywordCard(a_file, card);
    // The card is acted on before gotLine is tested, so an end card delivered by the last read
    // still counts as a complete block.
    switch (GetRiprapClassCardId(card.keyword)) {
      case kCardRiprapClassName: m_name = ReadTextCardValue(card.rest, a_file); break;
      case kCardRiprapClassNumber: m_number = CardAtoi(card.value); break;
      case kCardUpperLimit: m_upper.ReadFromFile(a_file); break;
      case kCardLowerLimit: m_lower.ReadFromFile(a_file); break;
      case kCardEndRiprapClass: return true;
      default: break;
    }
    if (!gotLine) return false;
  }
}
