/*
 * Opens HDF5 model files and reads their datasets in two layers. The zrdf_ functions work on names
 * and ids and report failure through negative codes; the Zrdf functions above them use strings and
 * containers and throw ZRFileError where a negative code passes through Check. A cache maps paths
 * to file ids and counts the users of each id, so a shared file closes when its last user releases
 * it. HDF5 failures are gathered as text in a global list, which is emptied whenever a file is
 * opened outside the cache. The IfPresent readers answer false for an absent dataset.
 */
#include "foundation/hdf5/model_data.h"

#include "foundation/hdf5/dataset_parts.h"

#include "platform/desktop/message_service.h"

#include <cinttypes>
#include <climits>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>

// The text and the count change together in zrdf_error_text_add and zrdf_error_text_clear; the
// count must stay equal to the vector's size.
std::vector<std::string> g_zrdfErrorText;
int g_zrdfErrorLineCount = 0;

using namespace zrdf_parts;

namespace {

bool g_zrdfInitialized = false;

using QuietErrors = ZrdfQuietErrors;

}  // namespace

// ---------------------------------------------------------------------------------------------
// Error text
// ---------------------------------------------------------------------------------------------

void zrdf_error_text_add(const char* a_line) {
  // Once the limit is reached new lines are dropped, so the earliest errors are the ones kept.
  if (g_zrdfErrorLineCount >= kZrdfErrorLines) return;
  if (g_zrdfErrorText.empty()) g_zrdfErrorText.reserve(kZrdfErrorLines);
  std::string line(a_line ? a_line : "");
  // A stored line leaves room for a terminator within kZrdfErrorLineWidth.
  if (line.size() > kZrdfErrorLineWidth - 1) line.resize(kZrdfErrorLineWidth - 1);
  g_zrdfErrorText.push_back(std::move(line));
  ++g_zrdfErrorLineCount;
}

void zrdf_error_text_clear() {
  // The swap also gives back the reserved memory, which clear() would keep.
  std::vector<std::string>().swap(g_zrdfErrorText);
  g_zrdfErrorLineCount = 0;
}

// Adds three lines for one error record: the place and description, then the major and the minor
// message. Returning 0 lets the walk go on to the next record.
herr_t zrdf_error_walker(unsigned a_n, const H5E_error2_t* a_err, void* /*a_clientData*/) {
  if (!a_err) return 0;
  char line[kZrdfErrorLineWidth * 4];
  // The "%*s" with 2 and "" writes two spaces, so record 0 begins with "  #000: ". The buffer is
  // wider than a stored line; zrdf_error_text_add does the final cut.
  std::snprintf(line, sizeof line, "%*s#%03u: %s line %u in %s(): %s\n", 2, "", a_n,
                a_err->file_name ? a_err->file_name : "", a_err->line,
                a_err->func_name ? a_err->func_name : "", a_err->desc ? a_err->desc : "");
  zrdf_error_text_add(line);
  char msg[kZrdfErrorLineWidth];
  msg[0] = '\0';
  // msg is reused for both lookups, so a failed one empties it and no earlier text shows up under
  // the wrong heading.
  if (H5Eget_msg(a_err->maj_num, nullptr, msg, sizeof msg) < 0) msg[0] = '\0';
  std::snprintf(line, sizeof line, "%*smajor(%02" PRId64 "): %s\n", 4, "",
                static_cast<std::int64_t>(a_err->maj_num), msg);
  zrdf_error_text_add(line);
  msg[0] = '\0';
  if (H5Eget_msg(a_err->min_num, nullptr, msg, sizeof msg) < 0) msg[0] = '\0';
  std::snprintf(line, sizeof line, "%*sminor(%02" PRId64 "): %s\n", 4, "",
                static_cast<std::int64_t>(a_err->min_num), msg);
  zrdf_error_text_add(line);
  return 0;
}

// Installed by zrdf_open_file as the automatic error handler, which HDF5 calls when one of its
// functions fails. Walking upward starts at the innermost error, so the root cause comes first in
// the list.
herr_t zrdf_error_handler(hid_t /*a_stack*/, void* /*a_clientData*/) {
  // The walk itself must not report into the stack it walks.
  H5Ewalk2(H5E_DEFAULT, H5E_WALK_UPWARD, zrdf_error_walker, nullptr);
  return 0;
}

// ---------------------------------------------------------------------------------------------
// Base functions
// ---------------------------------------------------------------------------------------------

bool zrdf_is_initialized() { return g_zrdfInitialized; }

