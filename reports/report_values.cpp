// What report sections put into the script: unit labels, number texts, labelled values,
// Word tables, Excel blocks and the export of a whole grid.

#include <iomanip>
#include <locale>
#include <sstream>

#include "foundation/files/files_folders.h"
#include "foundation/text/script_text.h"
#include "foundation/numbers/units.h"
#include "reports/report_writer.h"
#include "ui/grid/spreadsheet.h"

namespace {

// Turns values, tables and grids into lines of the report script. The labelled-value methods
// convert and format a number, then end in WriteParagraph, which either collects a row for a later
// table or writes a command. Tables and sheets go out as DATA lines followed by the command that
// places them. Script output needs an open script, and held headings are written just before the
// content that follows them; WriteGrid can begin the report itself.
const char* const kEol = "\r\n";
// Stands for '"' inside table cells; the report program turns it back.
constexpr char kCellQuote = static_cast<char>(0x87);

}  // namespace

// Matches the whole text, so "cms" becomes m³/s while a unit not in the table, such as "ft", comes
// back unchanged.
std::string PrintedUnit(const std::string& unit) {
  static const std::pair<const char*, const char*> kPrinted[] = {
      {"ft^2", "ft\u00B2"}, {"m^2", "m\u00B2"},         {"ft^3", "ft\u00B3"},
      {"m^3", "m\u00B3"},   {"lb/ft^2", "lb/ft\u00B2"}, {"N/m^2", "N/m\u00B2"},
      {"cms", "m\u00B3/s"}, {"ft^3/s", "ft\u00B3/s"},   {"m^3/s", "m\u00B3/s"},
  };
  for (const auto& [key, printed] : kPrinted)
    if (unit == key) return printed;
  return unit;
}

// Rewrites each unit in parentheses. In "Area (ft^2)" open is 5 and close is 10, so the four
// characters from 6 are looked up and the cell becomes "Area (ft²)".
std::string PrintedHeader(std::string cell) {
  for (std::size_t open = cell.find('('); open != std::string::npos;
       open = cell.find('(', open + 1)) {
    const std::size_t close = cell.find(')', open);
    // With no ')' after this '(' a later '(' cannot have one either, so the scan can end.
    if (close == std::string::npos) break;
    const std::string unit = cell.substr(open + 1, close - open - 1);
    const std::string printed = PrintedUnit(unit);
    // The replacement may change the length of the cell, but open lies before it and stays a valid
    // place to resume from.
    if (printed != unit) cell.replace(open + 1, unit.size(), printed);
  }
  return cell;
}

// These getters return the plain names that ConvertUnits is given; PrintedUnit makes the
// superscript forms only when text is written.
std::string EReportWriter::GetAreaUnits() const { return m_siUnits ? "m^2" : "ft^2"; }
std::string EReportWriter::GetFlowUnits() const { return m_siUnits ? "cms" : "cfs"; }
std::string EReportWriter::GetLengthUnits() const { return m_siUnits ? "m" : "ft"; }
std::string EReportWriter::GetStressUnits() const { return m_siUnits ? "N/m^2" : "lb/ft^2"; }
std::string EReportWriter::GetSlopeUnits() const { return m_siUnits ? "m/m" : "ft/ft"; }
std::string EReportWriter::GetSmallLengthUnits() const { return m_siUnits ? "mm" : "in"; }
std::string EReportWriter::GetVelocityUnits() const { return m_siUnits ? "m/s" : "ft/s"; }

std::string EReportWriter::FormatNumber(double value, int decimals) const {
  std::ostringstream text;
  // Keeps the decimal point a '.' and leaves out digit grouping, whatever the global locale is.
  text.imbue(std::locale::classic());
  // The offset shifts the decimals of every number formatted here: 2 decimals with an offset of 1
  // give three, and with -3 the sum of -1 is held at none.
  const int shown = decimals + m_precisionOffset;
  text << std::fixed << std::setprecision(shown > 0 ? shown : 0) << value;
  return text.str();
}

// Takes the value in cfs; the caller adds the unit, since only the number is returned.
std::string EReportWriter::FormatFlow(const double& value, int decimals) const {
  return FormatNumber(m_siUnits ? ConvertUnits("cfs", GetFlowUnits(), value) : value, decimals);
}

std::string EReportWriter::FormatLength(const double& value, int decimals) const {
  return FormatNumber(m_siUnits ? ConvertUnits("ft", GetLengthUnits(), value) : value, decimals);
}

