/*
 * Reads and writes named shared memory through its file descriptor with pread and pwrite. The
 * SharedRegion methods handle the text and limits, and leave the copying to ReadBytes and
 * WriteBytes, which BufferRegion does with memcpy and NamedRegion with Transfer. OpenNamedRegion
 * checks the name and turns an exception from the NamedRegion constructor into a null pointer and
 * a message. Problem and ClaimExclusively are separate calls; reading and writing do not invoke
 * them.
 */
#include "platform/system/shared_memory.h"

#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include <boost/interprocess/exceptions.hpp>
#include <boost/interprocess/shared_memory_object.hpp>

namespace bip = boost::interprocess;

std::string SharedRegion::ReadText(std::size_t a_limit) const {
  // Works on a private copy, so the NUL search and the returned string see the same bytes even if
  // the host writes meanwhile. The default limit is the largest size_t, which leaves Size() as the
  // bound.
  std::vector<char> bytes(std::min(a_limit, Size()));
  const std::size_t count = bytes.empty() ? 0 : ReadBytes(bytes.data(), bytes.size());
  const void* nul = count ? std::memchr(bytes.data(), '\0', count) : nullptr;
  const std::size_t length =
      nul ? static_cast<std::size_t>(static_cast<const char*>(nul) - bytes.data()) : count;
  return std::string(bytes.data(), length);
}

bool SharedRegion::WriteAtStart(const std::string& a_text) {
  const std::size_t count = std::min(a_text.size(), Size());
  const std::size_t written = count ? WriteBytes(a_text.data(), count) : 0;
  // False both when the text was clipped to the region and when the transfer stopped early; an
  // empty text succeeds without a write.
  return written == a_text.size();
}

std::size_t BufferRegion::ReadBytes(char* a_out, std::size_t a_count) const {
  const std::size_t count = std::min(a_count, m_size);
  if (count) std::memcpy(a_out, m_bytes, count);
  return count;
}

std::size_t BufferRegion::WriteBytes(const char* a_bytes, std::size_t a_count) {
  const std::size_t count = std::min(a_count, m_size);
  if (count) std::memcpy(m_bytes, a_bytes, count);
  return count;
}

bool IsValidSharedMemoryName(const std::string& a_name) {
  return !a_name.empty() && a_name.find('/') == std::string::npos &&
         a_name.find('\0') == std::string::npos;
}

namespace {

class NamedRegion : public SharedRegion {
 public:
  explicit NamedRegion(const std::string& a_name)
      : m_name(a_name), m_object(bip::open_only, a_name.c_str(), bip::read_write) {
    // The size is taken once, at opening, and bounds every later transfer. If the host enlarges
    // the object afterwards, the extra bytes are not used.
    bip::offset_t size = 0;
    if (!m_object.get_size(size) || size < 0) {
      throw bip::interprocess_exception("its size could not be read");
    }
    m_size = static_cast<std::size_t>(size);
  }
  std::size_t Size() const override { return m_size; }

  std::string Problem() const override {
    struct stat st;
    if (::fstat(Descriptor(), &st) != 0) {
      return "The shared memory \"" + m_name + "\" could not be examined: " + std::strerror(errno);
    }
    // With no link left the name is gone, and the object lives on only through descriptors and
    // mappings still open, so a host that creates the name again gets a different object.
    if (st.st_nlink == 0) return "The host removed the shared memory \"" + m_name + "\"";
    // Only shrinking counts: opened at 4096 bytes, a present size of 1024 is reported and one of
    // 8192 is not.
    if (st.st_size < 0 || static_cast<std::size_t>(st.st_size) < m_size) {
      return "The host shrank the shared memory \"" + m_name + "\" from " + std::to_string(m_size) +
             " to " + std::to_string(st.st_size) + " bytes";
    }
    return std::string();
  }

  bool ClaimExclusively(std::string& a_error) override {
    // LOCK_NB makes a held lock fail at once with EWOULDBLOCK instead of waiting for its holder; a
    // call interrupted by a signal is repeated.
    while (::flock(Descriptor(), LOCK_EX | LOCK_NB) != 0) {
      if (errno == EINTR) continue;
      a_error = errno == EWOULDBLOCK
                    ? "The shared memory \"" + m_name + "\" is already served by another process"
                    : "The shared memory \"" + m_name +
                          "\" could not be claimed: " + std::strerror(errno);
      return false;
    }
    return true;
  }

 protected:
  std::size_t ReadBytes(char* a_out, std::size_t a_count) const override {
    return Transfer(a_count, [&](std::size_t done, std::size_t left) {
      // The explicit offset means that no file position is kept between calls, so each transfer
      // starts at the beginning of the object.
      return ::pread(Descriptor(), a_out + done, left, static_cast<off_t>(done));
    });
  }
  std::size_t WriteBytes(const char* a_bytes, std::size_t a_count) override {
    return Transfer(a_count, [&](std::size_t done, std::size_t left) {
      return ::pwrite(Descriptor(), a_bytes + done, left, static_cast<off_t>(done));
    });
  }

 private:
  int Descriptor() const { return m_object.get_mapping_handle().handle; }

  // Repeats a partial transfer from where it stopped; ends early at the object's end or
  // on an error.
  template <typename Step>
  std::size_t Transfer(std::size_t a_count, Step a_step) const {
    a_count = std::min(a_count, m_size);
    std::size_t done = 0;
    // If a step moves 60 of 100 bytes, the next is asked for 40 at offset 60.
    while (done < a_count) {
      const ssize_t n = a_step(done, a_count - done);
      if (n < 0 && errno == EINTR) continue;
      // Zero must end the loop as well as an error: at the object's end pread keeps returning 0
      // and the loop would never finish. The caller gets the count reached so far.
      if (n <= 0) break;
      done += static_cast<std::size_t>(n);
    }
    return done;
  }

  std::string m_name;
  bip::shared_memory_object m_object;
  std::size_t m_size = 0;
};

}  // namespace

std::unique_ptr<SharedRegion> OpenNamedRegion(const std::string& a_name, std::string& a_error) {
  if (!IsValidSharedMemoryName(a_name)) {
    a_error = "The shared memory name \"" + a_name +
              "\" is refused: a name must not be empty or hold '/'";
    return nullptr;
  }
  try {
    // Both a failed open and an unreadable size arrive here as interprocess_exception, and the
    // members already built are released on the way out.
    return std::make_unique<NamedRegion>(a_name);
  } catch (const bip::interprocess_exception& e) {
    a_error = "The shared memory \"" + a_name + "\" could not be opened: " + e.what();
    return nullptr;
  }
}
