/*
 * Keeps a table of x, y, second y (yy) and name columns together with its display and unit
 * settings, and stores it as text cards, lines that begin with a keyword. WriteToFile puts out the
 * settings, then the counted lists, then ENDXYSERIES; ReadFromFile turns each keyword into an id
 * and fills the matching member until it meets that end card. The columns are separate vectors
 * that can differ in length: SetSize evens them out, but AddPoint and the reader do not. Flags
 * that exclude one another are set through their setters, in the reader too.
 */
#include "foundation/numbers/xy_series.h"

#include "foundation/text/card_format.h"

#include <algorithm>

namespace XYSeries {

namespace {

// The place of a word in this list is its card id, so the order has to follow the XYCARD_ ids.
// ReadFromFile would otherwise put a card's value into the wrong member.
const char* const kXYSeriesKeywords[] = {"SERIESNAME",
                                         "NOTE",
                                         "XNAME",
                                         "YNAME",
                                         "YYNAME",
                                         "XUNITS",
                                         "YUNITS",
                                         "YYUNITS",
                                         "SHOWXUNITS",
                                         "SHOWYUNITS",
                                         "XCONVERT",
                                         "YCONVERT",
                                         "YYCONVERT",
                                         "INCREMENTAL",
                                         "SHOWBLANKSNOTZEROS",
                                         "ENABLEINCREMENTAL",
                                         "ENABLEYMUSTINCREASE",
                                         "AUTOTOINCREMENTAL",
                                         "AUTOFROMINCREMENTAL",
                                         "MIN",
                                         "MAX",
                                         "ENABLEMIN",
                                         "ENABLEMAX",
                                         "ENABLEX",
                                         "ENABLEZ",
                                         "DISPLAYYY2NDAXIS",
                                         "READONLYX",
                                         "READONLYY",
                                         "READONLYYY",
                                         "ENABLESIZING",
                                         "VIEWNAMEONLY",
                                         "VIEWONLY",
                                         "VIEWXONLY",
                                         "VIEWYYONLY",
                                         "VIEWYONLY",
                                         "CONVERTUNITS",
                                         "FORCECONVERTUNITS",
                                         "FORCENOCONVERTUNITS",
                                         "XYSERIESXPRECISION",
                                         "XYSERIESYPRECISION",
                                         "XYSERIESZPRECISION",
                                         "EXTRASIZEINARRAYS",
                                         "XSERIES",
                                         "YSERIES",
                                         "YYSERIES",
                                         "NAMEVEC",
                                         "NAMEVECENTRY",
                                         "XYRED",
                                         "XYBLUE",
                                         "XYGREEN",
                                         "XYYRED",
                                         "XYYBLUE",
                                         "XYYGREEN",
                                         "PROFILE",
                                         "ENDPROFILE",
                                         "ENDXYSERIES"};

// Stops the build when a keyword is added without an id or the other way round. It compares the
// counts alone, so two swapped entries go unnoticed.
static_assert(sizeof kXYSeriesKeywords / sizeof kXYSeriesKeywords[0] == XYCARD_UNKNOWN,
              "the card ids follow the keyword list");

// The count comes first because ReadList uses it to know how many lines belong to the list; an
// empty list is a card with 0 and no lines. The lf format keeps six decimals, so 0.1234567 is
// stored as 0.123457.
void WriteList(const char* keyword, const std::vector<double>& values, FILE* file) {
  CardPrintf(file, "%-20s %-i\n", keyword, static_cast<int>(values.size()));
  for (const double v : values) CardPrintf(file, "%-8lf\n", v);
}

// Reads a count card's value lines into the list; false when the file ended first (the
// entries beyond the end are 0).
bool ReadList(const std::string& countWord, std::vector<double>& values, FILE* file) {
  // The count comes from the file, so it passes through ClampCardCount before it sizes the list
  // and bounds the loop.
  const int count = ClampCardCount(CardAtoi(countWord));
  values.assign(static_cast<std::size_t>(count), 0.0);
  std::string line, word;
  for (int i = 0; i < count; ++i) {
    if (!ReadCardLine(line, file)) return false;
    // The first word of a line is its value; whatever follows on that line is ignored.
    ReadNextToken(line, word);
    values[static_cast<std::size_t>(i)] = CardAtof(word);
  }
  return true;
}

}  // namespace

int GetXYSeriesCardId(const std::string& keyword) {
  return RecogniseKeyword(keyword, kXYSeriesKeywords);
}

// Copies only into a string that already has the right length: "abc" goes into a string of three
// characters, while one of five is left untouched. An empty source changes nothing either.
void CopyToSizedString(const std::string& from, std::string& to) {
  if (from.empty() || to.size() != from.size()) return;
  for (std::size_t i = 0; i < from.size(); ++i) to[i] = from[i];
}

// The reserve sets aside capacity only; the note starts out empty.
EXYSeries::EXYSeries() : m_seriesName("XY Series Editor") { m_note.reserve(200); }

EXYSeries::~EXYSeries() = default;

bool EXYSeries::IsValid() const { return true; }

// Gives the length a caller needs to size its string before the two-argument GetNameVecEntry. 0
// stands for an empty name as well as for an index out of range.
int EXYSeries::GetNameVecEntryLength(int i) const {
  if (i < 0 || i >= GetNameVecSize()) return 0;
  return static_cast<int>(m_nameVec[static_cast<std::size_t>(i)].size());
}

std::string EXYSeries::GetNameVecEntry(int i) const {
  if (i < 0 || i >= GetNameVecSize()) return std::string();
  return m_nameVec[static_cast<std::size_t>(i)];
}

// The string must already have the length from GetNameVecEntryLength; otherwise it keeps its old
// content and nothing reports that.
void EXYSeries::GetNameVecEntry(int i, std::string& sized) const {
  if (i < 0 || i >= GetNameVecSize()) return;
  CopyToSizedString(m_nameVec[static_cast<std::size_t>(i)], sized);
}

// Fills a vector the caller has already sized to match. With another length it is left as it was,
// so a stale vector looks the same as a filled one.
void EXYSeries::GetXValues(std::vector<double>& out) const {
  if (out.size() == m_xValues.size()) out = m_xValues;
}

void EXYSeries::GetYValues(std::vector<double>& out) const {
  if (out.size() == m_yValues.size()) out = m_yValues;
}

// Counts the usable rows: the y column, cut to the x column when x is enabled, less the extra
// rows. With 10 y values, 8 x values and 1 extra row that is 7, or 9 when x is disabled. The yy
// and name columns play no part.
int EXYSeries::GetNumPoints() const {
  int n = GetYSize();
  if (m_enableX) n = std::min(n, GetXSize());
  n -= m_extraSizeInArrays;
  return n < 0 ? 0 : n;
}

// n is the number of points without the extra rows, which are added here, so GetNumPoints gives n
// back afterwards for an n of 0 or more. New rows hold 0 and an empty name; shrinking drops rows
// from the end of all four columns.
void EXYSeries::SetSize(int n) {
  // The sum is made in long long so that a large n cannot overflow int, and a negative total
  // becomes 0 before the cast to an unsigned size.
  long long total = static_cast<long long>(n) + m_extraSizeInArrays;
  if (total < 0) total = 0;
  const auto size = static_cast<std::size_t>(total);
  m_nameVec.resize(size);
  m_xValues.resize(size, 0.0);
  m_yValues.resize(size, 0.0);
  m_yyValues.resize(size, 0.0);
}

int EXYSeries::MinimumPointCap() const {
  // MIN grows the series to that many points: a card may not ask for more than the series'
  // own maximum, when it has one, nor beyond a length no real table reaches.
  constexpr int kMaxMinimumPoints = 100000;
  // With a maximum of 50 enabled the cap is 50; with none, or a negative one, it is 100000. The
  // members are used as they stand at the call, and WriteToFile puts MIN ahead of MAX and
  // ENABLEMAX, so while such a file is read they are still the values held before those cards.
  return m_enableMax && m_max >= 0 ? std::min(m_max, kMaxMinimumPoints) : kMaxMinimumPoints;
}

// Raises the number of points when there are too few and never lowers it: a minimum of 3 on a
// series of 5 points is just stored. The growth comes before m_min is set, but does not depend on
// it.
void EXYSeries::SetMin(int n) {
  if (GetNumPoints() < n) SetSize(n);
  m_min = n;
}

// A new length resizes the other columns too: with no extra rows, six x values given to a series
// of ten points cut y, yy and the names to six. With an equal length the other columns stay
// untouched. The y, yy and name setters work the same way.
void EXYSeries::SetXValues(const std::vector<double>& values) {
  if (m_xValues.size() != values.size()) SetSize(static_cast<int>(values.size()));
  m_xValues = values;
}

void EXYSeries::SetYValues(const std::vector<double>& values) {
  if (m_yValues.size() != values.size()) SetSize(static_cast<int>(values.size()));
  m_yValues = values;
}

void EXYSeries::SetYYValues(const std::vector<double>& values) {
  if (m_yyValues.size() != values.size()) SetSize(static_cast<int>(values.size()));
  m_yyValues = values;
}

void EXYSeries::SetNameVec(const std::vector<std::string>& names) {
  if (m_nameVec.size() != names.size()) SetSize(static_cast<int>(names.size()));
  m_nameVec = names;
}

// An index outside the column is ignored; the single-value setters never lengthen a column.
void EXYSeries::SetXValue(int i, double value) {
  if (i >= 0 && i < GetXSize()) m_xValues[static_cast<std::size_t>(i)] = value;
}

void EXYSeries::SetYValue(int i, double value) {
  if (i >= 0 && i < GetYSize()) m_yValues[static_cast<std::size_t>(i)] = value;
}

void EXYSeries::SetYYValue(int i, double value) {
  if (i >= 0 && i < GetYYSize()) m_yyValues[static_cast<std::size_t>(i)] = value;
}

// The row must exist in the y column as well as in the name column, so a name cannot be set for a
// row without a y value.
void EXYSeries::SetNameVecEntry(int i, const std::string& text) {
  if (i >= 0 && i < GetYSize() && i < GetNameVecSize())
    m_nameVec[static_cast<std::size_t>(i)] = text;
}

// Each value goes to the end of its own column, so the three share an index only if those columns
// were equally long before. The yy column keeps its length.
void EXYSeries::AddPoint(double x, double y, const std::string& name) {
  m_xValues.push_back(x);
  m_yValues.push_back(y);
  m_nameVec.push_back(name);
}

// Removes the rows, extra ones included, and leaves the settings alone; the minimum is not applied
// again, so the series may hold fewer points than m_min.
void EXYSeries::ClearPoints() {
  m_xValues.clear();
  m_yValues.clear();
  m_yyValues.clear();
  m_nameVec.clear();
}

// Switching one force flag on switches the other off, while switching it off leaves the other as
// it is. Both can therefore be false, but these setters never leave both true.
void EXYSeries::SetForceConvertUnits(bool flag) {
  m_forceConvertUnits = flag;
  if (flag) m_forceNoConvertUnits = false;
}

void EXYSeries::SetForceNoConvertUnits(bool flag) {
  m_forceNoConvertUnits = flag;
  if (flag) m_forceConvertUnits = false;
}

// The same exclusion as for the force flags, here between the two automatic conversions.
void EXYSeries::SetAutoToIncremental(bool flag) {
  m_autoToIncremental = flag;
  if (flag) m_autoFromIncremental = false;
}

void EXYSeries::SetAutoFromIncremental(bool flag) {
  m_autoFromIncremental = flag;
  if (flag) m_autoToIncremental = false;
}

// Turns steps into running totals in x and y: 1, 2, 3 becomes 1, 3, 6. It goes forward because
// each total needs the finished one before it. The result is true only when the state changed, so
// a second call returns false and does not add up twice.
bool EXYSeries::FromIncremental() {
  if (!m_enableIncremental || !m_incremental) return false;
  // Unequal columns are summed only over the rows they share. With fewer than two rows no value
  // changes, yet the flag is still switched.
  const std::size_t n = std::min(m_xValues.size(), m_yValues.size());
  for (std::size_t i = 1; i < n; ++i) {
    m_xValues[i] += m_xValues[i - 1];
    m_yValues[i] += m_yValues[i - 1];
  }
  m_incremental = false;
  return true;
}

// Undoes FromIncremental: for 1, 3, 6 the last value becomes 6 - 3 = 3, then the middle one 3 - 1
// = 2, and the first stays as the starting value.
bool EXYSeries::ToIncremental() {
  if (!m_enableIncremental || m_incremental) return false;
  // With 0 or 1 shared rows the loop test fails at once, so the body never sees the unsigned index
  // after it has wrapped below 0.
  const std::size_t n = std::min(m_xValues.size(), m_yValues.size());
  // From the back, so each difference uses the cumulative value before it.
  for (std::size_t i = n; i-- > 1;) {
    m_xValues[i] -= m_xValues[i - 1];
    m_yValues[i] -= m_yValues[i - 1];
  }
  m_incremental = true;
  return true;
}

bool EXYSeries::WriteToFile(FILE* file) {
  if (!file) return false;
  // This word is not among the keywords of the series, so ReadFromFile passes over it as unknown.
  if (m_writeBlockHeader) WriteCardLine("PROJECTXYSERIES", file);
  WriteTextCardLiteral("SERIESNAME", m_seriesName, file);
  WriteTextCardLiteral("NOTE", m_note, file);
  WriteTextCardLiteral("XNAME", m_xName, file);
  WriteTextCardLiteral("YNAME", m_yName, file);
  WriteTextCardLiteral("YYNAME", m_yyName, file);
  WriteTextCardLiteral("XUNITS", m_xUnits, file);
  WriteTextCardLiteral("YUNITS", m_yUnits, file);
  WriteTextCardLiteral("YYUNITS", m_yyUnits, file);
  WriteTextCardLiteral("SHOWXUNITS", m_showXUnits, file);
  WriteTextCardLiteral("SHOWYUNITS", m_showYUnits, file);
  WriteTextCardLiteral("XCONVERT", m_xConvert, file);
  WriteTextCardLiteral("YCONVERT", m_yConvert, file);
  WriteTextCardLiteral("YYCONVERT", m_yyConvert, file);
  WriteBoolCardLiteral("INCREMENTAL", m_incremental, file);
  WriteBoolCardLiteral("SHOWBLANKSNOTZEROS", m_showBlanksNotZeros, file);
  WriteBoolCardLiteral("ENABLEINCREMENTAL", m_enableIncremental, file);
  WriteBoolCardLiteral("AUTOTOINCREMENTAL", m_autoToIncremental, file);
  WriteBoolCardLiteral("AUTOFROMINCREMENTAL", m_autoFromIncremental, file);
  // MIN has to stand before the lists: reading it can enlarge the columns, and the lists then
  // replace them with their exact lengths. After the lists it could add rows of zeros to the
  // stored data.
  CardPrintf(file, "%-20s %-i\n", "MIN", m_min);
  CardPrintf(file, "%-20s %-i\n", "MAX", m_max);
  WriteBoolCardLiteral("ENABLESIZING", m_enableSizing, file);
  WriteBoolCardLiteral("ENABLEMIN", m_enableMin, file);
  WriteBoolCardLiteral("ENABLEMAX", m_enableMax, file);
  WriteBoolCardLiteral("ENABLEYMUSTINCREASE", m_yMustIncrease, file);
  WriteBoolCardLiteral("ENABLEX", m_enableX, file);
  WriteBoolCardLiteral("ENABLEZ", m_enableYY, file);
  WriteBoolCardLiteral("DISPLAYYY2NDAXIS", m_displayYY2ndAxis, file);
  WriteBoolCardLiteral("READONLYX", m_readOnlyX, file);
  WriteBoolCardLiteral("READONLYY", m_readOnlyY, file);
  WriteBoolCardLiteral("READONLYYY", m_readOnlyYY, file);
  WriteBoolCardLiteral("VIEWNAMEONLY", m_viewNameOnly, file);
  WriteBoolCardLiteral("VIEWONLY", m_viewOnly, file);
  WriteBoolCardLiteral("VIEWXONLY", m_viewXOnly, file);
  WriteBoolCardLiteral("VIEWYONLY", m_viewYOnly, file);
  WriteBoolCardLiteral("VIEWYYONLY", m_viewYYOnly, file);
  WriteBoolCardLiteral("CONVERTUNITS", m_convertUnits, file);
  WriteBoolCardLiteral("FORCECONVERTUNITS", m_forceConvertUnits, file);
  WriteBoolCardLiteral("FORCENOCONVERTUNITS", m_forceNoConvertUnits, file);
  CardPrintf(file, "XYSERIESXPRECISION   %d\n", m_xPrecision);
  CardPrintf(file, "XYSERIESYPRECISION   %d\n", m_yPrecision);
  CardPrintf(file, "XYSERIESZPRECISION   %d\n", m_yyPrecision);
  CardPrintf(file, "EXTRASIZEINARRAYS   %d\n", m_extraSizeInArrays);
  CardPrintf(file, "XYRED               %d\n", m_xyRed);
  CardPrintf(file, "XYBLUE              %d\n", m_xyBlue);
  CardPrintf(file, "XYGREEN             %d\n", m_xyGreen);
  CardPrintf(file, "XYYRED              %d\n", m_xyyRed);
  CardPrintf(file, "XYYBLUE             %d\n", m_xyyBlue);
  CardPrintf(file, "XYYGREEN            %d\n", m_xyyGreen);
  // The whole vectors are written, extra rows included, so these counts can be larger than
  // GetNumPoints.
  WriteList("XSERIES", m_xValues, file);
  WriteList("YSERIES", m_yValues, file);
  WriteList("YYSERIES", m_yyValues, file);
  // The count must come before the entries, because the reader drops an entry that has no place
  // yet. Both words are in mixed case here but in capitals in the keyword list, so reading them
  // back relies on RecogniseKeyword ignoring case.
  CardPrintf(file, "%-20s %-i\n", "NameVec", static_cast<int>(m_nameVec.size()));
  for (const std::string& name : m_nameVec) WriteTextCardLiteral("NameVecEntry", name, file);
  // ReadFromFile returns true only on meeting this card, which is how a complete block is told
  // from one cut short.
  WriteCardLine("ENDXYSERIES", file);
  // A write that failed must not pass for a stored series.
  return std::fflush(file) == 0 && std::ferror(file) == 0;
}

// Reads over the current state: a member whose card is absent keeps its value, and cards may come
// in another order than WriteToFile uses. On false, whatever was read up to then stays in the
// series.
bool EXYSeries::ReadFromFile(FILE* file) {
  std::string line, keyword, rest, value;
  int nameEntry = 0;
  for (;;) {
    // The result is checked after the switch and not here, so whatever this call left in the line
    // is still handled, such as a closing ENDXYSERIES on the last line of a file.
    bool more = ReadCardLine(line, file);
    ReadNextToken(line, keyword);
    const int id = GetXYSeriesCardId(keyword);
    // Text cards need everything after the keyword and may read on in the file, while number and
    // flag cards need just the next word. The remainder is therefore copied before that word is
    // taken off.
    rest = line;
    ReadNextToken(line, value);
    switch (id) {
      case XYCARD_SERIESNAME: m_seriesName = ReadTextCardValue(rest, file); break;
      case XYCARD_NOTE: SetNote(ReadTextCardValue(rest, file)); break;
      case XYCARD_XNAME: m_xName = ReadTextCardValue(rest, file); break;
      case XYCARD_YNAME: m_yName = ReadTextCardValue(rest, file); break;
      case XYCARD_YYNAME: m_yyName = ReadTextCardValue(rest, file); break;
      case XYCARD_XUNITS: m_xUnits = ReadTextCardValue(rest, file); break;
      case XYCARD_YUNITS: m_yUnits = ReadTextCardValue(rest, file); break;
      case XYCARD_YYUNITS: m_yyUnits = ReadTextCardValue(rest, file); break;
      case XYCARD_SHOWXUNITS: m_showXUnits = ReadTextCardValue(rest, file); break;
      case XYCARD_SHOWYUNITS: m_showYUnits = ReadTextCardValue(rest, file); break;
      case XYCARD_XCONVERT: m_xConvert = ReadTextCardValue(rest, file); break;
      case XYCARD_YCONVERT: m_yConvert = ReadTextCardValue(rest, file); break;
      case XYCARD_YYCONVERT: m_yyConvert = ReadTextCardValue(rest, file); break;
      // Sets the flag without converting anything, because the stored values are already in the
      // form the flag describes.
      case XYCARD_INCREMENTAL: m_incremental = CardValueIsTrue(value); break;
      case XYCARD_SHOWBLANKSNOTZEROS: m_showBlanksNotZeros = CardValueIsTrue(value); break;
      case XYCARD_ENABLEINCREMENTAL: m_enableIncremental = CardValueIsTrue(value); break;
      case XYCARD_ENABLEYMUSTINCREASE: m_yMustIncrease = CardValueIsTrue(value); break;
      // Goes through the setter to keep the exclusion: if this card and AUTOFROMINCREMENTAL are
      // both true, the later one in the file wins.
      case XYCARD_AUTOTOINCREMENTAL: SetAutoToIncremental(CardValueIsTrue(value)); break;
      case XYCARD_AUTOFROMINCREMENTAL: SetAutoFromIncremental(CardValueIsTrue(value)); break;
      // The cap comes before SetMin because SetMin allocates rows: 1000000 without a maximum is
      // stored as 100000. A negative number is stored as it is and adds no rows.
      case XYCARD_MIN: SetMin(std::min(CardAtoi(value), MinimumPointCap())); break;
      // Only stores the limit; points already present are not cut to it.
      case XYCARD_MAX: m_max = CardAtoi(value); break;
      case XYCARD_ENABLEMIN: m_enableMin = CardValueIsTrue(value); break;
      case XYCARD_ENABLEMAX: m_enableMax = CardValueIsTrue(value); break;
      case XYCARD_ENABLEX: m_enableX = CardValueIsTrue(value); break;
      case XYCARD_ENABLEZ: m_enableYY = CardValueIsTrue(value); break;
      case XYCARD_DISPLAYYY2NDAXIS: m_displayYY2ndAxis = CardValueIsTrue(value); break;
      case XYCARD_READONLYX: m_readOnlyX = CardValueIsTrue(value); break;
      case XYCARD_READONLYY: m_readOnlyY = CardValueIsTrue(value); break;
      case XYCARD_READONLYYY: m_readOnlyYY = CardValueIsTrue(value); break;
      case XYCARD_ENABLESIZING: m_enableSizing = CardValueIsTrue(value); break;
      case XYCARD_VIEWNAMEONLY: m_viewNameOnly = CardValueIsTrue(value); break;
      case XYCARD_VIEWONLY: m_viewOnly = CardValueIsTrue(value); break;
      case XYCARD_VIEWXONLY: m_viewXOnly = CardValueIsTrue(value); break;
      case XYCARD_VIEWYYONLY: m_viewYYOnly = CardValueIsTrue(value); break;
      case XYCARD_VIEWYONLY: m_viewYOnly = CardValueIsTrue(value); break;
      case XYCARD_CONVERTUNITS: m_convertUnits = CardValueIsTrue(value); break;
      case XYCARD_FORCECONVERTUNITS: SetForceConvertUnits(CardValueIsTrue(value)); break;
      case XYCARD_FORCENOCONVERTUNITS: SetForceNoConvertUnits(CardValueIsTrue(value)); break;
      case XYCARD_XYSERIESXPRECISION: m_xPrecision = CardAtoi(value); break;
      case XYCARD_XYSERIESYPRECISION: m_yPrecision = CardAtoi(value); break;
      case XYCARD_XYSERIESZPRECISION: m_yyPrecision = CardAtoi(value); break;
      case XYCARD_EXTRASIZEINARRAYS: break;  // the reading series keeps its own extra rows
      // ReadList stands on the left of && so that it runs even when more is already false. It
      // replaces this one column, so the three lists may end up with different lengths.
      case XYCARD_XSERIES: more = ReadList(value, m_xValues, file) && more; break;
      case XYCARD_YSERIES: more = ReadList(value, m_yValues, file) && more; break;
      case XYCARD_YYSERIES: more = ReadList(value, m_yyValues, file) && more; break;
      case XYCARD_NAMEVEC:
        // Unlike the number lists, names already present are kept up to the new count; just the
        // added places are filled, with a single blank.
        m_nameVec.resize(static_cast<std::size_t>(ClampCardCount(CardAtoi(value))), " ");
        break;
      case XYCARD_NAMEVECENTRY: {
        const std::string name = ReadTextCardValue(rest, file);
        // Surplus entries are read and counted but not stored: after a count of 2, the third entry
        // is dropped.
        if (nameEntry < GetNameVecSize()) m_nameVec[static_cast<std::size_t>(nameEntry)] = name;
        ++nameEntry;
        break;
      }
      case XYCARD_XYRED: m_xyRed = CardAtoi(value); break;
      case XYCARD_XYBLUE: m_xyBlue = CardAtoi(value); break;
      case XYCARD_XYGREEN: m_xyGreen = CardAtoi(value); break;
      case XYCARD_XYYRED: m_xyyRed = CardAtoi(value); break;
      case XYCARD_XYYBLUE: m_xyyBlue = CardAtoi(value); break;
      case XYCARD_XYYGREEN: m_xyyGreen = CardAtoi(value); break;
      case XYCARD_PROFILE: {
        // A nested profile block is skipped whole.
        std::string inner, word;
        for (;;) {
          // The end of the file inside the block fails the whole read, as ENDXYSERIES can no
          // longer follow.
          if (!ReadCardLine(inner, file)) return false;
          ReadNextToken(inner, word);
          // The first ENDPROFILE ends the skipping, as depth is not counted. Until then keywords
          // such as XNAME are passed over and do not overwrite the members of this series.
          if (GetXYSeriesCardId(word) == XYCARD_ENDPROFILE) break;
        }
        break;
      }
      case XYCARD_ENDXYSERIES: return true;
      default: break;  // ENDPROFILE on its own and unknown keywords
    }
    // The file ended without an end card, or in the middle of a list, so the block is reported as
    // incomplete.
    if (!more) return false;
  }
}

}  // namespace XYSeries
