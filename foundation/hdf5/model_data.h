// Model-data-format ("Zrdf") files: a plain HDF5 file whose root holds a one-element string
// dataset "File Type" equal to "Zrdf".
//
// Two layers:
//  - the base functions (zrdf_*), which report every failure by a negative status code (their own
//    -4001 ... -4304, or the negative result of the HDF5 call that failed) and never throw;
//  - the wrappers (Zrdf*), which turn a negative base result into ZRFileError and keep a cache of
//    open files so that nested opens of one path share one identifier.
#pragma once

#include <hdf5.h>

#include <cstdint>
#include <exception>
#include <string>
#include <vector>

#include "foundation/hdf5/model_data_codes.h"

// ---------------------------------------------------------------------------------------------
// Base layer
// ---------------------------------------------------------------------------------------------

// The error-text buffer: at most this many lines of at most kZrdfErrorLineWidth - 1 characters.
constexpr int kZrdfErrorLines = 256;
constexpr int kZrdfErrorLineWidth = 256;

// Process-wide copy of the HDF5 error stack of the last failures, emptied by every zrdf_open_file.
extern std::vector<std::string> g_zrdfErrorText;
extern int g_zrdfErrorLineCount;

hid_t zrdf_open_file(const char* a_path, hid_t* a_fileId, bool a_readOnly);
herr_t zrdf_close_file(hid_t a_fileId);
hid_t zrdf_open_group(hid_t a_loc, const char* a_name, hid_t* a_groupId);
herr_t zrdf_close_group(hid_t a_groupId);
int zrdf_dataset_exists(hid_t a_loc, const char* a_name, bool* a_exists);
int zrdf_dataset_size(hid_t a_loc, const char* a_name, int* a_count);
int zrdf_string_length(hid_t a_loc, const char* a_name, int* a_count, int* a_width);
int zrdf_read_doubles(hid_t a_loc, const char* a_name, int a_n, double* a_values);
int zrdf_read_ints(hid_t a_loc, const char* a_name, int a_n, int* a_values);
int zrdf_read_1d(hid_t a_loc, const char* a_name, int a_n, H5T_class_t a_class, hid_t a_memType,
                 void* a_buffer);
// Writes a_n null-terminated strings at a stride of the stored width; a_width is the caller's
// width per string (the buffer holds a_n * a_width bytes).
int zrdf_read_string_array(hid_t a_loc, const char* a_name, int a_n, int a_width, char* a_buffer);
// One-element string, up to its first terminator (the stored width bounds it).
int zrdf_read_string(hid_t a_loc, const char* a_name, std::string* a_text);
int zrdf_read_hyperslab(hid_t a_loc, const char* a_name, const std::uint64_t a_start[3],
                        const std::uint64_t a_count[3], double* a_buffer);
// Rank, and two arrays of rank extents that the caller frees with zrdf_free_dims.
int zrdf_get_dims(hid_t a_space, int* a_rank, std::uint64_t** a_dims, std::uint64_t** a_maxDims);
void zrdf_free_dims(std::uint64_t* a_dims, std::uint64_t* a_maxDims);
bool zrdf_is_initialized();
void zrdf_init_types();
herr_t zrdf_error_handler(hid_t a_stack, void* a_clientData);
herr_t zrdf_error_walker(unsigned a_n, const H5E_error2_t* a_err, void* a_clientData);
void zrdf_error_text_add(const char* a_line);
void zrdf_error_text_clear();

// ---------------------------------------------------------------------------------------------
// Exceptions
// ---------------------------------------------------------------------------------------------

class ZRexception : public std::exception {
 public:
  ~ZRexception() override = default;
  const char* what() const noexcept override;
};

class ZRFileError : public ZRexception {
 public:
  ~ZRFileError() override = default;
  const char* what() const noexcept override;  // "Error reading HDF5 file."
};

// ---------------------------------------------------------------------------------------------
// Contiguous arrays
// ---------------------------------------------------------------------------------------------

namespace ZRDF {

template <typename T>
class EContinuousArray2D {
 public:
  EContinuousArray2D() = default;
  EContinuousArray2D(const EContinuousArray2D&) = delete;
  EContinuousArray2D& operator=(const EContinuousArray2D&) = delete;
  virtual ~EContinuousArray2D() {
    if (!m_view) delete[] m_values;
  }

  T* Row(int a_i) const { return m_values + static_cast<std::ptrdiff_t>(a_i) * m_columns; }
  void SetView(int a_rows, int a_columns, T* a_values) {
    if (!m_view) delete[] m_values;
    m_values = a_values;
    m_view = true;
    m_rows = a_rows;
    m_columns = a_columns;
  }
  int Rows() const { return m_rows; }
  int Columns() const { return m_columns; }

 private:
  T* m_values = nullptr;
  bool m_view = false;
  int m_rows = -1;
  int m_columns = -1;
};

template <typename T>
class EContinuousArray3D {
 public:
  EContinuousArray3D() = default;
  EContinuousArray3D(const EContinuousArray3D&) = delete;
  EContinuousArray3D& operator=(const EContinuousArray3D&) = delete;
  virtual ~EContinuousArray3D() { delete[] m_values; }