// zrdf_open_file calls this while the flag is still false, so opening a file needs no separate
// start-up call.
void zrdf_init_types() {
  H5open();
  g_zrdfInitialized = true;
}

// Works in three stages: probe the HDF5 signature, open the file, then require a "File Type"
// dataset holding "Zrdf". On success the id is both returned and stored in a_fileId, and the
// caller has to close it.
hid_t zrdf_open_file(const char* a_path, hid_t* a_fileId, bool a_readOnly) {
  *a_fileId = -1;
  if (!zrdf_is_initialized()) zrdf_init_types();
  // From here on the error text belongs to this open and to the calls that follow it, until the
  // next open or clear.
  zrdf_error_text_clear();
  H5Eset_auto2(H5E_DEFAULT, zrdf_error_handler, nullptr);

  htri_t isHdf5;
  {
    // A missing file is an ordinary answer here, not an HDF5 failure worth recording.
    QuietErrors quiet;
    isHdf5 = H5Fis_hdf5(a_path);
  }
  // Zero means the file is not HDF5 and a negative result that it could not be probed, as when it
  // is missing; both give the same code.
  if (isHdf5 <= 0) return ZRDF_ERR_NOT_HDF5;

  {
    H5Holder fapl(H5Pcreate(H5P_FILE_ACCESS), H5Pclose);
    // With the strong degree, closing the file also closes every group and dataset still open in
    // it, so no id taken from the file may be used after that.
    if (fapl.ok()) H5Pset_fclose_degree(fapl.get(), H5F_CLOSE_STRONG);
    // A read-only file is read into memory once: the many small reads of a load then cost
    // no system call each. Nothing is written back.
    if (fapl.ok() && a_readOnly) H5Pset_fapl_core(fapl.get(), 1 << 20, false);
    // Each object's metadata leaves the cache when the object closes: a load keeps a small
    // cache instead of one that holds the whole file and is torn down at the close.
    if (fapl.ok() && a_readOnly) H5Pset_evict_on_close(fapl.get(), 1);
    *a_fileId = H5Fopen(a_path, a_readOnly ? H5F_ACC_RDONLY : H5F_ACC_RDWR,
                        fapl.ok() ? fapl.get() : H5P_DEFAULT);
  }
  if (*a_fileId < 0) return ZRDF_ERR_NOT_ZRDF;

  std::string type;
  bool isZrdf = false;
  {
    bool exists = false;
    zrdf_dataset_exists(*a_fileId, "File Type", &exists);
    if (exists) {
      // The stored width must hold the terminator after the four letters.
      H5Holder ds(H5Dopen2(*a_fileId, "File Type", H5P_DEFAULT), H5Dclose);
      H5Holder tp(ds.ok() ? H5Dget_type(ds.get()) : -1, H5Tclose);
      const std::size_t width = tp.ok() ? H5Tget_size(tp.get()) : 0;
      tp.Close();
      ds.Close();
      // zrdf_read_string keeps at most width - 1 characters. Width 5 leaves room for all of
      // "Zrdf", while width 4 would yield "Zrd" and could never match.
      if (width >= 5 && zrdf_read_string(*a_fileId, "File Type", &type) >= 0)
        isZrdf = type == "Zrdf";
    }
  }
  if (isZrdf) return *a_fileId;
  // The file was opened by this function, so it is closed here before the failure is returned.
  H5Fclose(*a_fileId);
  return ZRDF_ERR_NOT_ZRDF;
}

herr_t zrdf_close_file(hid_t a_fileId) { return H5Fclose(a_fileId); }

// The same id goes to a_groupId and to the caller, and is negative on failure. An open group must
// be given to zrdf_close_group.
hid_t zrdf_open_group(hid_t a_loc, const char* a_name, hid_t* a_groupId) {
  *a_groupId = H5Gopen2(a_loc, a_name, H5P_DEFAULT);
  return *a_groupId;
}

herr_t zrdf_close_group(hid_t a_groupId) { return H5Gclose(a_groupId); }

// Every path returns 1, so the return value says nothing about the dataset; the answer is in
// a_exists alone.
int zrdf_dataset_exists(hid_t a_loc, const char* a_name, bool* a_exists) {
  *a_exists = false;
  // A negative location, such as a group that failed to open, is treated as holding nothing.
  if (a_loc < 0) return 1;
  // The object header is probed without opening the dataset, in one lookup: a missing link,
  // a dangling one or a path through a missing group fails it (kept quiet), and only
  // datasets count.
  QuietErrors quiet;
  H5O_info_t info;
  if (H5Oget_info_by_name2(a_loc, a_name, &info, H5O_INFO_BASIC, H5P_DEFAULT) < 0) return 1;
  *a_exists = info.type == H5O_TYPE_DATASET;
  return 1;
}