void EReportWriter::WriteParagraph(const std::string& label, const std::string& valueText,
                                   const std::string& units, ReportRows* rows,
                                   const std::string& style) {
  // A collected row leaves the script alone: it needs no open script, ignores the style and keeps
  // held headings waiting until something is really written.
  if (m_collectRows && rows != nullptr) {
    rows->push_back({label, valueText, PrintedUnit(units)});
    return;
  }
  if (!IsScriptOpen()) return;
  WriteHeldHeadings();
  // Label "Depth", value "1.50" and unit "ft" give "Depth: 1.50 ft"; an empty value or unit drops
  // out with its separator.
  std::string text = label;
  if (!valueText.empty()) text += ": " + valueText;
  if (!units.empty()) text += ' ' + PrintedUnit(units);
  text = PrintedText(std::move(text));
  m_script << "WRITE_PARAGRAPH\t\"" << EncodeScriptText(text) << '"';
  if (!style.empty()) m_script << "\tSTYLE\t\"" << EncodeScriptText(style) << '"';
  m_script << kEol;
}

void EReportWriter::WriteValue(const std::string& label, const double& value,
                               const std::string& units, int decimals, ReportRows* rows,
                               const std::string& style) {
  WriteParagraph(label, FormatNumber(value, decimals), units, rows, style);
}

// The value arrives in fromUnit. Without SI units it is written as it is and toUnit goes unused,
// so callers can pass both units without testing the setting.
void EReportWriter::WriteConvertedValue(const std::string& label, const double& value,
                                        const std::string& fromUnit, const std::string& toUnit,
                                        int decimals, ReportRows* rows, const std::string& style) {
  if (m_siUnits) {
    WriteValue(label, ConvertUnits(fromUnit, toUnit, value), toUnit, decimals, rows, style);
  } else {
    WriteValue(label, value, fromUnit, decimals, rows, style);
  }
}

// Bypasses FormatNumber, so the precision offset does not add decimals to a count.
void EReportWriter::WriteInteger(const std::string& label, const int& value,
                                 const std::string& units, ReportRows* rows,
                                 const std::string& style) {
  WriteParagraph(label, std::to_string(value), units, rows, style);
}

void EReportWriter::WriteArea(const std::string& label, const double& value, int decimals,
                              ReportRows* rows, const std::string& style) {
  WriteConvertedValue(label, value, "ft^2", GetAreaUnits(), decimals, rows, style);
}

void EReportWriter::WriteFlow(const std::string& label, const double& value, int decimals,
                              ReportRows* rows, const std::string& style) {
  WriteConvertedValue(label, value, "cfs", GetFlowUnits(), decimals, rows, style);
}

void EReportWriter::WriteLength(const std::string& label, const double& value, int decimals,
                                ReportRows* rows, const std::string& style) {
  WriteConvertedValue(label, value, "ft", GetLengthUnits(), decimals, rows, style);
}

void EReportWriter::WriteStress(const std::string& label, const double& value, int decimals,
                                ReportRows* rows, const std::string& style) {
  WriteConvertedValue(label, value, "lb/ft^2", GetStressUnits(), decimals, rows, style);
}

void EReportWriter::WriteSmallLength(const std::string& label, const double& value, int decimals,
                                     ReportRows* rows, const std::string& style) {
  WriteConvertedValue(label, value, "in", GetSmallLengthUnits(), decimals, rows, style);
}

void EReportWriter::WriteVelocity(const std::string& label, const double& value, int decimals,
                                  ReportRows* rows, const std::string& style) {
  WriteConvertedValue(label, value, "ft/s", GetVelocityUnits(), decimals, rows, style);
}

// A slope is a ratio, the same number in either system, so only its label changes and no
// conversion is made.
void EReportWriter::WriteSlope(const std::string& label, const double& value, int decimals,
                               ReportRows* rows, const std::string& style) {
  WriteValue(label, value, GetSlopeUnits(), decimals, rows, style);
}

// Leaves the line open; the caller must end it.
void EReportWriter::WriteCells(const char* keyword, const ReportRow& cells) {
  m_script << keyword;
  for (const std::string& cell : cells) {
    std::string text = PrintedText(cell);
    // Quotes delimit the cells, so one inside the text must be swapped out first.
    ReplaceChar(text, '"', kCellQuote);
    m_script << "\t\"" << EncodeScriptText(text) << '"';
  }
}

