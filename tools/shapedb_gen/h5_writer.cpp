/*
 * Writes HDF5 files through thin helpers that turn C++ vectors and strings into datasets. Each
 * HDF5 identifier is wrapped in an H5Object together with the function that closes it, and a
 * negative result from a create or write call becomes an exception. The Write functions build a
 * dataspace and element type, then pass them to WriteDataset, which creates the dataset and fills
 * it. A file or group must be created first, since its id is the location they write to.
 */
#include "tools/shapedb_gen/h5_writer.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace shapedb {

// The source's id becomes -1, which Close skips, so one handle is not closed twice.
H5Object::H5Object(H5Object&& a_other) noexcept : m_id(a_other.m_id), m_close(a_other.m_close) {
  a_other.m_id = -1;
}

// The handle already held is closed before the new one is taken. Without the self check, assigning
// an object to itself would close its handle and lose the id.
H5Object& H5Object::operator=(H5Object&& a_other) noexcept {
  if (this != &a_other) {
    Close();
    m_id = a_other.m_id;
    m_close = a_other.m_close;
    a_other.m_id = -1;
  }
  return *this;
}

// Resetting the id makes a second call do nothing. The close function's result is ignored, so a
// failed close raises no error.
void H5Object::Close() {
  if (m_id >= 0 && m_close) m_close(m_id);
  m_id = -1;
}

namespace {

// Returns the id so a call can be checked and wrapped in one expression; on failure it throws
// before an H5Object exists.
hid_t Must(hid_t a_id, const std::string& a_what) {
  if (a_id < 0) throw std::runtime_error("HDF5 failed: " + a_what);
  return a_id;
}

void MustOk(herr_t a_result, const std::string& a_what) {
  if (a_result < 0) throw std::runtime_error("HDF5 failed: " + a_what);
}

// HDF5 refuses a string size of zero, so the width is at least 1.
H5Object FixedStringType(std::size_t a_width) {
  H5Object type(Must(H5Tcopy(H5T_C_S1), "string type"), H5Tclose);
  MustOk(H5Tset_size(type.id(), std::max<std::size_t>(a_width, 1)), "string width");
  MustOk(H5Tset_strpad(type.id(), H5T_STR_NULLTERM), "string padding");
  return type;
}

H5Object Space1D(std::size_t a_n) {
  const hsize_t dims[1] = {static_cast<hsize_t>(a_n)};
  return H5Object(Must(H5Screate_simple(1, dims, nullptr), "dataspace"), H5Sclose);
}

void WriteDataset(hid_t a_loc, const std::string& a_name, hid_t a_fileType, hid_t a_memType,
                  hid_t a_space, const void* a_data) {
  H5Object ds(Must(H5Dcreate2(a_loc, a_name.c_str(), a_fileType, a_space, H5P_DEFAULT, H5P_DEFAULT,
                              H5P_DEFAULT),
                   "create dataset " + a_name),
              H5Dclose);
  // An empty list still leaves a dataset of zero length under its name; only the write is skipped.
  if (H5Sget_simple_extent_npoints(a_space) > 0)
    MustOk(H5Dwrite(ds.id(), a_memType, H5S_ALL, H5S_ALL, H5P_DEFAULT, a_data),
           "write dataset " + a_name);
}

}  // namespace

// H5F_ACC_TRUNC discards the contents of a file already at the path.
H5Object CreateFile(const std::string& a_path) {
  return H5Object(
      Must(H5Fcreate(a_path.c_str(), H5F_ACC_TRUNC, H5P_DEFAULT, H5P_DEFAULT), "create " + a_path),
      H5Fclose);
}

// Throws if the last group of the path already exists, while existing intermediate groups are
// reused.
H5Object CreateGroup(hid_t a_loc, const std::string& a_name) {
  // A name holding '/' is a path; its intermediate groups are made too.
  H5Object links(Must(H5Pcreate(H5P_LINK_CREATE), "link property list"), H5Pclose);
  MustOk(H5Pset_create_intermediate_group(links.id(), 1), "intermediate groups");
  return H5Object(Must(H5Gcreate2(a_loc, a_name.c_str(), links.id(), H5P_DEFAULT, H5P_DEFAULT),
                       "create group " + a_name),
                  H5Gclose);
}

