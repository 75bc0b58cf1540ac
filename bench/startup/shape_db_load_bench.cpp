// The shape database as a start reads it: through the image the build writes beside
// "ShapeDB.dat", and from the HDF5 file itself, the path taken when the image is not current.
#include <benchmark/benchmark.h>

#include <string>

#include "foundation/files/files_folders.h"
#include "foundation/shape_db/shape_db.h"

namespace {

const std::string kProgramFolder = std::string(QV7_BINARY_DIR) + "/bin/";

void BM_LoadShapeDatabaseAtStart(benchmark::State& state) {
  SetProgramFolder(kProgramFolder);
  for (auto _ : state) {
    g_shapeDatabase.clear();
    LoadShapeDatabase();
    benchmark::DoNotOptimize(g_shapeDatabase.data());
  }
  state.counters["shapes"] = static_cast<double>(g_shapeDatabase.size());
  ResetShapeDatabase();
}
BENCHMARK(BM_LoadShapeDatabaseAtStart)->Unit(benchmark::kMillisecond);

void BM_LoadShapeDatabaseFromHdf5(benchmark::State& state) {
  for (auto _ : state) {
    g_shapeDatabase.clear();
    LoadShapeDatabaseFrom(kProgramFolder + "ShapeDB.dat");
    benchmark::DoNotOptimize(g_shapeDatabase.data());
  }
  state.counters["shapes"] = static_cast<double>(g_shapeDatabase.size());
  ResetShapeDatabase();
}
BENCHMARK(BM_LoadShapeDatabaseFromHdf5)->Unit(benchmark::kMillisecond);

}  // namespace
