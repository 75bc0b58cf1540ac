// The generic table of points (x, y, yy columns, row names) with the settings that shape its
// editor and plots, stored as a "PROJECTXYSERIES" ... "ENDXYSERIES" card block.
#pragma once

#include <array>
#include <cstdio>
#include <string>
#include <vector>

namespace XYSeries {

// Card ids of the block, in recogniser order; XYCARD_UNKNOWN for any other keyword.
enum XYSeriesCardId {
  XYCARD_SERIESNAME = 0,
  XYCARD_NOTE,
  XYCARD_XNAME,
  XYCARD_YNAME,
  XYCARD_YYNAME,
  XYCARD_XUNITS,
  XYCARD_YUNITS,
  XYCARD_YYUNITS,
  XYCARD_SHOWXUNITS,
  XYCARD_SHOWYUNITS,
  XYCARD_XCONVERT,  // 10
  XYCARD_YCONVERT,
  XYCARD_YYCONVERT,
  XYCARD_INCREMENTAL,
  XYCARD_SHOWBLANKSNOTZEROS,
  XYCARD_ENABLEINCREMENTAL,
  XYCARD_ENABLEYMUSTINCREASE,
  XYCARD_AUTOTOINCREMENTAL,
  XYCARD_AUTOFROMINCREMENTAL,
  XYCARD_MIN,
  XYCARD_MAX,  // 20
  XYCARD_ENABLEMIN,
  XYCARD_ENABLEMAX,
  XYCARD_ENABLEX,
  XYCARD_ENABLEZ,
  XYCARD_DISPLAYYY2NDAXIS,
  XYCARD_READONLYX,
  XYCARD_READONLYY,
  XYCARD_READONLYYY,
  XYCARD_ENABLESIZING,
  XYCARD_VIEWNAMEONLY,  // 30
  XYCARD_VIEWONLY,
  XYCARD_VIEWXONLY,
  XYCARD_VIEWYYONLY,
  XYCARD_VIEWYONLY,
  XYCARD_CONVERTUNITS,
  XYCARD_FORCECONVERTUNITS,
  XYCARD_FORCENOCONVERTUNITS,
  XYCARD_XYSERIESXPRECISION,
  XYCARD_XYSERIESYPRECISION,
  XYCARD_XYSERIESZPRECISION,  // 40
  XYCARD_EXTRASIZEINARRAYS,
  XYCARD_XSERIES,
  XYCARD_YSERIES,
  XYCARD_YYSERIES,
  XYCARD_NAMEVEC,
  XYCARD_NAMEVECENTRY,
  XYCARD_XYRED,
  XYCARD_XYBLUE,
  XYCARD_XYGREEN,
  XYCARD_XYYRED,  // 50
  XYCARD_XYYBLUE,
  XYCARD_XYYGREEN,
  XYCARD_PROFILE,
  XYCARD_ENDPROFILE,
  XYCARD_ENDXYSERIES,  // 55
  XYCARD_UNKNOWN       // 56
};

int GetXYSeriesCardId(const std::string& keyword);

// Copies `from` into `to` only when `to` already has exactly from's length and it is not 0.
void CopyToSizedString(const std::string& from, std::string& to);

class EXYSeries {
 public:
  EXYSeries();
  EXYSeries(const EXYSeries&) = default;
  EXYSeries& operator=(const EXYSeries&) = default;
  EXYSeries(EXYSeries&&) noexcept = default;
  EXYSeries& operator=(EXYSeries&&) noexcept = default;
  virtual ~EXYSeries();

  // Answers true for every series.
  virtual bool IsValid() const;
  // Reads cards into the series (it is not cleared first) up to ENDXYSERIES: true; false when
  // the file ends first (what was read stays).
  virtual bool ReadFromFile(FILE* file);
  // Writes the card block; false only when the file reports a write error.
  virtual bool WriteToFile(FILE* file);

