// Reading speed of keyword-card files: a generated file of several megabytes, read line by
// line with the card reader, and as one large XY series block.
#include "foundation/text/card_format.h"
#include "foundation/numbers/xy_series.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

constexpr int kPoints = 200000;  // three lists of this many values: about 6 MB

// Generated once per run in a private temporary file, removed at exit.
class GeneratedFile {
 public:
  GeneratedFile() {
    const char* base = std::getenv("TMPDIR");
    m_path = std::string(base && *base ? base : "/tmp") + "/qv7_card_bench_XXXXXX";
    const int fd = mkstemp(&m_path[0]);
    if (fd >= 0) close(fd);
    XYSeries::EXYSeries s;
    s.m_writeBlockHeader = true;
    s.m_seriesName = "Generated rating curve";
    s.SetNote("A long note|n|over two lines");
    s.m_enableYY = true;
    s.SetSize(kPoints);
    for (int i = 0; i < kPoints; ++i) {
      s.SetXValue(i, i * 0.5);
      s.SetYValue(i, 100.0 + i * 0.001);
      s.SetYYValue(i, 0.013 + (i % 7) * 0.001);
    }
    if (FILE* f = OpenCardFileForWrite(m_path)) {
      s.WriteToFile(f);
      std::fclose(f);
    }
  }
  ~GeneratedFile() { std::remove(m_path.c_str()); }
  const std::string& path() const { return m_path; }

 private:
  std::string m_path;
};

const GeneratedFile& File() {
  static const GeneratedFile file;
  return file;
}

void BM_ReadCardLines(benchmark::State& state) {
  const std::string& path = File().path();
  long long bytes = 0;
  for (auto _ : state) {
    CardFilePtr f(OpenCardFileForRead(path));
    std::string line, token;
    int ids = 0;
    while (ReadCardLine(line, f.get())) {
      bytes += static_cast<long long>(line.size()) + 2;
      if (ReadNextToken(line, token)) ids += XYSeries::GetXYSeriesCardId(token);
    }
    benchmark::DoNotOptimize(ids);
  }
  state.SetBytesProcessed(bytes);
}
BENCHMARK(BM_ReadCardLines)->Unit(benchmark::kMillisecond);

void BM_ReadXYSeriesBlock(benchmark::State& state) {
  const std::string& path = File().path();
  for (auto _ : state) {
    CardFilePtr f(OpenCardFileForRead(path));
    XYSeries::EXYSeries s;
    const bool ok = s.ReadFromFile(f.get());
    benchmark::DoNotOptimize(ok);
    if (!ok || s.GetNumPoints() != kPoints)
      state.SkipWithError("the generated block did not read back");
  }
}
BENCHMARK(BM_ReadXYSeriesBlock)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