// The size is the first dimension only. If the dataset does not open, its negative id serves as
// the error code, as it does in the other readers built on OpenDataset here.
int zrdf_dataset_size(hid_t a_loc, const char* a_name, int* a_count) {
  OpenDataset ds(a_loc, a_name);
  if (!ds.ok()) return static_cast<int>(ds.get());
  return DatasetSizeOf(ds.get(), a_count);
}

int zrdf_string_length(hid_t a_loc, const char* a_name, int* a_count, int* a_width) {
  OpenDataset ds(a_loc, a_name);
  if (!ds.ok()) return static_cast<int>(ds.get());
  return StringLengthOf(ds.get(), a_count, a_width);
}

// a_n must equal the stored length and a_buffer must hold that many values of a_memType. An empty
// dataset read with a_n 0 returns 0 and leaves the buffer alone.
int zrdf_read_1d(hid_t a_loc, const char* a_name, int a_n, H5T_class_t a_class, hid_t a_memType,
                 void* a_buffer) {
  OpenDataset ds(a_loc, a_name);
  if (!ds.ok()) return static_cast<int>(ds.get());
  return Read1dOf(ds.get(), a_n, a_class, a_memType, a_buffer);
}

// The memory type is double whatever the stored precision, so 4-byte floats are widened during the
// read. Integer datasets are refused.
int zrdf_read_doubles(hid_t a_loc, const char* a_name, int a_n, double* a_values) {
  return zrdf_read_1d(a_loc, a_name, a_n, H5T_FLOAT, H5T_NATIVE_DOUBLE, a_values);
}

int zrdf_read_ints(hid_t a_loc, const char* a_name, int a_n, int* a_values) {
  return zrdf_read_1d(a_loc, a_name, a_n, H5T_INTEGER, H5T_NATIVE_INT, a_values);
}

int zrdf_read_string_array(hid_t a_loc, const char* a_name, int a_n, int a_width, char* a_buffer) {
  OpenDataset ds(a_loc, a_name);
  if (!ds.ok()) return static_cast<int>(ds.get());
  return ReadStringArrayOf(ds.get(), a_n, a_width, a_buffer);
}

// Accepts a fixed-width string dataset of rank 1 with exactly one element. a_text is assigned only
// after the read has succeeded.
int zrdf_read_string(hid_t a_loc, const char* a_name, std::string* a_text) {
  H5Holder ds(H5Dopen2(a_loc, a_name, H5P_DEFAULT), H5Dclose);
  if (!ds.ok()) return static_cast<int>(ds.get());
  H5Holder type(H5Dget_type(ds.get()), H5Tclose);
  if (!type.ok()) return static_cast<int>(type.get());
  // A variable-length string also has class H5T_STRING, but its elements are read as pointers,
  // which the fixed-width buffer below could not take.
  if (H5Tget_class(type.get()) != H5T_STRING || H5Tis_variable_str(type.get()) != 0)
    return ZRDF_ERR_WRONG_CLASS;
  const std::size_t width = H5Tget_size(type.get());
  H5Holder space(H5Dget_space(ds.get()), H5Sclose);
  if (!space.ok()) return static_cast<int>(space.get());
  if (H5Sis_simple(space.get()) <= 0 || H5Sget_simple_extent_ndims(space.get()) != 1)
    return ZRDF_ERR_NOT_SIMPLE;
  hsize_t dims[1] = {0};
  if (H5Sget_simple_extent_dims(space.get(), dims, nullptr) < 0) return ZRDF_ERR_NOT_SIMPLE;
  if (dims[0] != 1) return ZRDF_ERR_NOT_ONE;
  // The width comes from the file, so it is checked before a buffer of that size is allocated.
  if (width < 1 || width > kMaxElements) return ZRDF_ERR_EXTENT;
  H5Holder mem(-1, H5Tclose);
  herr_t r = MakeCStringType(width, &mem);
  if (r < 0) return r;
  std::vector<char> buffer(width + 1, '\0');
  r = H5Dread(ds.get(), mem.get(), H5S_ALL, H5S_ALL, H5P_DEFAULT, buffer.data());
  if (r < 0) return r;
  // The last stored byte is left for the terminator, and a shorter text ends at its first null.
  a_text->assign(buffer.data(), strnlen(buffer.data(), width - 1));
  return r;
}

