/*
 * Measures UTF-8 text from fixed tables of character widths and wraps it at word boundaries with
 * those measurements. A text is decoded one code point at a time, each code point is looked up by
 * face and weight, and the summed design units are scaled to points. The splitters into lines and
 * words feed both the widest-item functions and the wrapping. The line count is the size of the
 * wrapped result, so the two agree for the same arguments. Nothing is kept between calls, so they
 * can come in any order.
 */
#include "tools/report_program/text_metrics.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

namespace report_program {

namespace {

// Shared by the tables of both faces, so one divisor turns any sum into points.
constexpr double kUnitsPerEm = 2048;    // font design units per em
// These bounds size the four main tables (126 - 32 + 1 = 95 entries) and give the index, so
// changing one means changing each table.
constexpr int kFirstTabled = 32;        // ' '
constexpr int kLastTabled = 126;        // '~'
// Control characters land here too: a tab inside a measured line counts as a full em.
constexpr int kUntabledAdvance = 2048;  // a full em for any character not listed

// Advance widths (design units) of ' ' to '~': per character the wider of Arial (the Helvetica
// widths it shares) and DejaVu Sans, each read from the font's horizontal metrics.
const int16_t kRegular[kLastTabled - kFirstTabled + 1] = {
    651,  821,  942,  1716, 1303, 1946, 1597, 563,  799,  799,  1024, 1716, 651,  739,  651,  690,
    1303, 1303, 1303, 1303, 1303, 1303, 1303, 1303, 1303, 1303, 690,  690,  1716, 1716, 1716, 1139,
    2079, 1401, 1405, 1479, 1577, 1366, 1251, 1593, 1540, 604,  1024, 1366, 1141, 1767, 1532, 1612,
    1366, 1612, 1479, 1366, 1251, 1499, 1401, 2025, 1403, 1366, 1403, 799,  690,  799,  1716, 1139,
    1024, 1255, 1300, 1126, 1300, 1260, 721,  1300, 1298, 569,  569,  1186, 569,  1995, 1298, 1253,
    1300, 1300, 842,  1067, 803,  1298, 1212, 1675, 1212, 1212, 1075, 1303, 690,  1303, 1716,
};
const int16_t kBold[kLastTabled - kFirstTabled + 1] = {
    713,  934,  1067, 1716, 1425, 2052, 1786, 627,  936,  936,  1071, 1716, 778,  850,  778,  748,
    1425, 1425, 1425, 1425, 1425, 1425, 1425, 1425, 1425, 1425, 819,  819,  1716, 1716, 1716, 1251,
    2048, 1585, 1561, 1503, 1700, 1399, 1399, 1681, 1714, 762,  1139, 1587, 1305, 2038, 1714, 1741,
    1501, 1741, 1577, 1475, 1397, 1663, 1585, 2259, 1579, 1483, 1485, 936,  748,  936,  1716, 1139,
    1024, 1382, 1466, 1214, 1466, 1389, 891,  1466, 1458, 702,  702,  1362, 702,  2134, 1458, 1407,
    1466, 1466, 1010, 1219, 979,  1458, 1335, 1892, 1321, 1335, 1192, 1458, 748,  1458, 1716,
};

// Calibri's advance widths of ' ' to '~' (design units), as its metric-compatible twin Carlito
// carries them in its horizontal metrics; digits are all 1038 wide, the column unit's digit.
const int16_t kCalibriRegular[kLastTabled - kFirstTabled + 1] = {
    463,  667,  821,  1020, 1038, 1464, 1397, 452,  621,  621,  1020, 1020, 511,  627,  517,  791,
    1038, 1038, 1038, 1038, 1038, 1038, 1038, 1038, 1038, 1038, 548,  548,  1020, 1020, 1020, 949,
    1831, 1185, 1114, 1092, 1260, 1000, 941,  1292, 1276, 516,  653,  1064, 861,  1751, 1322, 1356,
    1058, 1378, 1112, 941,  998,  1314, 1162, 1822, 1063, 998,  959,  628,  791,  628,  1020, 1020,
    596,  981,  1076, 866,  1076, 1019, 625,  964,  1076, 470,  490,  931,  470,  1636, 1076, 1080,
    1076, 1076, 714,  801,  686,  1076, 925,  1464, 887,  927,  809,  644,  943,  644,  1020,
};
const int16_t kCalibriBold[kLastTabled - kFirstTabled + 1] = {
    463,  667,  898,  1020, 1038, 1493, 1443, 478,  638,  638,  1020, 1020, 528,  627,  547,  880,
    1038, 1038, 1038, 1038, 1038, 1038, 1038, 1038, 1038, 1038, 565,  565,  1020, 1020, 1020, 949,
    1840, 1241, 1148, 1084, 1291, 999,  940,  1305, 1292, 546,  678,  1120, 866,  1790, 1349, 1385,
    1090, 1405, 1153, 968,  1014, 1337, 1211, 1856, 1128, 1064, 979,  665,  880,  665,  1020, 1020,
    615,  1011, 1099, 857,  1099, 1031, 648,  971,  1099, 503,  523,  983,  503,  1666, 1099, 1101,
    1099, 1099, 728,  817,  710,  1099, 969,  1526, 941,  970,  814,  704,  973,  704,  1020,
};

// The other characters reports print (units, degrees, typographic quotes and dashes), bold
// widths, which are never narrower than the regular ones.
struct ExtraAdvance {
  char32_t code;
  int16_t advance;
};
// Searched from front to back, so the order is free, but a code listed twice would use its first
// entry.
const ExtraAdvance kExtra[] = {
    {0x00A0, 569},  {0x00B0, 1024}, {0x00B1, 1716}, {0x00B2, 897},  {0x00B3, 897},  {0x00B5, 1507},
    {0x00BA, 1155}, {0x00D7, 1716}, {0x03BC, 1507}, {0x2013, 1024}, {0x2014, 2048}, {0x2018, 778},
    {0x2019, 778},  {0x201C, 1346}, {0x201D, 1346}, {0x2021, 1024},
};

// Calibri's bold widths of the same characters.
const ExtraAdvance kCalibriExtra[] = {
    {0x00A0, 1038}, {0x00B0, 701},  {0x00B1, 1020}, {0x00B2, 692},  {0x00B3, 688},  {0x00B5, 1154},
    {0x00BA, 891},  {0x00D7, 1020}, {0x03BC, 1154}, {0x2013, 1020}, {0x2014, 1854}, {0x2018, 528},
    {0x2019, 528},  {0x201C, 891},  {0x201D, 891},  {0x2021, 1020},
};

// For example 'A' (65) reads entry 33: 1401 in regular Arial, 1585 in bold, 1185 in regular
// Calibri.
int Advance(char32_t code, bool bold, Face face) {
  const bool calibri = face == Face::kCalibri;
  if (code >= kFirstTabled && code <= kLastTabled) {
    const int16_t* table =
        calibri ? (bold ? kCalibriBold : kCalibriRegular) : (bold ? kBold : kRegular);
    return table[code - kFirstTabled];
  }
  // The weight plays no part from here on: regular text gets the bold width, which can only
  // overstate it.
  const ExtraAdvance* extra = calibri ? kCalibriExtra : kExtra;
  const std::size_t count = calibri ? std::size(kCalibriExtra) : std::size(kExtra);
  for (std::size_t k = 0; k < count; ++k)
    if (extra[k].code == code) return extra[k].advance;
  return kUntabledAdvance;
}

// The next code point of UTF-8 text; a byte that starts no valid sequence counts as itself.
char32_t NextCodePoint(const std::string& text, std::size_t& i) {
  // At least one byte is consumed per call, which is what ends the caller's loop. The index must
  // be inside the text on entry.
  const auto lead = static_cast<unsigned char>(text[i++]);
  // A stray continuation byte (0x80 to 0xBF) gets no followers and is returned as its own value.
  int more = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
  char32_t code = more == 3   ? lead & 0x07u
                  : more == 2 ? lead & 0x0Fu
                  : more == 1 ? lead & 0x1Fu
                              : lead;
  // Stops at the end of the text or at a byte that is no continuation, leaving that byte to start
  // the next character. A sequence cut short returns the bits gathered so far.
  for (; more > 0 && i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80;
       --more) {
    // Each follower adds six bits: E2 80 93 goes from 0x2 to 0x80 to 0x2013, the en dash.
    code = code << 6 | (static_cast<unsigned char>(text[i++]) & 0x3Fu);
  }
  return code;
}

// Empty parts are kept, so n separators give n + 1 parts and an empty text gives one empty part.
std::vector<std::string> SplitText(const std::string& text, const char* separators) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = text.find_first_of(separators, start);
    parts.push_back(text.substr(start, end == std::string::npos ? end : end - start));
    if (end == std::string::npos) break;
    // After a trailing separator this equals the text's size, which both calls accept, and the
    // last part is empty.
    start = end + 1;
  }
  return parts;
}

}  // namespace

