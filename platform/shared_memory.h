// Named shared memory that a host program creates and this program only opens, behind a
// small region interface; every read and write stays inside the region.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

class SharedRegion {
 public:
  virtual ~SharedRegion() = default;
  virtual std::size_t Size() const = 0;
  // The text at the start, up to the first NUL or the region's end.
  std::string ReadText() const;
  // Copies the text over the start without a terminating NUL; bytes behind it keep their
  // values. False when the region is shorter than the text: only what fits is written.
  bool WriteAtStart(const std::string& a_text);

 protected:
  virtual char* Bytes() = 0;
  virtual const char* Bytes() const = 0;
};

// A region over memory the caller owns (unit tests).
class BufferRegion : public SharedRegion {
 public:
  BufferRegion(char* a_bytes, std::size_t a_size) : m_bytes(a_bytes), m_size(a_size) {}
  std::size_t Size() const override { return m_size; }

 protected:
  char* Bytes() override { return m_bytes; }
  const char* Bytes() const override { return m_bytes; }

 private:
  char* m_bytes;
  std::size_t m_size;
};

// An empty name or one holding '/' is refused: the name is the POSIX object "/<name>" and
// nothing else.
bool IsValidSharedMemoryName(const std::string& a_name);

// Opens the existing object read-write and maps all of it. Null on failure, with the
// reason in a_error (the platform's text for a failed open).
std::unique_ptr<SharedRegion> OpenNamedRegion(const std::string& a_name, std::string& a_error);