// On success with rank 1 or more the caller owns both arrays and frees them with zrdf_free_dims or
// delete[]. On every other outcome both pointers stay null.
int zrdf_get_dims(hid_t a_space, int* a_rank, std::uint64_t** a_dims, std::uint64_t** a_maxDims) {
  *a_dims = nullptr;
  *a_maxDims = nullptr;
  *a_rank = H5Sget_simple_extent_ndims(a_space);
  // A scalar returns 0 with no arrays, so a caller has to look at the rank before using the
  // dimensions.
  if (*a_rank < 1) return *a_rank;
  std::vector<hsize_t> dims(static_cast<std::size_t>(*a_rank)), maxDims(dims.size());
  const int r = H5Sget_simple_extent_dims(a_space, dims.data(), maxDims.data());
  if (r < 0) return r;
  *a_dims = new std::uint64_t[dims.size()];
  *a_maxDims = new std::uint64_t[dims.size()];
  for (std::size_t i = 0; i < dims.size(); ++i) {
    (*a_dims)[i] = dims[i];
    (*a_maxDims)[i] = maxDims[i];
  }
  return *a_rank;
}

void zrdf_free_dims(std::uint64_t* a_dims, std::uint64_t* a_maxDims) {
  delete[] a_dims;
  delete[] a_maxDims;
}

// Reads a block of a rank-3 floating-point dataset into a flat buffer, with the last index running
// fastest. a_buffer must hold the product of the three counts.
int zrdf_read_hyperslab(hid_t a_loc, const char* a_name, const std::uint64_t a_start[3],
                        const std::uint64_t a_count[3], double* a_buffer) {
  H5Holder ds(H5Dopen2(a_loc, a_name, H5P_DEFAULT), H5Dclose);
  if (!ds.ok()) return ZRDF_ERR_EXTENT;
  H5Holder type(H5Dget_type(ds.get()), H5Tclose);
  if (!type.ok() || H5Tget_class(type.get()) != H5T_FLOAT) return ZRDF_ERR_EXTENT;
  H5Holder space(H5Dget_space(ds.get()), H5Sclose);
  if (!space.ok() || H5Sis_simple(space.get()) <= 0 || H5Sget_simple_extent_ndims(space.get()) != 3)
    return ZRDF_ERR_EXTENT;
  hsize_t start[3], count[3];
  for (int i = 0; i < 3; ++i) {
    start[i] = a_start[i];
    count[i] = a_count[i];
  }
  herr_t r = H5Sselect_hyperslab(space.get(), H5S_SELECT_SET, start, nullptr, count, nullptr);
  if (r < 0) return r;
  // Selecting does not check the bounds, so this does: start 2 with count 3 reaches past an extent
  // of 4 and is refused.
  if (H5Sselect_valid(space.get()) <= 0) return ZRDF_ERR_NOT_ONE;
  // The memory side is one plain row: counts of 2, 3 and 4 give 24 consecutive doubles.
  const hsize_t n[1] = {count[0] * count[1] * count[2]};
  H5Holder mem(H5Screate_simple(1, n, nullptr), H5Sclose);
  if (!mem.ok()) return static_cast<int>(mem.get());
  return H5Dread(ds.get(), H5T_NATIVE_DOUBLE, mem.get(), space.get(), H5P_DEFAULT, a_buffer);
}

// ---------------------------------------------------------------------------------------------
// Exceptions
// ---------------------------------------------------------------------------------------------

const char* ZRexception::what() const noexcept { return ""; }
const char* ZRFileError::what() const noexcept { return "Error reading HDF5 file."; }

// ---------------------------------------------------------------------------------------------
// Open-file cache
// ---------------------------------------------------------------------------------------------

namespace {
// Path to open file id. Several paths may lead to the same id, which is why the counts are kept by
// id in the map below.
std::map<std::string, hid_t> g_zrdfOpenFiles;
std::map<hid_t, int> g_zrdfOpenFileRefs;

// Turns the negative results of the lower layer into an exception and passes everything else
// through, so it can wrap a call inside a return statement.
template <typename R>
R Check(R a_result) {
  if (a_result < 0) throw ZRFileError();
  return a_result;
}
}  // namespace

