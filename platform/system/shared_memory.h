// Named shared memory that a host program creates and this program only opens, behind a
// small region interface; every read and write stays inside the region.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

class SharedRegion {
 public:
  virtual ~SharedRegion() = default;
  // The size the region had when it was opened; reads and writes stay inside it.
  virtual std::size_t Size() const = 0;
  // Empty while the region may be read and written; otherwise why not (its host removed
  // it, or made it smaller than it was when it was opened).
  virtual std::string Problem() const { return std::string(); }
  // Takes the region for this opening alone, so that a second service on the same object
  // is refused; an advisory lock, which the host's own reads and writes never meet. False,
  // with the reason, when another opening holds it. Released when the region closes.
  virtual bool ClaimExclusively(std::string& a_error) {
    (void)a_error;
    return true;
  }
  // The text at the start, up to the first NUL, the region's end or a_limit bytes,
  // whichever comes first; only that much is read.
  std::string ReadText(std::size_t a_limit = static_cast<std::size_t>(-1)) const;
  // Copies the text over the start without a terminating NUL; bytes behind it keep their
  // values. False when the region is shorter than the text: only what fits is written.
  bool WriteAtStart(const std::string& a_text);

 protected:
  // Copy up to a_count bytes (at most Size()) from or to the start; the count copied.
  virtual std::size_t ReadBytes(char* a_out, std::size_t a_count) const = 0;
  virtual std::size_t WriteBytes(const char* a_bytes, std::size_t a_count) = 0;
};

// A region over memory the caller owns (unit tests).
class BufferRegion : public SharedRegion {
 public:
  BufferRegion(char* a_bytes, std::size_t a_size) : m_bytes(a_bytes), m_size(a_size) {}
  std::size_t Size() const override { return m_size; }

 protected:
  std::size_t ReadBytes(char* a_out, std::size_t a_count) const override;
  std::size_t WriteBytes(const char* a_bytes, std::size_t a_count) override;

 private:
  char* m_bytes;
  std::size_t m_size;
};

// An empty name or one holding '/' is refused: the name is the POSIX object "/<name>" and
// nothing else.
bool IsValidSharedMemoryName(const std::string& a_name);

// Opens the existing object read-write. Null on failure, with the reason in a_error (the
// platform's text for a failed open). The object is read and written through its
// descriptor, never through a mapping, so a host that shrinks it meanwhile cannot make an
// access fault: a read past its new end comes back short.
std::unique_ptr<SharedRegion> OpenNamedRegion(const std::string& a_name, std::string& a_error);
