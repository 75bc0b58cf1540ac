// shapedb_gen --out <ShapeDB.dat> <table.txt>...
// Builds the shape database from the readable tables. Nothing is written unless every table
// parses and passes the checks; the output appears whole (written beside it, then renamed).
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include <hdf5.h>

#include "tools/shapedb_gen/shape_tables.h"

namespace {

bool ReadWholeFile(const std::string& a_path, std::string& a_text) {
  std::ifstream in(a_path, std::ios::binary);
  if (!in) return false;
  std::ostringstream bytes;
  bytes << in.rdbuf();
  a_text = bytes.str();
  return !in.bad();
}

int Usage() {
  std::cerr << "usage: shapedb_gen --out <ShapeDB.dat> <table.txt>...\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string out;
  std::vector<std::string> tables;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--out") {
      if (++i >= argc) return Usage();
      out = argv[i];
    } else {
      tables.push_back(arg);
    }
  }
  if (out.empty() || tables.empty()) return Usage();

  std::vector<shapedb::ShapeSpec> shapes;
  for (const std::string& path : tables) {
    std::string text;
    if (!ReadWholeFile(path, text)) {
      std::cerr << path << ": cannot be read\n";
      return 1;
    }
    shapedb::ShapeSpec shape;
    std::string error;
    if (!shapedb::ParseShapeTable(text, path, shape, error) ||
        !shapedb::ValidateShape(shape, error)) {
      std::cerr << error << "\n";
      return 1;
    }
    shapes.push_back(std::move(shape));
  }
  std::string error;
  if (!shapedb::OrderShapes(shapes, error)) {
    std::cerr << error << "\n";
    return 1;
  }

  // Failures are reported by the writer's own messages, not by HDF5's stack dump.
  H5Eset_auto2(H5E_DEFAULT, nullptr, nullptr);
  const std::string partial = out + ".partial";
  try {
    shapedb::WriteDatabase(partial, shapes);
  } catch (const std::exception& e) {
    std::remove(partial.c_str());
    std::cerr << out << ": " << e.what() << "\n";
    return 1;
  }
  if (std::rename(partial.c_str(), out.c_str()) != 0) {
    std::remove(partial.c_str());
    std::cerr << out << ": cannot be replaced\n";
    return 1;
  }
  return 0;
}