  // String getters: the value, or the length-then-copy form (copies only into a string that
  // already has the member's non-zero length).
  std::string GetSeriesName() const { return m_seriesName; }
  void GetSeriesName(std::string& sized) const { CopyToSizedString(m_seriesName, sized); }
  std::string GetNote() const { return m_note; }
  void GetNote(std::string& sized) const { CopyToSizedString(m_note, sized); }
  int GetXNameLength() const { return static_cast<int>(m_xName.size()); }
  std::string GetXName() const { return m_xName; }
  void GetXName(std::string& sized) const { CopyToSizedString(m_xName, sized); }
  std::string GetYName() const { return m_yName; }
  void GetYName(std::string& sized) const { CopyToSizedString(m_yName, sized); }
  int GetYYNameLength() const { return static_cast<int>(m_yyName.size()); }
  std::string GetYYName() const { return m_yyName; }
  void GetYYName(std::string& sized) const { CopyToSizedString(m_yyName, sized); }
  int GetXUnitsLength() const { return static_cast<int>(m_xUnits.size()); }
  std::string GetXUnits() const { return m_xUnits; }
  void GetXUnits(std::string& sized) const { CopyToSizedString(m_xUnits, sized); }
  int GetYUnitsLength() const { return static_cast<int>(m_yUnits.size()); }
  std::string GetYUnits() const { return m_yUnits; }
  void GetYUnits(std::string& sized) const { CopyToSizedString(m_yUnits, sized); }
  int GetYYUnitsLength() const { return static_cast<int>(m_yyUnits.size()); }
  std::string GetYYUnits() const { return m_yyUnits; }
  void GetYYUnits(std::string& sized) const { CopyToSizedString(m_yyUnits, sized); }
  int GetXConvertLength() const { return static_cast<int>(m_xConvert.size()); }
  std::string GetXConvert() const { return m_xConvert; }
  void GetXConvert(std::string& sized) const { CopyToSizedString(m_xConvert, sized); }
  int GetYConvertLength() const { return static_cast<int>(m_yConvert.size()); }
  std::string GetYConvert() const { return m_yConvert; }
  void GetYConvert(std::string& sized) const { CopyToSizedString(m_yConvert, sized); }
  int GetYYConvertLength() const { return static_cast<int>(m_yyConvert.size()); }
  std::string GetYYConvert() const { return m_yyConvert; }
  void GetYYConvert(std::string& sized) const { CopyToSizedString(m_yyConvert, sized); }
  int GetPointCountLabelLength() const { return static_cast<int>(m_pointCountLabel.size()); }
  std::string GetPointCountLabel() const { return m_pointCountLabel; }
  void GetPointCountLabel(std::string& sized) const { CopyToSizedString(m_pointCountLabel, sized); }
  // 0 / "" / nothing copied when the row index is not below the number of row names.
  int GetNameVecEntryLength(int i) const;
  std::string GetNameVecEntry(int i) const;
  void GetNameVecEntry(int i, std::string& sized) const;

  // Copy the values only into a vector that already has the list's length.
  void GetXValues(std::vector<double>& out) const;
  void GetYValues(std::vector<double>& out) const;

  int GetXSize() const { return static_cast<int>(m_xValues.size()); }
  int GetYSize() const { return static_cast<int>(m_yValues.size()); }
  int GetYYSize() const { return static_cast<int>(m_yyValues.size()); }
  int GetNameVecSize() const { return static_cast<int>(m_nameVec.size()); }
  // The y count (the smaller of the x and y counts with x enabled) less the extra rows, >= 0.
  int GetNumPoints() const;

  // Resizes row names and the three lists to n plus the extra rows (new values 0, names "").
  void SetSize(int n);
  // Grows to n points first when the series has fewer usable points; then MIN becomes n.
  void SetMin(int n);
  // The most points a MIN card read from a file may ask for: the maximum when it is
  // enabled, else 100,000.
  int MinimumPointCap() const;
  void SetNote(const std::string& text) { m_note = text; }
  void SetXValues(const std::vector<double>& values);
  void SetYValues(const std::vector<double>& values);
  void SetYYValues(const std::vector<double>& values);
  void SetNameVec(const std::vector<std::string>& names);
  void SetXValue(int i, double value);
  void SetYValue(int i, double value);
  void SetYYValue(int i, double value);
  // Sets row name i when i is below both the number of y values and of row names.
  void SetNameVecEntry(int i, const std::string& text);
  void AddPoint(double x, double y, const std::string& name);
  void ClearPoints();
  // Each pair is exclusive: setting one to true clears the other.
  void SetForceConvertUnits(bool flag);
  void SetForceNoConvertUnits(bool flag);
  void SetAutoToIncremental(bool flag);
  void SetAutoFromIncremental(bool flag);

