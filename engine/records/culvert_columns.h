#pragma once
// The columns of the per-culvert tables of the crossing's records, and the mark of a value
// that was not computed.

// Six culverts plus the roadway.
constexpr int kCulvertColumns = 7;
// The most culverts a crossing holds: its tables have a column for each and one for the roadway.
constexpr int kMaxCrossingCulverts = kCulvertColumns - 1;
// Marks a value that cannot be computed; printed as it is by files and tables.
constexpr double kUndefinedValue = -9999.99;