void EReportWriter::WriteTableStyle(const std::string& style) {
  if (!style.empty()) m_script << "TABLE_STYLE\t\"" << EncodeScriptText(style, true) << '"';
}

// The body comes before the header: three rows give DATA, DATA_NEXT_ROW, DATA_NEXT_ROW, and the
// closing WRITE_TABLE line carries the column titles.
void EReportWriter::WriteTable(const ReportRow& header, ReportRows rows, const std::string& style) {
  if (!IsScriptOpen()) return;
  WriteHeldHeadings();
  WriteTableStyle(style);
  if (rows.empty()) return;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    WriteCells(i == 0 ? "DATA" : "DATA_NEXT_ROW", rows[i]);
    m_script << kEol;
  }
  ReportRow printed;
  for (const std::string& cell : header) printed.push_back(PrintedHeader(cell));
  WriteCells("WRITE_TABLE", printed);
  m_script << kEol;
}

// Unlike WriteTable, the header travels as the first data line, and the closing command carries
// only the cell where the block starts.
void EReportWriter::WriteSheet(const ReportRow& header, ReportRows rows, const int& firstRow,
                               const int& firstColumn, const std::string& style) {
  if (!IsScriptOpen()) return;
  WriteHeldHeadings();
  WriteTableStyle(style);
  // A header alone makes no block. The return also guarantees that rows[0] exists below.
  if (rows.empty()) return;
  std::size_t next = 0;
  if (!header.empty()) {
    ReportRow printed;
    for (const std::string& cell : header) printed.push_back(PrintedHeader(cell));
    WriteCells("DATA", printed);
  } else {
    // Without a header the first row takes the DATA line, and next moves to 1 so the loop does not
    // repeat it.
    WriteCells("DATA", rows[next++]);
  }
  m_script << kEol;
  for (; next < rows.size(); ++next) {
    WriteCells("DATA_NEXT_ROW", rows[next]);
    m_script << kEol;
  }
  m_script << "WRITE_TO_SHEET\t" << firstRow << '\t' << firstColumn << kEol;
}

void EReportWriter::WriteGrid(const CSpreadSheetZOLT& grid, const std::string& title,
                              const std::string& subtitle) {
  // The result can be ignored: after a failed start the state is no longer kNotBegun, and the
  // heading and table writers return without output.
  if (m_state == ScriptState::kNotBegun) BeginReport(ScriptPlace::BesideDocument);
  std::string heading = title;
  std::string sub = subtitle;
  if (m_reportType == kReportExcel) {
    // Worksheet names take no ':'.
    for (std::string* text : {&heading, &sub}) {
      std::string replaced;
      // "Run: Base" becomes "Run - Base".
      for (char c : *text) replaced += c == ':' ? std::string(" -") : std::string(1, c);
      *text = replaced;
    }
  }
  // A lone subtitle moves up to be the main heading; the swap empties sub, so it is not written
  // twice.
  if (heading.empty() && !sub.empty()) heading.swap(sub);
  if (!heading.empty()) WriteHeading(heading, 0);

  int startRow = 1;
  const int firstColumn = 1;
  if (!sub.empty()) {
    if (m_reportType == kReportWord) {
      WriteHeading(sub, 1);
    } else if (m_reportType == kReportExcel) {
      // The empty header sends the subtitle out as a one-cell block in row 1. Row 2 stays blank
      // and the grid starts at row 3.
      WriteSheet({}, {{sub}}, 1, firstColumn, std::string());
      startRow = 3;
    }
  }

  ReportRow header;
  ReportRows rows;
  for (int r = 0; r < grid.GetRowCount(); ++r) {
    ReportRow cells;
    for (int c = 0; c < grid.GetColumnCount(); ++c) {
      std::string text = grid.GetText(r, c);
      // Makes a cell with line breaks print as one line.
      ReplaceChar(text, '\n', ' ');
      cells.push_back(std::move(text));
    }
    // Grid row 0 holds the column titles. A grid with just that row leaves rows empty, so no table
    // or block is written for it.
    if (r == 0) {
      header = std::move(cells);
    } else {
      rows.push_back(std::move(cells));
    }
  }
  if (m_reportType == kReportWord) {
    WriteTable(header, std::move(rows), std::string());
  } else if (m_reportType == kReportExcel) {
    WriteSheet(header, std::move(rows), startRow, firstColumn, std::string());
  }
}