// Units are summed as integers and scaled once, so no rounding builds up. "10" in regular Calibri
// at 9 pt is 2 * 1038 * 9 / 2048, about 9.12 pt. A line break would count as a full em, so split
// the text first.
double TextWidthPoints(const std::string& text, double points, bool bold, Face face) {
  long units = 0;
  for (std::size_t i = 0; i < text.size();) units += Advance(NextCodePoint(text, i), bold, face);
  return static_cast<double>(units) * points / kUnitsPerEm;
}

// Blank lines survive: "a\n\nb" gives three lines, the middle one empty.
std::vector<std::string> TextLines(const std::string& text) { return SplitText(text, "\n"); }

// Runs of separators leave empty parts, dropped here, so a blank text has no words.
std::vector<std::string> TextWords(const std::string& text) {
  std::vector<std::string> words;
  for (std::string& w : SplitText(text, " \t\n\r"))
    if (!w.empty()) words.push_back(std::move(w));
  return words;
}

// Gives 0 for a text without words.
double WidestWordPoints(const std::string& text, double points, bool bold, Face face) {
  double widest = 0;
  for (const std::string& w : TextWords(text))
    widest = std::max(widest, TextWidthPoints(w, points, bold, face));
  return widest;
}

// Unlike the widest word, this counts the blanks, leading and trailing ones included.
double WidestLinePoints(const std::string& text, double points, bool bold, Face face) {
  double widest = 0;
  for (const std::string& l : TextLines(text))
    widest = std::max(widest, TextWidthPoints(l, points, bold, face));
  return widest;
}

