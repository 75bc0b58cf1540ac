// Replacing a file whole: the new content goes to a temporary file beside the target that
// takes the target's place by one rename, so a failed or killed save never loses the old file.
#pragma once

#include <cstddef>
#include <streambuf>
#include <string>

class FileReplacement {
 public:
  FileReplacement() = default;
  FileReplacement(const FileReplacement&) = delete;
  FileReplacement& operator=(const FileReplacement&) = delete;
  // Removes the temporary file unless Commit succeeded.
  ~FileReplacement();

  // Prepares the replacement of path. A symbolic link is followed to the file it names,
  // which is the one replaced (the link stays). False when that file exists but is not a
  // regular file or may not be written by this user, or when the temporary file cannot
  // be created in its folder. The temporary file already has the old file's mode (and its
  // owner and group where the process may set them). Temporary files of earlier saves of
  // the same target whose process has ended are removed first.
  bool Begin(const std::string& path);

  // The temporary file: its path and an open descriptor owned by this object.
  const std::string& TemporaryPath() const { return m_temporaryPath; }
  int Descriptor() const { return m_fd; }

  // Appends the bytes to the temporary file. False when they could not all be written; the
  // failure is kept, and Commit then fails too.
  bool Write(const char* a_bytes, std::size_t a_count);
  bool Write(const std::string& a_bytes) { return Write(a_bytes.data(), a_bytes.size()); }

  // Starts writing the temporary file to the disk without waiting for it: files replaced
  // together start theirs first, so that the disk takes them in one pass and each Flush after
  // that waits for less.
  void StartFlush();
  // Flushes the temporary file to the disk. False when that fails (or a write failed).
  bool Flush();

  // Flushes the temporary file to the disk (unless Flush did and nothing was written since),
  // renames it over the target and flushes the folder. False (the target unchanged) when any
  // step fails. Files replaced together in one folder are all flushed first and flush the
  // folder once, with the last of them, so that their renames follow each other.
  bool Commit(bool flushFolder = true);

  // Why the last Begin, Write or Commit failed ("No space left on device", "not a regular
  // file", ...); empty when nothing failed.
  const std::string& Problem() const { return m_problem; }

 private:
  void Discard();
  // Records the reason (the text of the error number) and gives false.
  bool Fail(int error);
  bool Fail(const char* reason);

  std::string m_folder;         // the target's folder, ending in '/'
  std::string m_targetName;     // the target's name within it
  std::string m_temporaryName;  // within the folder
  std::string m_temporaryPath;
  int m_folderFd = -1;
  int m_fd = -1;
  bool m_committed = false;
  bool m_writeFailed = false;
  bool m_flushed = false;  // on the disk as written so far
  std::string m_problem;
};

// A buffered stream buffer into a replacement's temporary file. A failed write makes the
// stream bad; the reason is the replacement's Problem.
class ReplacementStreamBuf : public std::streambuf {
 public:
  explicit ReplacementStreamBuf(FileReplacement& replacement);

 protected:
  int_type overflow(int_type c) override;
  int sync() override;

 private:
  bool WriteBuffer();

  FileReplacement& m_replacement;
  char m_buffer[1 << 16];
};
