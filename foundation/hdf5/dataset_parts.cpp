/*
 * Checks and reads HDF5 datasets that are already open. Each read tests the type class first, then
 * the shape, and only then transfers data, so a mismatch leaves the caller's buffer untouched. The
 * working versions take a DatasetParts, which lets a size query and the following read share one
 * fetched type and dataspace; the hid_t versions wrap a fresh one around the id. Results are
 * negative on failure, and the caller keeps ownership of the dataset.
 */
#include "foundation/hdf5/dataset_parts.h"

#include <climits>
#include <vector>

namespace zrdf_parts {

int OneDimExtent(hid_t a_space, hsize_t* a_extent) {
  if (H5Sis_simple(a_space) <= 0) return ZRDF_ERR_EXTENT;
  if (H5Sget_simple_extent_ndims(a_space) != 1) return ZRDF_ERR_EXTENT;
  hsize_t dims[1] = {0};
  if (H5Sget_simple_extent_dims(a_space, dims, nullptr) < 0) return ZRDF_ERR_EXTENT;
  *a_extent = dims[0];
  return 1;
}

// H5T_C_S1 is a predefined type that cannot be modified, hence the copy. On success the holder
// owns the copy and closes it.
herr_t MakeCStringType(std::size_t a_width, H5Holder* a_type) {
  a_type->Reset(H5Tcopy(H5T_C_S1));
  if (!a_type->ok()) return static_cast<herr_t>(a_type->get());
  const herr_t r = H5Tset_strpad(a_type->get(), H5T_STR_NULLTERM);
  if (r < 0) return r;
  return H5Tset_size(a_type->get(), a_width);
}

int DatasetSizeOf(DatasetParts& a_ds, int* a_count) {
  const hid_t space = a_ds.space();
  if (space < 0) return static_cast<int>(space);
  if (H5Sis_simple(space) <= 0) return ZRDF_ERR_NOT_SIMPLE;
  const int rank = H5Sget_simple_extent_ndims(space);
  if (rank < 0) return rank;
  if (rank == 0) {
    *a_count = 1;  // a scalar holds one element
    return 1;
  }
  std::vector<hsize_t> dims(static_cast<std::size_t>(rank));
  // Only the first dimension is reported, whatever the rank: a 3 by 4 dataset gives 3.
  if (H5Sget_simple_extent_dims(space, dims.data(), nullptr) < 0) return ZRDF_ERR_NOT_SIMPLE;
  *a_count = dims[0] > static_cast<hsize_t>(INT_MAX) ? INT_MAX : static_cast<int>(dims[0]);
  return 1;
}

// The outputs are written only after all checks pass. Values above INT_MAX are cut to INT_MAX, so
// callers must test them against a limit before allocating.
int StringLengthOf(DatasetParts& a_ds, int* a_count, int* a_width) {
  const hid_t type = a_ds.type();
  if (type < 0) return static_cast<int>(type);
  if (H5Tget_class(type) != H5T_STRING) return ZRDF_ERR_WRONG_CLASS;
  const hid_t space = a_ds.space();
  if (space < 0) return static_cast<int>(space);
  hsize_t extent = 0;
  if (OneDimExtent(space, &extent) < 0) return ZRDF_ERR_NOT_SIMPLE;
  const std::size_t width = H5Tget_size(type);
  *a_count = extent > static_cast<hsize_t>(INT_MAX) ? INT_MAX : static_cast<int>(extent);
  *a_width = width > static_cast<std::size_t>(INT_MAX) ? INT_MAX : static_cast<int>(width);
  return 1;
}

int Read1dOf(DatasetParts& a_ds, int a_n, H5T_class_t a_class, hid_t a_memType, void* a_buffer) {
  const hid_t type = a_ds.type();
  if (type < 0) return static_cast<int>(type);
  // H5Dread would convert between integers and floating point by itself; this test is what refuses
  // such a mix.
  if (H5Tget_class(type) != a_class) return ZRDF_ERR_WRONG_CLASS;
  const hid_t space = a_ds.space();
  if (space < 0) return static_cast<int>(space);
  hsize_t extent = 0;
  if (OneDimExtent(space, &extent) < 0) return ZRDF_ERR_EXTENT;
  // The length must match exactly, because the read below takes the whole dataset and a shorter
  // buffer would be overrun.
  if (a_n < 0 || extent != static_cast<hsize_t>(a_n)) return ZRDF_ERR_EXTENT;
  if (a_n == 0) return 0;
  return H5Dread(a_ds.ds(), a_memType, H5S_ALL, H5S_ALL, H5P_DEFAULT, a_buffer);
}

// Strings are packed at the stored width, not at a_width, which is only the upper limit. Three
// strings stored 8 wide with a_width 10 start at bytes 0, 8 and 16, and their terminators are put
// at 7, 15 and 23.
int ReadStringArrayOf(DatasetParts& a_ds, int a_n, int a_width, char* a_buffer) {
  const hid_t type = a_ds.type();
  if (type < 0) return static_cast<int>(type);
  if (H5Tget_class(type) != H5T_STRING) return ZRDF_ERR_WRONG_CLASS;
  const std::size_t width = H5Tget_size(type);
  if (a_width < 0 || width > static_cast<std::size_t>(a_width)) return ZRDF_ERR_EXTENT;
  const hid_t space = a_ds.space();
  if (space < 0) return static_cast<int>(space);
  hsize_t extent = 0;
  if (OneDimExtent(space, &extent) < 0) return ZRDF_ERR_EXTENT;
  if (a_n < 0 || extent != static_cast<hsize_t>(a_n)) return ZRDF_ERR_EXTENT;
  // An empty dataset is a success with nothing read.
  if (a_n == 0) return 0;
  H5Holder mem(-1, H5Tclose);
  herr_t r = MakeCStringType(width, &mem);
  if (r < 0) return r;
  r = H5Dread(a_ds.ds(), mem.get(), H5S_ALL, H5S_ALL, H5P_DEFAULT, a_buffer);
  // Null-terminated at the stored width: the last byte is the terminator, whatever the file's
  // padding (a stored type equal to the memory type is copied without conversion).
  if (r >= 0 && width > 0)
    for (int i = 0; i < a_n; ++i) a_buffer[static_cast<std::size_t>(i) * width + width - 1] = '\0';
  return r;
}

// The named DatasetParts selects the overload above, so this does not call itself. The same holds
// for the three wrappers below.
int DatasetSizeOf(hid_t a_ds, int* a_count) {
  DatasetParts ds(a_ds);
  return DatasetSizeOf(ds, a_count);
}

int StringLengthOf(hid_t a_ds, int* a_count, int* a_width) {
  DatasetParts ds(a_ds);
  return StringLengthOf(ds, a_count, a_width);
}

int Read1dOf(hid_t a_ds, int a_n, H5T_class_t a_class, hid_t a_memType, void* a_buffer) {
  DatasetParts ds(a_ds);
  return Read1dOf(ds, a_n, a_class, a_memType, a_buffer);
}

int ReadStringArrayOf(hid_t a_ds, int a_n, int a_width, char* a_buffer) {
  DatasetParts ds(a_ds);
  return ReadStringArrayOf(ds, a_n, a_width, a_buffer);
}

}  // namespace zrdf_parts
