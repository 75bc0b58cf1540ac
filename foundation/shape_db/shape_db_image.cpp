// A binary image of the loaded shape database, written beside "ShapeDB.dat" at build time so
// that a start reads one flat file instead of walking some thousand HDF5 objects.
//
// The HDF5 file stays the one source: the image records the size, modification time and a hash
// of the file it was made from, and is used only while all three still match and its own
// payload hash is intact. Anything else (missing, stale, damaged, other format) answers false
// and the caller reads the HDF5 file.
//
// Hashing the whole file was the larger part of a start's database cost, so the image also
// records the file's identity as the kernel keeps it (device, inode, size, modification and
// change time). The change time follows every write, truncation, rename and time change, and
// no caller can set it, so while the identity matches the content is the one hashed; any other
// identity (a copy, an installed file, an edit) falls back to the hash.
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "foundation/files/file_replacement.h"
#include "foundation/shape_db/shape_db_image.h"

namespace {

// Bumped whenever the records or their order in the payload change.
constexpr char kMagic[8] = {'Q', 'V', '7', 'S', 'D', 'B', 'I', 'M'};
constexpr std::uint32_t kFormatVersion = 2;

// The source file as the kernel describes it; equal identities mean unchanged content.
struct SourceIdentity {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  std::int64_t ctimeSeconds = 0;
  std::int64_t ctimeNanoseconds = 0;
  std::uint32_t trusted = 0;  // 1: taken when a later change could not share the change time
  std::uint32_t reserved = 0;
};

struct SourceStamp {
  std::uint64_t size = 0;
  std::int64_t mtimeSeconds = 0;
  std::int64_t mtimeNanoseconds = 0;
  std::uint64_t hash = 0;
  SourceIdentity identity;
};

struct Header {
  char magic[8];
  std::uint32_t version;
  std::uint32_t byteOrder;  // 0x01020304 as written, so an image from another byte order fails
  SourceStamp source;
  std::uint64_t payloadSize;
  std::uint64_t payloadHash;
};

constexpr std::uint32_t kByteOrderMark = 0x01020304u;

// The whole file, read once into memory of its own whose pages the system puts in place with
// the mapping: a heap buffer of this size was zeroed first and then faulted in page by page.
// A read, not a mapping of the file itself, so that a file cut short meanwhile gives a short
// read instead of a fault.
class WholeFile {
 public:
  WholeFile() = default;
  WholeFile(const WholeFile&) = delete;
  WholeFile& operator=(const WholeFile&) = delete;
  ~WholeFile() {
    if (m_bytes) ::munmap(m_bytes, m_size);
  }
  const char* data() const { return m_bytes; }
  std::size_t size() const { return m_size; }