// Only looks the path up and does not count a new user; ZrdfOpenFile calls ZrdfCacheFile
// afterwards for that.
bool ZrdfFindCachedFile(const std::string& a_path, hid_t* a_fileId) {
  const auto it = g_zrdfOpenFiles.find(a_path);
  if (it == g_zrdfOpenFiles.end()) return false;
  *a_fileId = it->second;
  return true;
}

// A path not seen before is entered, with a count of 1 if the id is new too. Calling again for a
// known path records one more user, so every call that adds a user needs its own release.
void ZrdfCacheFile(const std::string& a_path, hid_t a_fileId) {
  if (g_zrdfOpenFiles.find(a_path) == g_zrdfOpenFiles.end()) {
    g_zrdfOpenFiles[a_path] = a_fileId;
    g_zrdfOpenFileRefs.emplace(a_fileId, 1);  // an existing count stays
    return;
  }
  const auto ref = g_zrdfOpenFileRefs.find(a_fileId);
  if (ref != g_zrdfOpenFileRefs.end()) ++ref->second;
}

// Returns 1 when nothing had to be closed, either because the id is not cached or because other
// users remain. Otherwise the result is that of the close.
herr_t ZrdfReleaseCachedFile(hid_t a_fileId) {
  const auto ref = g_zrdfOpenFileRefs.find(a_fileId);
  if (ref == g_zrdfOpenFileRefs.end()) return 1;
  // A file opened twice has a count of 2: the first release lowers it to 1 and the second one
  // closes the file.
  if (ref->second > 1) {
    --ref->second;
    return 1;
  }
  const herr_t r = zrdf_close_file(a_fileId);
  // The entry goes whatever the close returned, so the same id is not closed again by a later
  // release or by ResetModelDataState.
  g_zrdfOpenFileRefs.erase(ref);
  for (auto it = g_zrdfOpenFiles.begin(); it != g_zrdfOpenFiles.end(); ++it) {
    if (it->second == a_fileId) {
      g_zrdfOpenFiles.erase(it);
      break;
    }
  }
  return r;
}

std::size_t ZrdfCachedFileCount() { return g_zrdfOpenFiles.size(); }

// Returns 1 for a file already cached and the file id for a newly opened one, so callers should
// take the id from a_fileId. a_readOnly takes effect only when the path is not cached yet.
hid_t ZrdfOpenFile(const std::string& a_path, hid_t* a_fileId, bool a_readOnly) {
  if (ZrdfFindCachedFile(a_path, a_fileId)) {
    ZrdfCacheFile(a_path, *a_fileId);
    return 1;
  }
  const hid_t r = zrdf_open_file(a_path.c_str(), a_fileId, a_readOnly);
  // Only files that passed all checks enter the cache; a failed open is tried afresh next time.
  if (r > 0) ZrdfCacheFile(a_path, *a_fileId);
  return r;
}

// The 1 for a file that stays open passes Check, so an exception here means that the close itself
// failed.
herr_t ZrdfCloseFile(hid_t a_fileId) { return Check(ZrdfReleaseCachedFile(a_fileId)); }

int ZrdfDatasetExists(hid_t a_loc, const std::string& a_name, bool* a_exists) {
  return Check(zrdf_dataset_exists(a_loc, a_name.c_str(), a_exists));
}

int ZrdfDatasetSize(hid_t a_loc, const std::string& a_name, int* a_count) {
  return Check(zrdf_dataset_size(a_loc, a_name.c_str(), a_count));
}

int ZrdfStringLength(hid_t a_loc, const std::string& a_name, int* a_count, int* a_width) {
  return Check(zrdf_string_length(a_loc, a_name.c_str(), a_count, a_width));
}

int ZrdfReadDoubles(hid_t a_loc, const std::string& a_name, int a_n, double* a_values) {
  return Check(zrdf_read_doubles(a_loc, a_name.c_str(), a_n, a_values));
}

int ZrdfReadInts(hid_t a_loc, const std::string& a_name, int a_n, int* a_values) {
  return Check(zrdf_read_ints(a_loc, a_name.c_str(), a_n, a_values));
}

// a_buffer is filled at the stored width, so call ZrdfStringLength first to learn where each
// string begins.
int ZrdfReadStringArray(hid_t a_loc, const std::string& a_name, int a_n, int a_width,
                        char* a_buffer) {
  return Check(zrdf_read_string_array(a_loc, a_name.c_str(), a_n, a_width, a_buffer));
}

