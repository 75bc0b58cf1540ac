// Unit names and conversion between U.S. customary ("English") and metric units.
// Names are compared whole with ASCII-only case folding; unknown names and pairs
// that no table holds give the value back unchanged.
#pragma once
#include <string>

// The pi of the angle conversions (deliberately not the full double value).
extern const double kUnitsPi;

// Converts value from the source unit name to the target unit name.
// Slope or h:v of 0 to h:v or slope, and degrees 0 to h:v, give an infinite result;
// callers that write files or cells must show their undefined marker for it.
double ConvertUnits(const std::string& source, const std::string& target, double value);
double ConvertUnitsCString(const std::string& source, const std::string& target, double value);

bool IsMetricUnitName(const std::string& name);
int GetMetricUnitCode(const std::string& name);   // 0..29; 10 when not listed
int GetEnglishUnitCode(const std::string& name);  // 0..18; 18 when not listed

double ConvertEnglishToEnglish(int sourceCode, int targetCode, double value);
double ConvertEnglishToMetric(int sourceCode, int targetCode, double value);
double ConvertMetricToEnglish(int sourceCode, int targetCode, double value);
double ConvertMetricToMetric(int sourceCode, int targetCode, double value);

// The counterpart name in the other system; the name itself when there is none.
// The degree sign of the temperature counterparts is UTF-8 ("ºC", "ºF").
std::string ToMetricUnitName(const std::string& name);
std::string ToEnglishUnitName(const std::string& name);

// Trims blank, \f, \n, \r, \t and \v, then gives the counterpart by classification.
std::string GetOtherSystemUnitName(const std::string& name);
