// Tailwater file: one value per line, the first field of the line.

#include "project/tailwater_file.h"

#include <algorithm>
#include <cstddef>
#include <vector>

#include "channel/channel_section.h"
#include "foundation/text/card_format.h"
#include "platform/desktop/busy_hook.h"

namespace {

// The first field of the next line as a number; false at the end of the file or when the field
// is no number.
bool ReadLineValue(FILE* file, double& value) {
  std::string line;
  if (!ReadFileLine(line, file)) return false;
  return ReadDoubleField(line, value);
}

bool ReadLineCount(FILE* file, int& value) {
  std::string line;
  if (!ReadFileLine(line, file)) return false;
  return ReadIntField(line, value);  // truncated toward zero, clamped to the int range
}

void SkipLine(FILE* file) {
  std::string line;
  ReadFileLine(line, file);
}

// Manning's n of the 1-based points first .. last.
void FillManningsN(std::vector<double>& n, int first, int last, double value) {
  for (int p = std::max(first, 1); p <= last && static_cast<std::size_t>(p) <= n.size(); ++p)
    n[static_cast<std::size_t>(p - 1)] = value;
}

}  // namespace

bool ReadTailwaterFile(const std::string& path, TailwaterChannelData& channel) {
  CardFilePtr file(OpenCardFileForRead(path));
  if (!file) return false;
  ScopedBusyCursor busy;
  FILE* f = file.get();

  for (int i = 0; i < 5; ++i) SkipLine(f);
  double slope = 0.0;
  const bool haveSlope = ReadLineValue(f, slope);
  int method = 0;
  if (!ReadLineCount(f, method)) method = 0;
  int a = 1;
  const bool haveA = ReadLineCount(f, a);
  int b = 1;
  const bool haveB = ReadLineCount(f, b);
  int n = channel.m_crossSection.m_numPoints;
  ReadLineCount(f, n);
  if (n < 0 || n > kMaxTailwaterFilePoints) return false;
  // Point numbers outside the section would address points it does not have.
  if (!haveA) a = 1;
  if (!haveB) b = 1;
  a = std::min(std::max(a, 1), n + 1);
  b = std::min(std::max(b, 1), n + 1);

  ChannelCrossSection& section = channel.m_crossSection;
  if (haveSlope) {
    channel.m_channelSlope = slope;
    section.m_channelSlope = slope;
  }
  section.SetNumPoints(n);
  section.m_numPoints = n;
  const std::size_t count = static_cast<std::size_t>(n);
  for (std::size_t i = 0; i < count; ++i) {
    double v = 0.0;
    if (ReadLineValue(f, v)) section.m_elevations[i] = v;
  }
  for (std::size_t i = 0; i < count; ++i) {
    double v = 0.0;
    if (ReadLineValue(f, v)) section.m_stations[i] = v;
  }

  std::vector<double>& mannings = section.m_manningsN;
  double first = 0.0;
  double second = 0.0;
  double third = 0.0;
  switch (method) {
    case 1:
      if (ReadLineValue(f, first)) FillManningsN(mannings, 1, a - 1, first);
      if (ReadLineValue(f, second)) FillManningsN(mannings, a, n, second);
      break;
    case 2:
      if (ReadLineValue(f, first)) FillManningsN(mannings, 1, a - 1, first);
      if (ReadLineValue(f, second)) FillManningsN(mannings, a, b - 1, second);
      if (ReadLineValue(f, third)) FillManningsN(mannings, b, n, third);
      break;
    case 3:
      SkipLine(f);
      if (ReadLineValue(f, first)) FillManningsN(mannings, 1, b - 1, first);
      if (ReadLineValue(f, second)) FillManningsN(mannings, b, n, second);
      break;
    case 4:
      SkipLine(f);
      if (ReadLineValue(f, first)) FillManningsN(mannings, 1, n, first);
      break;
    default: break;
  }
  return true;
}
