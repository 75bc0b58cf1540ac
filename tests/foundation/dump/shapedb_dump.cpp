// Loads each file named on the command line and prints everything the load yields; the load's
// messages go to standard error. Built against two builds of the loader, the outputs of one set
// of files must be equal.
#include <cstdio>
#include <string>

#include "foundation/shape_db/shape_db.h"
#include "support/shape_db_dump.h"

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    ResetShapeDatabase();
    std::fprintf(stderr, "== %s\n", argv[i]);
    LoadShapeDatabaseFrom(argv[i]);
    const std::string dump = qv7test::DumpShapeDatabase(g_shapeDatabase);
    std::printf("== %s\n%s", argv[i], dump.c_str());
  }
  ResetShapeDatabase();
  return 0;
}
