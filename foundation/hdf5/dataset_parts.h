// The pieces the model-data readers share: owning handles, the size limit, and the base reads
// on a dataset already open (a wrapper that reads a dataset in two steps opens it once).
#pragma once

#include <hdf5.h>

#include <cstdint>

#include "foundation/hdf5/model_data_codes.h"

namespace zrdf_parts {

// Closes one HDF5 object exactly once, on every path.
class H5Holder {
 public:
  using Closer = herr_t (*)(hid_t);
  H5Holder(hid_t a_id, Closer a_close) : m_id(a_id), m_close(a_close) {}
  H5Holder(const H5Holder&) = delete;
  H5Holder& operator=(const H5Holder&) = delete;
  ~H5Holder() { Close(); }
  hid_t get() const { return m_id; }
  bool ok() const { return m_id >= 0; }
  void Reset(hid_t a_id) {
    Close();
    m_id = a_id;
  }
  herr_t Close() {
    herr_t r = 0;
    if (m_id >= 0) r = m_close(m_id);
    m_id = -1;
    return r;
  }

 private:
  hid_t m_id;
  Closer m_close;
};

// A damaged file can declare huge extents without storage; refuse them rather than allocate.
constexpr std::uint64_t kMaxElements = std::uint64_t{1} << 26;

// Simple dataspace of rank 1: its extent, else a negative code.
int OneDimExtent(hid_t a_space, hsize_t* a_extent);

// The memory type of null-terminated strings a_width bytes wide, into a_type: the negative
// result of the call that failed, else not negative.
herr_t MakeCStringType(std::size_t a_width, H5Holder* a_type);

// A dataset's type and dataspace, each fetched when first asked and then kept, so that the
// checks and the read of one reader take one copy of each; a failed fetch gives its negative
// result every time it is asked for.
class DatasetParts {
 public:
  explicit DatasetParts(hid_t a_ds) : m_ds(a_ds), m_type(-1, H5Tclose), m_space(-1, H5Sclose) {}
  DatasetParts(const DatasetParts&) = delete;
  DatasetParts& operator=(const DatasetParts&) = delete;
  hid_t ds() const { return m_ds; }
  hid_t type() {
    if (!m_typeFetched) m_type.Reset(H5Dget_type(m_ds));
    m_typeFetched = true;
    return m_type.get();
  }
  hid_t space() {
    if (!m_spaceFetched) m_space.Reset(H5Dget_space(m_ds));
    m_spaceFetched = true;
    return m_space.get();
  }

 private:
  hid_t m_ds;
  H5Holder m_type;
  H5Holder m_space;
  bool m_typeFetched = false;
  bool m_spaceFetched = false;
};

// The base reads on a dataset already open; the hid_t forms fetch its parts afresh.
int DatasetSizeOf(DatasetParts& a_ds, int* a_count);
int StringLengthOf(DatasetParts& a_ds, int* a_count, int* a_width);
int Read1dOf(DatasetParts& a_ds, int a_n, H5T_class_t a_class, hid_t a_memType, void* a_buffer);
int ReadStringArrayOf(DatasetParts& a_ds, int a_n, int a_width, char* a_buffer);
int DatasetSizeOf(hid_t a_ds, int* a_count);
int StringLengthOf(hid_t a_ds, int* a_count, int* a_width);
int Read1dOf(hid_t a_ds, int a_n, H5T_class_t a_class, hid_t a_memType, void* a_buffer);
int ReadStringArrayOf(hid_t a_ds, int a_n, int a_width, char* a_buffer);

// A dataset of a_loc, open for the scope.
class OpenDataset : public H5Holder {
 public:
  OpenDataset(hid_t a_loc, const char* a_name)
      : H5Holder(H5Dopen2(a_loc, a_name, H5P_DEFAULT), H5Dclose) {}
};

}  // namespace zrdf_parts
