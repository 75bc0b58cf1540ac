/*
 * Reads a results table and a list of known deviations from tab-separated text and reports where
 * the two disagree. ReadResultRows and ReadDeviations fill vectors line by line and stop at the
 * first malformed line. CompareWithDeviations then joins them on a key of list, entry, case name,
 * quantity and flow: it indexes the rows, checks the deviations against that index, and last looks
 * for failed rows that no deviation names. It reads no file itself, so both vectors must be loaded
 * first.
 */
#include "verification/crossing/deviation_check.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <tuple>

namespace crossingCases {
namespace {

std::vector<std::string> SplitTabs(const std::string& line) {
  std::vector<std::string> fields;
  std::string field;
  std::istringstream in(line);
  while (std::getline(in, field, '\t')) fields.push_back(field);
  // getline gives no field after a final tab, so "a\tb\t" would yield two fields instead of three.
  // Without the added one, a deviation with an empty reason would be malformed rather than
  // reported as having no reason.
  if (!line.empty() && line.back() == '\t') fields.emplace_back();
  return fields;
}

std::string StripCr(std::string s) {
  // With CRLF line ends the '\r' would stay on the last field, and "1\r" would fail the test for
  // "0" or "1".
  if (!s.empty() && s.back() == '\r') s.pop_back();
  return s;
}

bool ToInt(const std::string& s, int& v) {
  char* end = nullptr;
  const long x = std::strtol(s.c_str(), &end, 10);
  // The whole text must be a number, so "12x" is refused. Empty text needs its own test, because
  // there end already points at the terminator.
  if (s.empty() || *end != '\0') return false;
  v = static_cast<int>(x);
  return true;
}

bool ToDouble(const std::string& s, double& v) {
  char* end = nullptr;
  // strtod also accepts "nan" and "inf", so a row can carry a value that is not a number.
  v = std::strtod(s.c_str(), &end);
  return !s.empty() && *end == '\0';
}

using Key = std::tuple<std::string, int, std::string, std::string, int>;

std::string KeyText(const Key& k) {
  return std::get<0>(k) + " entry " + std::to_string(std::get<1>(k)) + " \"" + std::get<2>(k) +
         "\" " + std::get<3>(k) + " flow " + std::to_string(std::get<4>(k));
}

const std::set<std::string>& KnownClasses() {
  static const std::set<std::string> classes = {"F", "K", "T", "C", "E", "G", "convergence"};
  return classes;
}

}  // namespace

bool ReadResultRows(const std::string& path, std::vector<ResultRow>& rows, std::string& error) {
  rows.clear();
  std::ifstream in(path);
  if (!in) {
    error = "cannot read " + path;
    return false;
  }
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    line = StripCr(line);
    if (number == 1 || line.empty()) continue;
    const std::vector<std::string> f = SplitTabs(line);
    ResultRow r;
    // The size test comes first, so a short line never reaches the indexing. Rows read before a
    // bad line stay in the vector when false is returned.
    if (f.size() != 9 || !ToInt(f[1], r.entry) || !ToInt(f[4], r.flow) ||
        !ToDouble(f[5], r.expected) || !ToDouble(f[6], r.computed) ||
        !ToDouble(f[7], r.tolerance) || (f[8] != "0" && f[8] != "1")) {
      error = path + ":" + std::to_string(number) + ": malformed result line";
      return false;
    }
    r.list = f[0];
    r.caseName = f[2];
    r.quantity = f[3];
    r.passed = f[8] == "1";
    rows.push_back(r);
  }
  return true;
}

bool ReadDeviations(const std::string& path, std::vector<Deviation>& deviations,
                    std::string& error) {
  deviations.clear();
  std::ifstream in(path);
  if (!in) {
    error = "cannot read " + path;
    return false;
  }
  std::string line;
  int number = 0;
  bool header = true;
  while (std::getline(in, line)) {
    ++number;
    line = StripCr(line);
    if (line.empty() || line[0] == '#') continue;
    // The header is the first line that is neither blank nor a comment, so '#' lines may stand
    // above it.
    if (header) {
      header = false;
      continue;
    }
    const std::vector<std::string> f = SplitTabs(line);
    Deviation d;
    if (f.size() != 9 || !ToInt(f[1], d.entry) || !ToInt(f[4], d.flow) ||
        !ToDouble(f[5], d.expected) || !ToDouble(f[6], d.ours)) {
      error = path + ":" + std::to_string(number) + ": malformed deviation line";
      return false;
    }
    d.list = f[0];
    d.caseName = f[2];
    d.quantity = f[3];
    d.dependenceClass = f[7];
    d.reason = f[8];
    deviations.push_back(d);
  }
  return true;
}

std::vector<std::string> CompareWithDeviations(const std::vector<ResultRow>& rows,
                                               const std::vector<Deviation>& deviations) {
  std::vector<std::string> problems;
  // The map points into rows, which must stay unchanged while it is in use.
  std::map<Key, const ResultRow*> byKey;
  std::set<std::string> casesRun;
  for (const ResultRow& r : rows) {
    const Key k{r.list, r.entry, r.caseName, r.quantity, r.flow};
    if (byKey.count(k)) problems.push_back("result recorded twice: " + KeyText(k));
    // After a duplicate, the later row is the one the deviations are checked against.
    byKey[k] = &r;
    if (r.quantity == "compared")
      casesRun.insert(r.list + "\t" + std::to_string(r.entry) + "\t" + r.caseName);
  }
  if (casesRun.empty()) problems.push_back("no stored crossing case ran");

  std::set<Key> listed;
  for (const Deviation& d : deviations) {
    const Key k{d.list, d.entry, d.caseName, d.quantity, d.flow};
    if (!listed.insert(k).second) problems.push_back("listed twice: " + KeyText(k));
    if (!KnownClasses().count(d.dependenceClass)) {
      problems.push_back("no known dependence class: " + KeyText(k));
    }
    if (d.reason.empty()) problems.push_back("no reason: " + KeyText(k));
    const auto it = byKey.find(k);
    if (it == byKey.end()) {
      problems.push_back("listed but not compared: " + KeyText(k));
      continue;
    }
    const ResultRow& r = *it->second;
    if (r.passed) {
      problems.push_back("listed but now passes (remove it): " + KeyText(k));
      continue;
    }
    // Written as a negated <= so that a computed NaN is reported too, since a comparison with NaN
    // is false. With ours 2.345, a computed 2.3455 passes and 2.347 is reported.
    if (!(std::fabs(r.computed - d.ours) <= 0.001)) {
      std::ostringstream text;
      // The default six digits would print 1234.567 and 1234.569 alike as 1234.57.
      text.precision(10);
      text << "ours moved from " << d.ours << " to " << r.computed
           << " (review it again): " << KeyText(k);
      problems.push_back(text.str());
    }
  }
  for (const ResultRow& r : rows) {
    const Key k{r.list, r.entry, r.caseName, r.quantity, r.flow};
    if (!r.passed && !listed.count(k)) {
      std::ostringstream text;
      text.precision(10);
      text << "unlisted failure: " << KeyText(k) << " expected " << r.expected << " ours "
           << r.computed;
      problems.push_back(text.str());
    }
  }
  return problems;
}

}  // namespace crossingCases