  // Running sums / differences of x and y from the second point on; false (and no change)
  // unless incremental mode is enabled and the data are in the other form.
  bool FromIncremental();
  bool ToIncremental();

  // Members, in declaration order; card keywords in comments. Owners configure a series by
  // setting these directly.
  std::string m_seriesName;     // SERIESNAME
  std::string m_note;           // NOTE
  std::string m_xName;          // XNAME
  std::string m_yName;          // YNAME
  std::string m_yyName;         // YYNAME
  std::string m_xUnits;         // XUNITS (stored units)
  std::string m_yUnits;         // YUNITS
  std::string m_yyUnits;        // YYUNITS
  std::string m_showXUnits;     // SHOWXUNITS (unit shown in the editor and plot, when not empty)
  std::string m_showYUnits;     // SHOWYUNITS
  bool m_xUnitsInTitle = true;  // whether column and axis titles carry a unit name
  bool m_yUnitsInTitle = true;
  bool m_yyUnitsInTitle = true;
  std::string m_xConvert;              // XCONVERT (units shown when conversion is on)
  std::string m_yConvert;              // YCONVERT
  std::string m_yyConvert;             // YYCONVERT
  bool m_incremental = false;          // INCREMENTAL
  bool m_enableIncremental = true;     // ENABLEINCREMENTAL
  bool m_autoToIncremental = false;    // AUTOTOINCREMENTAL
  bool m_autoFromIncremental = true;   // AUTOFROMINCREMENTAL
  int m_min = 0;                       // MIN
  int m_max = 900;                     // MAX
  bool m_enableSizing = true;          // ENABLESIZING
  bool m_enableMin = false;            // ENABLEMIN
  bool m_enableMax = false;            // ENABLEMAX
  bool m_yMustIncrease = false;        // ENABLEYMUSTINCREASE
  bool m_enableX = true;               // ENABLEX
  bool m_enableYY = false;             // ENABLEZ
  bool m_displayYY2ndAxis = false;     // DISPLAYYY2NDAXIS
  bool m_readOnlyX = false;            // READONLYX
  bool m_readOnlyY = false;            // READONLYY
  bool m_readOnlyYY = false;           // READONLYYY
  bool m_showNames = false;            // the editor shows a Names column
  bool m_viewOnly = false;             // VIEWONLY
  bool m_viewXOnly = false;            // VIEWXONLY
  bool m_viewYOnly = false;            // VIEWYONLY
  bool m_viewYYOnly = false;           // VIEWYYONLY
  bool m_viewNameOnly = false;         // VIEWNAMEONLY
  bool m_logX = false;                 // the plot's x axis is logarithmic
  bool m_convertUnits = false;         // CONVERTUNITS
  bool m_forceConvertUnits = false;    // FORCECONVERTUNITS
  bool m_forceNoConvertUnits = false;  // FORCENOCONVERTUNITS
  bool m_showPlotButton = true;
  int m_xPrecision = 2;             // XYSERIESXPRECISION
  int m_yPrecision = 2;             // XYSERIESYPRECISION
  int m_yyPrecision = 2;            // XYSERIESZPRECISION
  bool m_writeBlockHeader = false;  // the block starts with "PROJECTXYSERIES"
  int m_extraSizeInArrays = 0;      // EXTRASIZEINARRAYS: rows kept beyond the usable points
  bool m_steppedYY = false;
  bool m_showBlanksNotZeros = false;  // SHOWBLANKSNOTZEROS
  // Editor widths of the number, names, x and y columns (first four used); -1 = automatic.
  std::array<int, 7> m_columnWidths{{-1, -1, -1, -1, -1, -1, -1}};
  std::vector<std::string> m_nameVec;  // NameVec, NameVecEntry
  std::vector<double> m_xValues;       // XSERIES
  std::vector<double> m_yValues;       // YSERIES
  std::vector<double> m_yyValues;      // YYSERIES
  std::string m_pointCountLabel;
  int m_xyRed = 0, m_xyGreen = 0, m_xyBlue = 255;     // XYRED, XYGREEN, XYBLUE
  int m_xyyRed = 0, m_xyyGreen = 0, m_xyyBlue = 255;  // XYYRED, XYYGREEN, XYYBLUE
};

}  // namespace XYSeries