void WriteStrings(hid_t a_loc, const std::string& a_name, const std::vector<std::string>& a_texts,
                  std::size_t a_width) {
  // Width 0 means fit the longest text plus a terminator: "ab" and "abcd" give 5, so the second
  // text starts at byte 5 of a 10-byte buffer. With a given width, longer texts are cut to that
  // many bytes.
  std::size_t width = a_width;
  if (width == 0) {
    for (const std::string& t : a_texts) width = std::max(width, t.size());
    width += 1;
  }
  std::vector<char> buffer(std::max<std::size_t>(a_texts.size(), 1) * width, '\0');
  for (std::size_t i = 0; i < a_texts.size(); ++i)
    std::memcpy(buffer.data() + i * width, a_texts[i].data(), std::min(width, a_texts[i].size()));
  H5Object type = FixedStringType(width);
  H5Object space = Space1D(a_texts.size());
  WriteDataset(a_loc, a_name, type.id(), type.id(), space.id(), buffer.data());
}

void WriteString(hid_t a_loc, const std::string& a_name, const std::string& a_text,
                 std::size_t a_width) {
  WriteStrings(a_loc, a_name, {a_text}, a_width);
}

void WriteVarStrings(hid_t a_loc, const std::string& a_name,
                     const std::vector<std::string>& a_texts) {
  H5Object type(Must(H5Tcopy(H5T_C_S1), "string type"), H5Tclose);
  MustOk(H5Tset_size(type.id(), H5T_VARIABLE), "variable string");
  // These pointers borrow from a_texts, which outlives the write.
  std::vector<const char*> pointers;
  for (const std::string& t : a_texts) pointers.push_back(t.c_str());
  H5Object space = Space1D(a_texts.size());
  WriteDataset(a_loc, a_name, type.id(), type.id(), space.id(), pointers.data());
}

void WriteDoubles(hid_t a_loc, const std::string& a_name, const std::vector<double>& a_values) {
  H5Object space = Space1D(a_values.size());
  WriteDataset(a_loc, a_name, H5T_IEEE_F64LE, H5T_NATIVE_DOUBLE, space.id(), a_values.data());
}

void WriteDouble(hid_t a_loc, const std::string& a_name, double a_value) {
  WriteDoubles(a_loc, a_name, {a_value});
}

void WriteInts(hid_t a_loc, const std::string& a_name, const std::vector<int>& a_values) {
  H5Object space = Space1D(a_values.size());
  WriteDataset(a_loc, a_name, H5T_STD_I32LE, H5T_NATIVE_INT, space.id(), a_values.data());
}

void WriteInt(hid_t a_loc, const std::string& a_name, int a_value) {
  WriteInts(a_loc, a_name, {a_value});
}

// Makes a dataset of rank 0, whereas WriteDouble makes a one-dimensional one of length 1.
void WriteScalarDouble(hid_t a_loc, const std::string& a_name, double a_value) {
  H5Object space(Must(H5Screate(H5S_SCALAR), "scalar space"), H5Sclose);
  WriteDataset(a_loc, a_name, H5T_IEEE_F64LE, H5T_NATIVE_DOUBLE, space.id(), &a_value);
}

void WriteDoublesN(hid_t a_loc, const std::string& a_name, const std::vector<hsize_t>& a_dims,
                   const std::vector<double>& a_values) {
  // The dimensions' product must equal the value count: {2, 3} needs 6 values, with the last
  // dimension varying fastest.
  hsize_t total = 1;
  for (hsize_t d : a_dims) total *= d;
  if (total != a_values.size()) throw std::runtime_error("value count does not fit " + a_name);
  H5Object space(
      Must(H5Screate_simple(static_cast<int>(a_dims.size()), a_dims.data(), nullptr), "dataspace"),
      H5Sclose);
  WriteDataset(a_loc, a_name, H5T_IEEE_F64LE, H5T_NATIVE_DOUBLE, space.id(), a_values.data());
}

void WriteFileType(hid_t a_file, const std::string& a_type, std::size_t a_width) {
  WriteString(a_file, "File Type", a_type, a_width);
}

}  // namespace shapedb