  // Keeps no values unless every extent is at least 1.
  void SetSize(int a_e0, int a_e1, int a_e2, T a_fill) {
    delete[] m_values;
    m_values = nullptr;
    m_extent[0] = a_e0;
    m_extent[1] = a_e1;
    m_extent[2] = a_e2;
    if (a_e0 >= 1 && a_e1 >= 1 && a_e2 >= 1) {
      const std::size_t n = static_cast<std::size_t>(a_e0) * static_cast<std::size_t>(a_e1) *
                            static_cast<std::size_t>(a_e2);
      m_values = new T[n];
      for (std::size_t i = 0; i < n; ++i) m_values[i] = a_fill;
    }
  }
  T* Data() const { return m_values; }
  int Extent(int a_d) const { return m_extent[a_d]; }
  T& At(int a_i, int a_j, int a_k) const {
    return m_values[(static_cast<std::size_t>(a_i) * m_extent[1] + a_j) * m_extent[2] + a_k];
  }
  // One shared view: a later Slice changes what an earlier result shows.
  EContinuousArray2D<T>& Slice(int a_k) {
    m_slice.SetView(m_extent[1], m_extent[2],
                    m_values + static_cast<std::size_t>(a_k) * m_extent[1] * m_extent[2]);
    return m_slice;
  }

 private:
  T* m_values = nullptr;
  int m_extent[3] = {-1, -1, -1};
  EContinuousArray2D<T> m_slice;
};

}  // namespace ZRDF

// ---------------------------------------------------------------------------------------------
// Wrappers and open-file cache
// ---------------------------------------------------------------------------------------------

// Path (compared byte by byte) to identifier, and identifier to the opens not yet closed.
hid_t ZrdfOpenFile(const std::string& a_path, hid_t* a_fileId, bool a_readOnly);  // never throws
herr_t ZrdfCloseFile(hid_t a_fileId);
bool ZrdfFindCachedFile(const std::string& a_path, hid_t* a_fileId);
void ZrdfCacheFile(const std::string& a_path, hid_t a_fileId);
herr_t ZrdfReleaseCachedFile(hid_t a_fileId);
std::size_t ZrdfCachedFileCount();

int ZrdfDatasetExists(hid_t a_loc, const std::string& a_name, bool* a_exists);
int ZrdfDatasetSize(hid_t a_loc, const std::string& a_name, int* a_count);
int ZrdfStringLength(hid_t a_loc, const std::string& a_name, int* a_count, int* a_width);
int ZrdfReadDoubles(hid_t a_loc, const std::string& a_name, int a_n, double* a_values);
int ZrdfReadInts(hid_t a_loc, const std::string& a_name, int a_n, int* a_values);
int ZrdfReadStringArray(hid_t a_loc, const std::string& a_name, int a_n, int a_width,
                        char* a_buffer);
int ZrdfReadString(hid_t a_loc, const std::string& a_name, std::string* a_text);
int ZrdfReadStrings(hid_t a_loc, const std::string& a_name, std::vector<std::string>* a_texts);
int ZrdfReadVarStrings(hid_t a_loc, const std::string& a_name,
                       std::vector<std::string>* a_texts);  // never throws
int ZrdfReadHyperslab(hid_t a_loc, const std::string& a_name,
                      ZRDF::EContinuousArray3D<double>* a_array);

// Convenience readers over the wrappers (throw like them).
double ZrdfReadDouble(hid_t a_loc, const std::string& a_name);
int ZrdfReadInt(hid_t a_loc, const std::string& a_name);
std::vector<double> ZrdfReadAllDoubles(hid_t a_loc, const std::string& a_name);

// Readers of a dataset that may be missing: false, with nothing read, where ZrdfDatasetExists
// says no; otherwise the reader above of the same name (throwing like it), on one open of the
// dataset for the probe and the read.
bool ZrdfReadStringsIfPresent(hid_t a_loc, const std::string& a_name,
                              std::vector<std::string>* a_texts);
bool ZrdfReadStringIfPresent(hid_t a_loc, const std::string& a_name, std::string* a_text);
bool ZrdfReadAllDoublesIfPresent(hid_t a_loc, const std::string& a_name,
                                 std::vector<double>* a_values);
bool ZrdfReadDoubleIfPresent(hid_t a_loc, const std::string& a_name, double* a_value);

// HDF5's automatic error reporting off for the scope (probes expect failures).
class ZrdfQuietErrors {
 public:
  ZrdfQuietErrors() {
    H5Eget_auto2(H5E_DEFAULT, &m_func, &m_data);
    H5Eset_auto2(H5E_DEFAULT, nullptr, nullptr);
  }
  ZrdfQuietErrors(const ZrdfQuietErrors&) = delete;
  ZrdfQuietErrors& operator=(const ZrdfQuietErrors&) = delete;
  ~ZrdfQuietErrors() { H5Eset_auto2(H5E_DEFAULT, m_func, m_data); }

 private:
  H5E_auto2_t m_func = nullptr;
  void* m_data = nullptr;
};

// Shows a text with the icon of its severity: 0 information, 1 question, 2 warning, 3 error,
// any other value none. Goes to the platform's message service (never blocks in batch or tests).
void ShowMessageBySeverity(int a_severity, const std::string& a_text);

// Test fixtures: closes every cached file, empties the cache and the error text.
void ResetModelDataState();
