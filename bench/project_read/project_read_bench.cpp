// Reading a large project: the bundled example's two crossings repeated, read into the store;
// the time, and the heap the store holds per crossing once read (counter bytes_per_crossing).
// BM_NewRecords names what a new crossing, culvert, output block and channel hold before
// anything is computed.
// Measured (one example crossing has one culvert, the other two):
//   profile and depth tables sized at construction: 193 KB per crossing read, a new culvert
//   99.6 KB; 27,000 crossings: 5.2 GB maximum resident, 25 s to read.
//   profile tables with the first profile:           69 KB per crossing, a culvert 17.4 KB.
//   depth tables with the set-up for all flows:      59 KB per crossing, a culvert 12.7 KB;
//   27,000 crossings: 1.7 GB maximum resident, 7 s of CPU to read.
//   per-flow tables of the output block with the computation's set-up: 27 KB per crossing, a
//   new crossing 6.2 KB (its output block 4.8 KB); 27,000 crossings: 0.83 GB maximum resident.
//   GUID check by bytes, duplicates' serials remembered: 1,000 crossings (every one the copy of
//   another's GUID) 0.14 s to read instead of 6.5 s; 27,000 crossings 11 s.
// A culvert's 12.7 KB are now most of a crossing: the record itself (8.7 KB, of which the
// energy-dissipation record 4.1 KB and the broken-back record 2.6 KB) and its three outline
// tables of 21 rows of 7 columns (5.8 KB).
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "engine/crossing/crossing.h"
#include "project/project_file.h"
#include "project/project_store.h"

namespace {

// 1,000 crossings, some 2.5 MB of file; QV7_BENCH_CROSSINGS asks for another count (rounded
// up to even), e.g. 27000 to measure a whole run with /usr/bin/time -v.
int Copies() {
  static const int copies = [] {
    const char* asked = std::getenv("QV7_BENCH_CROSSINGS");
    const long n = asked ? std::strtol(asked, nullptr, 10) : 0;
    return n > 0 && n <= 2000000 ? static_cast<int>((n + 1) / 2) : 500;
  }();
  return copies;
}

// Generated once per run in a private temporary file, removed at exit.
class GeneratedProject {
 public:
  GeneratedProject() {
    std::ifstream in(std::string(QV7_SOURCE_DIR) + "/examples/open_run_save/two_crossings.qv7",
                     std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    const std::string example = buffer.str();
    const size_t first = example.find("STARTCROSSING");
    const size_t end = example.find("ENDPROJECTFILE");
    std::string head = example.substr(0, first);
    const std::string count = "NUMCROSSINGS         2";
    head.replace(head.find(count), count.size(),
                 "NUMCROSSINGS         " + std::to_string(2 * Copies()));
    std::string text = head;
    for (int k = 0; k < Copies(); ++k) text += example.substr(first, end - first);
    text += "ENDPROJECTFILE";
    const char* base = std::getenv("TMPDIR");
    m_path = std::string(base && *base ? base : "/tmp") + "/qv7_project_bench_XXXXXX";
    const int fd = mkstemp(&m_path[0]);
    if (fd >= 0) {
      if (write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size())) m_path.clear();
      close(fd);
    }
  }
  ~GeneratedProject() {
    if (!m_path.empty()) std::remove(m_path.c_str());
  }
  const std::string& path() const { return m_path; }

 private:
  std::string m_path;
};

void BM_ReadLargeProject(benchmark::State& state) {
  static const GeneratedProject project;
  double bytesPerCrossing = 0.0;
  for (auto _ : state) {
    ResetProjectStore();
    const size_t before = mallinfo2().uordblks;
    const ProjectReadResult read = ReadProjectFile(project.path(), true);
    const size_t after = mallinfo2().uordblks;
    if (!read.Complete() || read.crossingsAdded != 2 * Copies()) {
      state.SkipWithError("the generated project did not read");
      return;
    }
    bytesPerCrossing = static_cast<double>(after - before) / read.crossingsAdded;
  }
  state.counters["bytes_per_crossing"] = bytesPerCrossing;
  state.counters["crossings"] = 2 * Copies();
  ResetProjectStore();
}
BENCHMARK(BM_ReadLargeProject)->Unit(benchmark::kMillisecond);

// The heap one record holds from construction, before anything is computed.
template <typename Make>
double HeldBytes(Make make) {
  const size_t before = mallinfo2().uordblks;
  auto record = make();
  const size_t after = mallinfo2().uordblks;
  benchmark::DoNotOptimize(record);
  return static_cast<double>(after - before);
}

void BM_NewRecords(benchmark::State& state) {
  double crossing = 0.0, culvert = 0.0, output = 0.0, channel = 0.0;
  for (auto _ : state) {
    crossing = HeldBytes([] { return std::make_unique<ECrossing>(false); });
    culvert = HeldBytes([] { return std::make_unique<EQV7CulvertCalcs>(); });
    output = HeldBytes([] { return std::make_unique<EQV7Output>(); });
    channel = HeldBytes([] { return std::make_unique<TailwaterChannelData>(); });
  }
  state.counters["crossing_bytes"] = crossing;
  state.counters["culvert_bytes"] = culvert;
  state.counters["output_block_bytes"] = output;
  state.counters["channel_bytes"] = channel;
}
BENCHMARK(BM_NewRecords);

}  // namespace

BENCHMARK_MAIN();
