// Writing HDF5 files in the layout the shape-database loader reads. Shared by the generator and
// by the tests' fixture writer, which also needs kinds the generator never writes (variable-length
// string lists, scalars, wrong types). Every function throws std::runtime_error on failure.
#pragma once

#include <hdf5.h>

#include <string>
#include <vector>

namespace shapedb {

// An HDF5 object closed at scope end.
class H5Object {
 public:
  using Closer = herr_t (*)(hid_t);
  H5Object() = default;
  H5Object(hid_t a_id, Closer a_close) : m_id(a_id), m_close(a_close) {}
  H5Object(H5Object&& a_other) noexcept;
  H5Object& operator=(H5Object&& a_other) noexcept;
  H5Object(const H5Object&) = delete;
  H5Object& operator=(const H5Object&) = delete;
  ~H5Object() { Close(); }
  hid_t id() const { return m_id; }
  void Close();

 private:
  hid_t m_id = -1;
  Closer m_close = nullptr;
};

// A new file (truncating an old one).
H5Object CreateFile(const std::string& a_path);
H5Object CreateGroup(hid_t a_loc, const std::string& a_name);

// Fixed-width, null-terminated strings. A width of 0 means the longest text plus one, so that
// every text keeps its last character; a smaller explicit width is used as given.
void WriteString(hid_t a_loc, const std::string& a_name, const std::string& a_text,
                 std::size_t a_width = 0);
void WriteStrings(hid_t a_loc, const std::string& a_name, const std::vector<std::string>& a_texts,
                  std::size_t a_width = 0);
void WriteVarStrings(hid_t a_loc, const std::string& a_name,
                     const std::vector<std::string>& a_texts);
void WriteDoubles(hid_t a_loc, const std::string& a_name, const std::vector<double>& a_values);
void WriteDouble(hid_t a_loc, const std::string& a_name, double a_value);
void WriteInts(hid_t a_loc, const std::string& a_name, const std::vector<int>& a_values);
void WriteInt(hid_t a_loc, const std::string& a_name, int a_value);
void WriteScalarDouble(hid_t a_loc, const std::string& a_name, double a_value);
// Float64 of any rank; values in row-major order (first index slowest).
void WriteDoublesN(hid_t a_loc, const std::string& a_name, const std::vector<hsize_t>& a_dims,
                   const std::vector<double>& a_values);

// The root marker of the model-data format: "File Type" = "Zrdf" (width 5 unless given).
void WriteFileType(hid_t a_file, const std::string& a_type = "Zrdf", std::size_t a_width = 0);

}  // namespace shapedb