namespace {

// One DatasetParts serves the length check and the read, so the type and dataspace are fetched
// once.
int ReadStringOf(hid_t a_ds, std::string* a_text) {
  DatasetParts ds(a_ds);
  int count = 0, width = 0;
  Check(StringLengthOf(ds, &count, &width));
  if (count != 1) throw ZRFileError();
  // This case is returned and not thrown, with a_text left as it was.
  if (width < 1) return -1;
  // StringLengthOf cuts oversized widths to INT_MAX, which is above kMaxElements, so those are
  // refused here as well.
  if (static_cast<std::uint64_t>(width) > kMaxElements) throw ZRFileError();
  std::vector<char> buffer(static_cast<std::size_t>(width) + 1, '\0');
  const int r = Check(ReadStringArrayOf(ds, 1, width, buffer.data()));
  a_text->assign(buffer.data(), strnlen(buffer.data(), static_cast<std::size_t>(width)));
  return r;
}

}  // namespace

int ZrdfReadString(hid_t a_loc, const std::string& a_name, std::string* a_text) {
  OpenDataset ds(a_loc, a_name.c_str());
  // A failed open leaves a negative id in the holder, which Check turns into the exception.
  Check(static_cast<int>(ds.get()));
  return ReadStringOf(ds.get(), a_text);
}

namespace {

// Reads strings of varying length through pointers that HDF5 allocates, copies them and hands the
// memory back. Every failure is a plain -1, an empty dataset included. Texts are appended, so
// clearing a_texts is up to the caller.
int ReadVarStringsOf(hid_t a_ds, std::vector<std::string>* a_texts) {
  H5Holder type(H5Dget_type(a_ds), H5Tclose);
  if (!type.ok() || H5Tget_class(type.get()) != H5T_STRING || H5Tis_variable_str(type.get()) <= 0)
    return -1;
  H5Holder space(H5Dget_space(a_ds), H5Sclose);
  if (!space.ok()) return -1;
  hsize_t extent = 0;
  if (OneDimExtent(space.get(), &extent) < 0 || extent < 1 || extent > kMaxElements) return -1;
  H5Holder xfer(H5Pcreate(H5P_DATASET_XFER), H5Pclose);
  // Four nulls select the system's malloc and free for the string memory. The same property list
  // goes to the reclaim, so memory is released the way it was obtained.
  if (!xfer.ok() || H5Pset_vlen_mem_manager(xfer.get(), nullptr, nullptr, nullptr, nullptr) < 0)
    return -1;
  std::vector<char*> pointers(static_cast<std::size_t>(extent), nullptr);
  if (H5Dread(a_ds, type.get(), H5S_ALL, H5S_ALL, xfer.get(), pointers.data()) < 0) return -1;
  // A null pointer is an element without text and becomes an empty string, which keeps positions
  // in a_texts equal to those in the dataset.
  for (char* p : pointers) a_texts->emplace_back(p ? p : "");
  // Must come after the copies above, since it frees the memory that the pointers refer to.
  H5Dvlen_reclaim(type.get(), space.get(), xfer.get(), pointers.data());
  return 0;
}

}  // namespace

namespace {

// Handles both kinds of string dataset: variable-length ones go to ReadVarStringsOf, fixed-width
// ones are read in one block and split here. Some failures come back as negative results and
// others as ZRFileError, so callers have to expect both.
int ReadStringsOf(hid_t a_ds, std::vector<std::string>* a_texts) {
  DatasetParts ds(a_ds);
  const hid_t type = ds.type();
  if (type < 0) return static_cast<int>(type);
  const htri_t isVariable = H5Tis_variable_str(type);
  if (isVariable < 0) return isVariable;
  if (isVariable > 0) return ReadVarStringsOf(a_ds, a_texts);

  int count = 0, width = 0;
  Check(StringLengthOf(ds, &count, &width));
  if (count < 1 || width < 1) return -1;
  // Both factors are at most INT_MAX, so the 64-bit product cannot overflow. One million strings
  // of 80 bytes make 80,000,000, above the limit of 67,108,864, and are refused.
  const std::uint64_t bytes = static_cast<std::uint64_t>(count) * static_cast<std::uint64_t>(width);
  if (bytes > kMaxElements) throw ZRFileError();
  std::vector<char> buffer(static_cast<std::size_t>(bytes), '\0');
  const int r = Check(ReadStringArrayOf(ds, count, width, buffer.data()));
  a_texts->reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    // String i starts at i times the stored width: with width 80 the third one begins at byte 160.
    const char* s = buffer.data() + static_cast<std::size_t>(i) * width;
    a_texts->emplace_back(s, strnlen(s, static_cast<std::size_t>(width)));
  }
  return r;
}

}  // namespace