  bool Read(const std::string& a_path) {
    const int fd = ::open(a_path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st;
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0;
    if (ok) {
      m_size = static_cast<std::size_t>(st.st_size);
      void* p = ::mmap(nullptr, m_size, PROT_READ | PROT_WRITE,
                       MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
      ok = p != MAP_FAILED;
      m_bytes = ok ? static_cast<char*>(p) : nullptr;
    }
    std::size_t done = 0;
    while (ok && done < m_size) {
      const ssize_t n = ::read(fd, m_bytes + done, m_size - done);
      if (n < 0 && errno == EINTR) continue;
      ok = n > 0;
      if (ok) done += static_cast<std::size_t>(n);
    }
    ::close(fd);
    return ok;
  }

 private:
  char* m_bytes = nullptr;
  std::size_t m_size = 0;
};

// 64-bit hash of four interleaved lanes (multiply-rotate rounds), eight bytes at a time: a
// change anywhere in the file changes it, at a cost well below a millisecond for the database.
std::uint64_t Rotl(std::uint64_t a_x, int a_r) { return (a_x << a_r) | (a_x >> (64 - a_r)); }
constexpr std::uint64_t kP1 = 0x9E3779B185EBCA87ull;
constexpr std::uint64_t kP2 = 0xC2B2AE3D27D4EB4Full;
constexpr std::uint64_t kP3 = 0x165667B19E3779F9ull;
std::uint64_t Round(std::uint64_t a_lane, std::uint64_t a_word) {
  return Rotl(a_lane + a_word * kP2, 31) * kP1;
}
std::uint64_t Word(const unsigned char* a_p) {
  std::uint64_t w;
  std::memcpy(&w, a_p, 8);
  return w;
}

std::uint64_t HashBytes(const char* a_bytes, std::size_t a_count) {
  const auto* p = reinterpret_cast<const unsigned char*>(a_bytes);
  const std::size_t n = a_count;
  std::uint64_t lane[4] = {kP1 + kP2, kP2, 0, 0 - kP1};
  std::size_t i = 0;
  for (; i + 32 <= n; i += 32)
    for (int k = 0; k < 4; ++k) lane[k] = Round(lane[k], Word(p + i + 8 * k));
  std::uint64_t h = Rotl(lane[0], 1) + Rotl(lane[1], 7) + Rotl(lane[2], 12) + Rotl(lane[3], 18);
  for (int k = 0; k < 4; ++k) h = (h ^ Round(0, lane[k])) * kP1 + kP3;
  h += n;
  for (; i + 8 <= n; i += 8) h = Rotl(h ^ Round(0, Word(p + i)), 27) * kP1 + kP3;
  for (; i < n; ++i) h = Rotl(h ^ (p[i] * kP3), 11) * kP1;
  h ^= h >> 33;
  h *= kP2;
  h ^= h >> 29;
  h *= kP3;
  h ^= h >> 32;
  return h;
}
std::uint64_t HashBytes(const std::string& a_bytes) {
  return HashBytes(a_bytes.data(), a_bytes.size());
}

void FillIdentity(const struct stat& a_st, SourceStamp* a_stamp) {
  a_stamp->size = static_cast<std::uint64_t>(a_st.st_size);
  a_stamp->mtimeSeconds = a_st.st_mtim.tv_sec;
  a_stamp->mtimeNanoseconds = a_st.st_mtim.tv_nsec;
  a_stamp->identity.device = static_cast<std::uint64_t>(a_st.st_dev);
  a_stamp->identity.inode = static_cast<std::uint64_t>(a_st.st_ino);
  a_stamp->identity.ctimeSeconds = a_st.st_ctim.tv_sec;
  a_stamp->identity.ctimeNanoseconds = a_st.st_ctim.tv_nsec;
}

bool SameIdentity(const SourceStamp& a_x, const SourceStamp& a_y) {
  return a_x.size == a_y.size && a_x.mtimeSeconds == a_y.mtimeSeconds &&
         a_x.mtimeNanoseconds == a_y.mtimeNanoseconds &&
         a_x.identity.device == a_y.identity.device && a_x.identity.inode == a_y.identity.inode &&
         a_x.identity.ctimeSeconds == a_y.identity.ctimeSeconds &&
         a_x.identity.ctimeNanoseconds == a_y.identity.ctimeNanoseconds;
}

bool Before(std::int64_t a_seconds, std::int64_t a_nanoseconds, const struct timespec& a_time) {
  return a_seconds < a_time.tv_sec ||
         (a_seconds == a_time.tv_sec && a_nanoseconds < a_time.tv_nsec);
}

// The source is hashed where the kernel keeps it (mapped read-only), not copied.
bool HashOpenFile(int a_fd, std::size_t a_size, std::uint64_t* a_hash) {
  if (a_size == 0) {
    *a_hash = HashBytes(nullptr, 0);
    return true;
  }
  void* map = ::mmap(nullptr, a_size, PROT_READ, MAP_PRIVATE | MAP_POPULATE, a_fd, 0);
  if (map == MAP_FAILED) return false;
  *a_hash = HashBytes(static_cast<const char*>(map), a_size);
  ::munmap(map, a_size);
  return true;
}

// The stamp an image records: identity and hash. The identity is trusted only when the file's
// last change lies in an earlier tick of the file-time clock than the hash's start: a write
// after that gets a later change time, where one within the same tick could keep it.
bool StampForImage(const std::string& a_path, SourceStamp* a_stamp) {
  const int fd = ::open(a_path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat before, after;
  struct timespec now {};
  bool ok = ::fstat(fd, &before) == 0 && S_ISREG(before.st_mode) &&
            ::clock_gettime(CLOCK_REALTIME_COARSE, &now) == 0;
  if (ok) {
    FillIdentity(before, a_stamp);
    ok = HashOpenFile(fd, static_cast<std::size_t>(before.st_size), &a_stamp->hash) &&
         ::fstat(fd, &after) == 0;
  }
  if (ok) {
    SourceStamp again;
    FillIdentity(after, &again);
    a_stamp->identity.trusted =
        SameIdentity(*a_stamp, again) &&
                Before(a_stamp->identity.ctimeSeconds, a_stamp->identity.ctimeNanoseconds, now)
            ? 1
            : 0;
  }
  ::close(fd);
  return ok;
}

// Whether the source is the one the image was made from: by its identity when the image
// trusts it and it still matches, else by size, modification time and content hash.
bool SourceIsCurrent(const std::string& a_path, const SourceStamp& a_recorded) {
  const int fd = ::open(a_path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st;
  bool current = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  if (current) {
    SourceStamp now;
    FillIdentity(st, &now);
    if (!(a_recorded.identity.trusted == 1 && SameIdentity(now, a_recorded))) {
      current = now.size == a_recorded.size && now.mtimeSeconds == a_recorded.mtimeSeconds &&
                now.mtimeNanoseconds == a_recorded.mtimeNanoseconds &&
                HashOpenFile(fd, static_cast<std::size_t>(st.st_size), &now.hash) &&
                now.hash == a_recorded.hash;
    }
  }
  ::close(fd);
  return current;
}

// ---------------------------------------------------------------------------------------------
// Payload: every record field in declaration order; counts as 32-bit, texts as count and bytes,
// numbers in the machine's own representation (the image is made and read on one machine).
// One field list (Fields) serves both directions: the writer and the reader take the same calls.
// ---------------------------------------------------------------------------------------------

class Writer {
 public:
  std::string& bytes() { return m_out; }
  void operator()(std::int32_t& a_v) { Raw(&a_v, sizeof a_v); }
  void operator()(double& a_v) { Raw(&a_v, sizeof a_v); }
  void operator()(bool& a_v) { Count(a_v ? 1 : 0); }
  void operator()(std::string& a_s) {
    Count(a_s.size());
    m_out.append(a_s);
  }
  void operator()(std::vector<double>& a_v) {
    Count(a_v.size());
    if (!a_v.empty()) Raw(a_v.data(), a_v.size() * sizeof(double));
  }
  template <typename T>
  void List(std::vector<T>& a_list, std::size_t /*a_least*/) {
    Count(a_list.size());
    for (T& item : a_list) Fields(*this, item);
  }

 private:
  void Count(std::size_t a_n) {
    const auto n = static_cast<std::uint32_t>(a_n);
    Raw(&n, sizeof n);
  }
  void Raw(const void* a_p, std::size_t a_n) { m_out.append(static_cast<const char*>(a_p), a_n); }
  std::string m_out;
};

// Every read is bounded by the payload; a count that the remaining bytes cannot hold fails the
// whole read before anything is allocated for it.
class Reader {
 public:
  Reader(const char* a_p, std::size_t a_n) : m_p(a_p), m_end(a_p + a_n) {}
  bool ok() const { return m_ok; }
  bool AtEnd() const { return m_p == m_end; }

  void operator()(std::int32_t& a_v) { Raw(&a_v, sizeof a_v); }
  void operator()(double& a_v) { Raw(&a_v, sizeof a_v); }
  void operator()(bool& a_v) {
    std::uint32_t v = 0;
    Raw(&v, sizeof v);
    if (v > 1) m_ok = false;
    a_v = v == 1;
  }
  void operator()(std::string& a_s) {
    const std::size_t n = Count(1);
    a_s.assign(m_p, n);
    m_p += n;
  }
  void operator()(std::vector<double>& a_v) {
    a_v.resize(Count(sizeof(double)));
    if (!a_v.empty()) Raw(a_v.data(), a_v.size() * sizeof(double));
  }
  // a_least: the fewest bytes one element takes, so that a damaged count is caught here.
  template <typename T>
  void List(std::vector<T>& a_list, std::size_t a_least) {
    a_list.resize(Count(a_least));
    for (T& item : a_list) {
      Fields(*this, item);
      if (!m_ok) break;
    }
  }

 private:
  std::size_t Left() const { return static_cast<std::size_t>(m_end - m_p); }
  std::size_t Count(std::size_t a_least) {
    std::uint32_t n = 0;
    Raw(&n, sizeof n);
    if (!m_ok || n > Left() / a_least) {
      m_ok = false;
      return 0;
    }
    return n;
  }
  void Raw(void* a_out, std::size_t a_n) {
    if (!m_ok || a_n > Left()) {
      m_ok = false;
      return;
    }
    std::memcpy(a_out, m_p, a_n);
    m_p += a_n;
  }
  const char* m_p;
  const char* m_end;
  bool m_ok = true;
};

// The second argument of each List is the fewest bytes one element of that list takes.
template <typename Io>
void Fields(Io& a_io, std::string& a_text) {
  a_io(a_text);
}

template <typename Io>
void Fields(Io& a_io, DoubleTriple& a_p) {
  a_io(a_p.x);
  a_io(a_p.top);
  a_io(a_p.bottom);
}

template <typename Io>
void Fields(Io& a_io, ShapeDbValueList& a_row) {
  a_io(a_row.m_name);
  a_io(a_row.m_values);
}

template <typename Io>
void Fields(Io& a_io, ShapeDbSpanRiseRatio& a_r) {
  a_io(a_r.m_name);
  a_io(a_r.m_ratio);
  a_io.List(a_r.m_polynomialCoefficients, 8);
  a_io.List(a_r.m_interpolationCoefficients, 8);
}

template <typename Io>
void Fields(Io& a_io, ShapeDbInlet& a_in) {
  a_io(a_in.m_name);
  a_io.List(a_in.m_polynomialCoefficients, 8);
  a_io.List(a_in.m_interpolationCoefficients, 8);
  a_io(a_in.m_spanToRise);
  a_io.List(a_in.m_spanRiseRatios, 20);
}

template <typename Io>
void Fields(Io& a_io, std::vector<ShapeDbInlet>& a_inlets) {
  a_io.List(a_inlets, 20);
}

template <typename Io>
void Fields(Io& a_io, std::vector<DoubleTriple>& a_points) {
  a_io.List(a_points, 3 * sizeof(double));
}

template <typename Io>
void Fields(Io& a_io, ShapeDbParameter& a_p) {
  a_io(a_p.m_secondPart);
  a_io(a_p.m_name);
  a_io(a_p.m_englishUnits);
  a_io(a_p.m_metricUnits);
  a_io(a_p.m_values);
}

template <typename Io>
void Fields(Io& a_io, ShapeDbSizeTable& a_t) {
  a_io(a_t.m_name);
  a_io(a_t.m_groupName);
  a_io(a_t.m_english);
  a_io.List(a_t.m_pointSets, 4);
  a_io.List(a_t.m_parameters, 20);
  a_io(a_t.m_notes.m_name);
  a_io.List(a_t.m_notes.m_lines, 4);
  a_io(a_t.m_pointCount);
}

template <typename Io>
void Fields(Io& a_io, ShapeDbCategory& a_c) {
  a_io(a_c.m_name);
  a_io(a_c.m_groupName);
  a_io.List(a_c.m_englishTables, 28);
  a_io.List(a_c.m_metricTables, 28);
}

template <typename Io>
void Fields(Io& a_io, ShapeDbEntranceType& a_e) {
  a_io(a_e.m_name);
  Fields(a_io, a_e.m_inlets);
}

template <typename Io>
void Fields(Io& a_io, ShapeDbMaterial& a_m) {
  a_io(a_m.m_name);
  a_io(a_m.m_mannings);
  a_io(a_m.m_manningsBottom);
  a_io.List(a_m.m_categories, 16);
  a_io.List(a_m.m_entranceTypes, 8);
}

template <typename Io>
void Fields(Io& a_io, ShapeDbDimension& a_d) {
  a_io(a_d.m_name);
  a_io(a_d.m_englishUnits);
  a_io(a_d.m_metricUnits);
  a_io(a_d.m_value);
  a_io(a_d.m_percent);
  a_io.List(a_d.m_inletsByPercent, 4);
  a_io(a_d.m_percents);
}

template <typename Io>
void Fields(Io& a_io, ShapeDbShape& a_s) {
  a_io(a_s.m_name);
  a_io.List(a_s.m_materials, 28);
  a_io(a_s.m_icon);
  a_io.List(a_s.m_dimensions, 32);
  a_io(a_s.m_defineGeometry);
}

}  // namespace

std::string ShapeDatabaseImagePath(const std::string& a_sourcePath) {
  return a_sourcePath + ".img";
}

bool WriteShapeDatabaseImage(const std::vector<ShapeDbShape>& a_shapes,
                             const std::string& a_sourcePath, const std::string& a_imagePath) {
  Header header;
  std::memcpy(header.magic, kMagic, sizeof kMagic);
  header.version = kFormatVersion;
  header.byteOrder = kByteOrderMark;
  if (!StampForImage(a_sourcePath, &header.source)) return false;
  Writer writer;
  // The writer only reads through the references the field list hands it.
  writer.List(const_cast<std::vector<ShapeDbShape>&>(a_shapes), 20);
  const std::string& payload = writer.bytes();
  header.payloadSize = payload.size();
  header.payloadHash = HashBytes(payload);
  FileReplacement out;
  if (!out.Begin(a_imagePath)) return false;
  if (!out.Write(reinterpret_cast<const char*>(&header), sizeof header)) return false;
  if (!out.Write(payload)) return false;
  return out.Commit();
}

bool ReadShapeDatabaseImage(const std::string& a_sourcePath, const std::string& a_imagePath,
                            std::vector<ShapeDbShape>* a_shapes) {
  WholeFile image;
  if (!image.Read(a_imagePath) || image.size() < sizeof(Header)) return false;
  Header header;
  std::memcpy(&header, image.data(), sizeof header);
  if (std::memcmp(header.magic, kMagic, sizeof kMagic) != 0 || header.version != kFormatVersion ||
      header.byteOrder != kByteOrderMark || header.payloadSize != image.size() - sizeof(Header))
    return false;
  if (!SourceIsCurrent(a_sourcePath, header.source)) return false;
  const char* payload = image.data() + sizeof(Header);
  if (HashBytes(payload, header.payloadSize) != header.payloadHash) return false;
  Reader reader(payload, header.payloadSize);
  std::vector<ShapeDbShape> shapes;
  reader.List(shapes, 20);
  if (!reader.ok() || !reader.AtEnd()) return false;
  *a_shapes = std::move(shapes);
  return true;
}
