// A binary image of the loaded shape database, written beside "ShapeDB.dat" at build time so
// that a start reads one flat file instead of walking some thousand HDF5 objects.
//
// The HDF5 file stays the one source: the image records the size, modification time and a hash
// of the file it was made from, and is used only while all three still match and its own
// payload hash is intact. Anything else (missing, stale, damaged, other format) answers false
// and the caller reads the HDF5 file.
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "foundation/files/file_replacement.h"
#include "foundation/shape_db/shape_db_image.h"

namespace {

// Bumped whenever the records or their order in the payload change.
constexpr char kMagic[8] = {'Q', 'V', '7', 'S', 'D', 'B', 'I', 'M'};
constexpr std::uint32_t kFormatVersion = 1;

struct SourceStamp {
  std::uint64_t size = 0;
  std::int64_t mtimeSeconds = 0;
  std::int64_t mtimeNanoseconds = 0;
  std::uint64_t hash = 0;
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

// One read of the whole file into a buffer of its size.
bool ReadWholeFile(const std::string& a_path, std::string* a_bytes) {
  const int fd = ::open(a_path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st;
  bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  if (ok) {
    a_bytes->resize(static_cast<std::size_t>(st.st_size));
    std::size_t done = 0;
    while (ok && done < a_bytes->size()) {
      const ssize_t n = ::read(fd, &(*a_bytes)[done], a_bytes->size() - done);
      if (n < 0 && errno == EINTR) continue;
      ok = n > 0;
      if (ok) done += static_cast<std::size_t>(n);
    }
  }
  ::close(fd);
  return ok;
}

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

// The source is hashed where the kernel keeps it (mapped read-only), not copied.
bool StampOf(const std::string& a_path, SourceStamp* a_stamp) {
  const int fd = ::open(a_path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st;
  bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  if (ok) {
    const std::size_t size = static_cast<std::size_t>(st.st_size);
    a_stamp->size = size;
    a_stamp->mtimeSeconds = st.st_mtim.tv_sec;
    a_stamp->mtimeNanoseconds = st.st_mtim.tv_nsec;
    if (size == 0) {
      a_stamp->hash = HashBytes(nullptr, 0);
    } else {
      void* map = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0);
      ok = map != MAP_FAILED;
      if (ok) {
        a_stamp->hash = HashBytes(static_cast<const char*>(map), size);
        ::munmap(map, size);
      }
    }
  }
  ::close(fd);
  return ok;
}

// ---------------------------------------------------------------------------------------------
// Payload: every record field in declaration order; counts as 32-bit, texts as count and bytes,
// numbers in the machine's own representation (the image is made and read on one machine).
// ---------------------------------------------------------------------------------------------

class Writer {
 public:
  std::string& bytes() { return m_out; }
  void U32(std::uint32_t a_v) { Raw(&a_v, sizeof a_v); }
  void I32(std::int32_t a_v) { Raw(&a_v, sizeof a_v); }
  void F64(double a_v) { Raw(&a_v, sizeof a_v); }
  void Count(std::size_t a_n) { U32(static_cast<std::uint32_t>(a_n)); }
  void Text(const std::string& a_s) {
    Count(a_s.size());
    m_out.append(a_s);
  }
  void Reals(const std::vector<double>& a_v) {
    Count(a_v.size());
    if (!a_v.empty()) Raw(a_v.data(), a_v.size() * sizeof(double));
  }
  void Rows(const std::vector<ShapeDbValueList>& a_rows) {
    Count(a_rows.size());
    for (const ShapeDbValueList& r : a_rows) {
      Text(r.m_name);
      Reals(r.m_values);
    }
  }
  void Inlets(const std::vector<ShapeDbInlet>& a_inlets) {
    Count(a_inlets.size());
    for (const ShapeDbInlet& in : a_inlets) {
      Text(in.m_name);
      Rows(in.m_polynomialCoefficients);
      Rows(in.m_interpolationCoefficients);
      U32(in.m_spanToRise ? 1 : 0);
      Count(in.m_spanRiseRatios.size());
      for (const ShapeDbSpanRiseRatio& r : in.m_spanRiseRatios) {
        Text(r.m_name);
        F64(r.m_ratio);
        Rows(r.m_polynomialCoefficients);
        Rows(r.m_interpolationCoefficients);
      }
    }
  }
  void Table(const ShapeDbSizeTable& a_t) {
    Text(a_t.m_name);
    Text(a_t.m_groupName);
    I32(a_t.m_english);
    Count(a_t.m_pointSets.size());
    for (const std::vector<DoubleTriple>& points : a_t.m_pointSets) {
      Count(points.size());
      for (const DoubleTriple& p : points) {
        F64(p.x);
        F64(p.top);
        F64(p.bottom);
      }
    }
    Count(a_t.m_parameters.size());
    for (const ShapeDbParameter& p : a_t.m_parameters) {
      U32(p.m_secondPart ? 1 : 0);
      Text(p.m_name);
      Text(p.m_englishUnits);
      Text(p.m_metricUnits);
      Reals(p.m_values);
    }
    Text(a_t.m_notes.m_name);
    Count(a_t.m_notes.m_lines.size());
    for (const std::string& line : a_t.m_notes.m_lines) Text(line);
    I32(a_t.m_pointCount);
  }
  void Tables(const std::vector<ShapeDbSizeTable>& a_tables) {
    Count(a_tables.size());
    for (const ShapeDbSizeTable& t : a_tables) Table(t);
  }
  void Shapes(const std::vector<ShapeDbShape>& a_shapes) {
    Count(a_shapes.size());
    for (const ShapeDbShape& s : a_shapes) {
      Text(s.m_name);
      Count(s.m_materials.size());
      for (const ShapeDbMaterial& m : s.m_materials) {
        Text(m.m_name);
        F64(m.m_mannings);
        F64(m.m_manningsBottom);
        Count(m.m_categories.size());
        for (const ShapeDbCategory& c : m.m_categories) {
          Text(c.m_name);
          Text(c.m_groupName);
          Tables(c.m_englishTables);
          Tables(c.m_metricTables);
        }
        Count(m.m_entranceTypes.size());
        for (const ShapeDbEntranceType& e : m.m_entranceTypes) {
          Text(e.m_name);
          Inlets(e.m_inlets);
        }
      }
      I32(s.m_icon);
      Count(s.m_dimensions.size());
      for (const ShapeDbDimension& d : s.m_dimensions) {
        Text(d.m_name);
        Text(d.m_englishUnits);
        Text(d.m_metricUnits);
        F64(d.m_value);
        I32(d.m_percent);
        Count(d.m_inletsByPercent.size());
        for (const std::vector<ShapeDbInlet>& inlets : d.m_inletsByPercent) Inlets(inlets);
        Reals(d.m_percents);
      }
      U32(s.m_defineGeometry ? 1 : 0);
    }
  }

 private:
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

  std::uint32_t U32() {
    std::uint32_t v = 0;
    Raw(&v, sizeof v);
    return v;
  }
  std::int32_t I32() {
    std::int32_t v = 0;
    Raw(&v, sizeof v);
    return v;
  }
  double F64() {
    double v = 0.0;
    Raw(&v, sizeof v);
    return v;
  }
  bool Flag() {
    const std::uint32_t v = U32();
    if (v > 1) m_ok = false;
    return v == 1;
  }
  // a_least: the fewest bytes one element takes, so that a damaged count is caught here.
  std::size_t Count(std::size_t a_least) {
    const std::size_t n = U32();
    if (!m_ok || n > Left() / a_least) {
      m_ok = false;
      return 0;
    }
    return n;
  }
  std::string Text() {
    const std::size_t n = Count(1);
    std::string s(m_p, n);
    m_p += n;
    return s;
  }
  std::vector<double> Reals() {
    const std::size_t n = Count(sizeof(double));
    std::vector<double> v(n);
    if (n) Raw(v.data(), n * sizeof(double));
    return v;
  }
  std::vector<ShapeDbValueList> Rows() {
    std::vector<ShapeDbValueList> rows(Count(8));
    for (ShapeDbValueList& r : rows) {
      r.m_name = Text();
      r.m_values = Reals();
    }
    return rows;
  }
  std::vector<ShapeDbInlet> Inlets() {
    std::vector<ShapeDbInlet> inlets(Count(20));
    for (ShapeDbInlet& in : inlets) {
      in.m_name = Text();
      in.m_polynomialCoefficients = Rows();
      in.m_interpolationCoefficients = Rows();
      in.m_spanToRise = Flag();
      in.m_spanRiseRatios.resize(Count(20));
      for (ShapeDbSpanRiseRatio& r : in.m_spanRiseRatios) {
        r.m_name = Text();
        r.m_ratio = F64();
        r.m_polynomialCoefficients = Rows();
        r.m_interpolationCoefficients = Rows();
      }
    }
    return inlets;
  }
  void Table(ShapeDbSizeTable& a_t) {
    a_t.m_name = Text();
    a_t.m_groupName = Text();
    a_t.m_english = I32();
    a_t.m_pointSets.resize(Count(4));
    for (std::vector<DoubleTriple>& points : a_t.m_pointSets) {
      points.resize(Count(3 * sizeof(double)));
      for (DoubleTriple& p : points) {
        p.x = F64();
        p.top = F64();
        p.bottom = F64();
      }
    }
    a_t.m_parameters.resize(Count(20));
    for (ShapeDbParameter& p : a_t.m_parameters) {
      p.m_secondPart = Flag();
      p.m_name = Text();
      p.m_englishUnits = Text();
      p.m_metricUnits = Text();
      p.m_values = Reals();
    }
    a_t.m_notes.m_name = Text();
    a_t.m_notes.m_lines.resize(Count(4));
    for (std::string& line : a_t.m_notes.m_lines) line = Text();
    a_t.m_pointCount = I32();
  }
  std::vector<ShapeDbSizeTable> Tables() {
    std::vector<ShapeDbSizeTable> tables(Count(28));
    for (ShapeDbSizeTable& t : tables) Table(t);
    return tables;
  }
  std::vector<ShapeDbShape> Shapes() {
    std::vector<ShapeDbShape> shapes(Count(20));
    for (ShapeDbShape& s : shapes) {
      s.m_name = Text();
      s.m_materials.resize(Count(28));
      for (ShapeDbMaterial& m : s.m_materials) {
        m.m_name = Text();
        m.m_mannings = F64();
        m.m_manningsBottom = F64();
        m.m_categories.resize(Count(16));
        for (ShapeDbCategory& c : m.m_categories) {
          c.m_name = Text();
          c.m_groupName = Text();
          c.m_englishTables = Tables();
          c.m_metricTables = Tables();
        }
        m.m_entranceTypes.resize(Count(8));
        for (ShapeDbEntranceType& e : m.m_entranceTypes) {
          e.m_name = Text();
          e.m_inlets = Inlets();
        }
      }
      s.m_icon = I32();
      s.m_dimensions.resize(Count(32));
      for (ShapeDbDimension& d : s.m_dimensions) {
        d.m_name = Text();
        d.m_englishUnits = Text();
        d.m_metricUnits = Text();
        d.m_value = F64();
        d.m_percent = I32();
        d.m_inletsByPercent.resize(Count(4));
        for (std::vector<ShapeDbInlet>& inlets : d.m_inletsByPercent) inlets = Inlets();
        d.m_percents = Reals();
      }
      s.m_defineGeometry = Flag();
      if (!m_ok) break;
    }
    return shapes;
  }

 private:
  std::size_t Left() const { return static_cast<std::size_t>(m_end - m_p); }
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
  if (!StampOf(a_sourcePath, &header.source)) return false;
  Writer writer;
  writer.Shapes(a_shapes);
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
  std::string image;
  if (!ReadWholeFile(a_imagePath, &image) || image.size() < sizeof(Header)) return false;
  Header header;
  std::memcpy(&header, image.data(), sizeof header);
  if (std::memcmp(header.magic, kMagic, sizeof kMagic) != 0 || header.version != kFormatVersion ||
      header.byteOrder != kByteOrderMark ||
      header.payloadSize != image.size() - sizeof(Header))
    return false;
  SourceStamp source;
  if (!StampOf(a_sourcePath, &source)) return false;
  if (source.size != header.source.size || source.mtimeSeconds != header.source.mtimeSeconds ||
      source.mtimeNanoseconds != header.source.mtimeNanoseconds ||
      source.hash != header.source.hash)
    return false;
  const char* payload = image.data() + sizeof(Header);
  if (HashBytes(payload, header.payloadSize) != header.payloadHash) return false;
  Reader reader(payload, header.payloadSize);
  std::vector<ShapeDbShape> shapes = reader.Shapes();
  if (!reader.ok() || !reader.AtEnd()) return false;
  *a_shapes = std::move(shapes);
  return true;
}