int ZrdfReadStrings(hid_t a_loc, const std::string& a_name, std::vector<std::string>* a_texts) {
  // Cleared before the open, so a_texts does not keep old entries when the dataset is missing.
  a_texts->clear();
  OpenDataset ds(a_loc, a_name.c_str());
  if (!ds.ok()) return static_cast<int>(ds.get());
  return ReadStringsOf(ds.get(), a_texts);
}

// Unlike ZrdfReadStrings this adds to what a_texts already holds, and it reports failure by -1
// without throwing.
int ZrdfReadVarStrings(hid_t a_loc, const std::string& a_name, std::vector<std::string>* a_texts) {
  OpenDataset ds(a_loc, a_name.c_str());
  if (!ds.ok()) return -1;
  return ReadVarStringsOf(ds.get(), a_texts);
}

// Loads a whole rank-3 dataset into a_array. Returns 0 with the array unchanged when the dataset
// does not open, 1 when it was loaded, and throws when the dataset is there but unsuitable.
int ZrdfReadHyperslab(hid_t a_loc, const std::string& a_name,
                      ZRDF::EContinuousArray3D<double>* a_array) {
  hid_t dsId;
  {
    QuietErrors quiet;
    dsId = H5Dopen2(a_loc, a_name.c_str(), H5P_DEFAULT);
  }
  H5Holder ds(dsId, H5Dclose);
  if (!ds.ok()) return 0;
  H5Holder space(H5Dget_space(ds.get()), H5Sclose);
  if (!space.ok()) throw ZRFileError();
  int rank = 0;
  std::uint64_t* dims = nullptr;
  std::uint64_t* maxDims = nullptr;
  zrdf_get_dims(space.get(), &rank, &dims, &maxDims);
  // zrdf_get_dims allocates with new[], so the arrays are taken over at once; the throws below
  // then cannot leak them.
  std::unique_ptr<std::uint64_t[]> ownDims(dims), ownMax(maxDims);
  space.Close();
  ds.Close();
  // The result of zrdf_get_dims is not looked at, so this catches its failures: the rank can be 3
  // while dims is null if reading the extents failed.
  if (rank != 3 || !dims) throw ZRFileError();
  std::uint64_t total = 1;
  for (int i = 0; i < 3; ++i) {
    // Before each multiplication total is at most 2^26 and the factor is below 2^31, so the
    // product stays under 2^57 and cannot wrap around before it is compared.
    if (dims[i] > static_cast<std::uint64_t>(INT_MAX)) throw ZRFileError();
    total *= dims[i];
    if (total > kMaxElements) throw ZRFileError();
  }
  a_array->SetSize(static_cast<int>(dims[0]), static_cast<int>(dims[1]), static_cast<int>(dims[2]),
                   0.0);
  // With a zero extent the array already has its final, empty shape and there is nothing to read.
  if (total == 0) return 1;
  const std::uint64_t start[3] = {0, 0, 0};
  Check(zrdf_read_hyperslab(a_loc, a_name.c_str(), start, dims, a_array->Data()));
  return 1;
}

// Asks for exactly one value, so a dataset of any other length throws and is not read in part.
double ZrdfReadDouble(hid_t a_loc, const std::string& a_name) {
  double v = 0.0;
  ZrdfReadDoubles(a_loc, a_name, 1, &v);
  return v;
}

int ZrdfReadInt(hid_t a_loc, const std::string& a_name) {
  int v = 0;
  ZrdfReadInts(a_loc, a_name, 1, &v);
  return v;
}

namespace {

std::vector<double> ReadAllDoublesOf(hid_t a_ds) {
  DatasetParts ds(a_ds);
  int n = 0;
  Check(DatasetSizeOf(ds, &n));
  // A length cut to INT_MAX by DatasetSizeOf fails this test too, so a truncated count never
  // reaches the allocation.
  if (n < 0 || static_cast<std::uint64_t>(n) > kMaxElements) throw ZRFileError();
  std::vector<double> values(static_cast<std::size_t>(n), 0.0);
  // DatasetSizeOf accepts any rank, but this read requires rank 1. A 3 by 4 dataset therefore
  // passes the size step with 3 and is refused here.
  Check(Read1dOf(ds, n, H5T_FLOAT, H5T_NATIVE_DOUBLE, values.data()));
  return values;
}

// The dataset opened quietly, else -1: a name that is no dataset is absent. A dataset that the
// probe sees but that does not open is left to the named reader, which reports it.
hid_t OpenIfPresent(hid_t a_loc, const std::string& a_name, bool* a_present) {
  hid_t id;
  {
    QuietErrors quiet;
    id = a_loc < 0 ? -1 : H5Dopen2(a_loc, a_name.c_str(), H5P_DEFAULT);
  }
  *a_present = id >= 0;
  // Tells an absent dataset from one that exists but cannot be opened: in the second case
  // a_present is true while the returned id is -1.
  if (id < 0) zrdf_dataset_exists(a_loc, a_name.c_str(), a_present);
  return id;
}

}  // namespace

