// Reads a rating curve stored as an XY series block, interpolates it and writes it back,
// checking that the written bytes equal the input bytes.
#include "foundation/text/card_format.h"
#include "foundation/text/text_helpers.h"
#include "foundation/numbers/xy_interpolate.h"
#include "foundation/numbers/xy_series.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

namespace {

// Replaces bytes with the file's whole content. Binary mode keeps line endings as stored, so the
// comparison in main sees every byte; an empty file gives an empty string and true.
bool ReadBytes(const std::string& path, std::string& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

// Returns the name of a file that already exists: mkstemp creates it and overwrites the XXXXXX in
// templ. Only the name is needed, so the descriptor is closed; the caller must remove the file. An
// empty string means failure.
std::string TempPath() {
  const char* base = std::getenv("TMPDIR");
  std::string templ = std::string(base && *base ? base : "/tmp") + "/xyseries_demo_XXXXXX";
  const int fd = mkstemp(&templ[0]);
  if (fd < 0) return std::string();
  close(fd);
  return templ;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <series.xys>\n", argv[0]);
    return 2;
  }
  const std::string input = argv[1];

  XYSeries::EXYSeries series;
  series.m_writeBlockHeader = true;  // the bundled block opens with its header line
  {
    CardFilePtr in(OpenCardFileForRead(input));
    if (!in) {
      std::fprintf(stderr, "cannot open %s\n", input.c_str());
      return 1;
    }
    if (!series.ReadFromFile(in.get())) {
      std::fprintf(stderr, "%s: the series block ends without ENDXYSERIES\n", input.c_str());
      return 1;
    }
  }

  const std::string xUnits = series.GetXUnits(), yUnits = series.GetYUnits();
  std::printf("Title: %s\n", series.GetSeriesName().c_str());
  std::printf("Points: %d\n", series.GetNumPoints());

  InterpolateXYQV::EXYInterpolate curve;
  if (!curve.SetData(series.m_xValues, series.m_yValues)) {
    std::fprintf(stderr, "the x and y lists differ in length\n");
    return 1;
  }
  // back() needs a non-empty list, hence the 0.0, which marks all four samples as outside. With a
  // last x of 400, only 500 would be marked.
  const double maxX = curve.GetXValues().empty() ? 0.0 : curve.GetXValues().back();
  for (const double x : {75.0, 175.0, 250.0, 500.0}) {
    double held = 0.0, extrapolated = 0.0;
    curve.Interpolate(x, held, false);
    curve.Interpolate(x, extrapolated, true);
    std::printf("%s at %s %s: %s %s (extrapolated: %s %s)%s\n", series.GetYName().c_str(),
                DoubleToString(x).c_str(), xUnits.c_str(), DoubleToString(held).c_str(),
                yUnits.c_str(), DoubleToString(extrapolated).c_str(), yUnits.c_str(),
                x > maxX ? "  <- outside the table" : "");
  }

  const std::string output = TempPath();
  if (output.empty()) {
    std::fprintf(stderr, "cannot create a temporary file\n");
    return 1;
  }
  bool written = false;
  if (FILE* out = OpenCardFileForWrite(output)) {
    written = series.WriteToFile(out);
    // fclose stands first so that it runs even after a failed write. It also flushes buffered
    // output, so a full disk may show up only here.
    written = (std::fclose(out) == 0) && written;
  }
  std::string before, after;
  // The files are read only after a successful write and close; a failure at any step counts as
  // different and gives exit code 1.
  const bool same =
      written && ReadBytes(input, before) && ReadBytes(output, after) && before == after;
  // Must follow the comparison, which reads this file.
  std::remove(output.c_str());
  std::printf("Written back: %s\n", same ? "identical" : "DIFFERENT");
  return same ? 0 : 1;
}