// Fills each line greedily. "100 200 300" in regular Calibri at 10 pt and width 35: two words take
// 15.21 + 2.26 + 15.21, about 32.7, and fit; the third would reach about 50.1 and starts a second
// line.
std::vector<std::string> WrappedLines(const std::string& text, double width, double points,
                                      bool bold, Face face) {
  const double blank = TextWidthPoints(" ", points, bold, face);
  std::vector<std::string> lines;
  for (const std::string& line : TextLines(text)) {
    std::string shown;
    // Negative rather than 0, so that the first word is taken without a width check and a too wide
    // one leaves no empty line before it.
    double used = -1;  // nothing on the line yet
    for (const std::string& w : TextWords(line)) {
      const double ww = TextWidthPoints(w, points, bold, face);
      if (used < 0) {
        shown = w;
        used = ww;
      } else if (used + blank + ww <= width) {
        shown += " " + w;
        used += blank + ww;
      } else {
        lines.push_back(shown);
        shown = w;
        used = ww;
      }
    }
    // Closes the last line, and keeps a line without words as one empty line.
    lines.push_back(shown);
  }
  return lines;
}

int WrappedLineCount(const std::string& text, double width, double points, bool bold, Face face) {
  return static_cast<int>(WrappedLines(text, width, points, bold, face).size());
}

}  // namespace report_program