std::vector<double> ZrdfReadAllDoubles(hid_t a_loc, const std::string& a_name) {
  OpenDataset ds(a_loc, a_name.c_str());
  Check(static_cast<int>(ds.get()));
  return ReadAllDoublesOf(ds.get());
}

namespace {

// a_read on the dataset when it opens, else a_byName (the named reader, whose errors stand);
// false where the probe finds no dataset.
template <typename OnOpen, typename ByName>
bool ReadIfPresent(hid_t a_loc, const std::string& a_name, OnOpen a_read, ByName a_byName) {
  bool present = false;
  // The holder may take a negative id, for which it closes nothing.
  H5Holder ds(OpenIfPresent(a_loc, a_name, &present), H5Dclose);
  if (!present) return false;
  if (ds.ok()) {
    a_read(ds.get());
  } else {
    // The named reader tries the open again, this time without the quiet scope, so HDF5's error
    // text is recorded before the failure reaches the caller.
    a_byName();
  }
  return true;
}

}  // namespace

// True tells that the dataset was found. The result of ReadStringsOf is dropped, so a dataset it
// could not use may leave a_texts empty.
bool ZrdfReadStringsIfPresent(hid_t a_loc, const std::string& a_name,
                              std::vector<std::string>* a_texts) {
  return ReadIfPresent(
      a_loc, a_name,
      [&](hid_t a_ds) {
        // ReadStringsOf only appends, so the clearing that ZrdfReadStrings does by itself is
        // needed on this path.
        a_texts->clear();
        ReadStringsOf(a_ds, a_texts);
      },
      [&] { ZrdfReadStrings(a_loc, a_name, a_texts); });
}

bool ZrdfReadStringIfPresent(hid_t a_loc, const std::string& a_name, std::string* a_text) {
  return ReadIfPresent(
      a_loc, a_name, [&](hid_t a_ds) { ReadStringOf(a_ds, a_text); },
      [&] { ZrdfReadString(a_loc, a_name, a_text); });
}

// When a read throws, the assignment does not take place and a_values keeps its old contents.
bool ZrdfReadAllDoublesIfPresent(hid_t a_loc, const std::string& a_name,
                                 std::vector<double>* a_values) {
  return ReadIfPresent(
      a_loc, a_name, [&](hid_t a_ds) { *a_values = ReadAllDoublesOf(a_ds); },
      [&] { *a_values = ZrdfReadAllDoubles(a_loc, a_name); });
}

bool ZrdfReadDoubleIfPresent(hid_t a_loc, const std::string& a_name, double* a_value) {
  return ReadIfPresent(
      a_loc, a_name,
      [&](hid_t a_ds) {
        // Read into a local first, so a_value changes only when the read has succeeded.
        double v = 0.0;
        Check(Read1dOf(a_ds, 1, H5T_FLOAT, H5T_NATIVE_DOUBLE, &v));
        *a_value = v;
      },
      [&] { *a_value = ZrdfReadDouble(a_loc, a_name); });
}

// Closes each cached file once, however many users it still counts. Ids handed out earlier are
// invalid afterwards.
void ResetModelDataState() {
  while (!g_zrdfOpenFileRefs.empty()) {
    // The id is copied out before its entry is erased. Going by the counts and not by the paths
    // avoids closing an id twice when two paths share it.
    const hid_t id = g_zrdfOpenFileRefs.begin()->first;
    zrdf_close_file(id);
    g_zrdfOpenFileRefs.erase(g_zrdfOpenFileRefs.begin());
  }
  g_zrdfOpenFiles.clear();
  zrdf_error_text_clear();
}

void ShowMessageBySeverity(int a_severity, const std::string& a_text) {
  ShowMessage(a_severity, a_text, MessageButtons::Ok);
}
