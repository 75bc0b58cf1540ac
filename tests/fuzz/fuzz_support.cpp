/*
 * Gives fuzz targets a shared process setup, file helpers and a way to stop on failure.
 * PrepareProcess must run first: it creates the temporary folder whose path FolderPath and
 * WriteInput put before a name. The folder is removed again at normal exit.
 */
#include "fuzz_support.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "platform/desktop/message_service.h"

namespace qv7fuzz {
namespace {

// Answers at once with the default, so no target waits for a user.
class QuietMessages : public MessageService {
 public:
  int Show(int, const std::string&, MessageButtons, int defaultAnswer) override {
    return defaultAnswer;
  }
};

std::string& Folder() {
  static std::string folder;
  return folder;
}

void RemoveFolder() {
  // The error code overload keeps a failed removal from throwing during exit.
  std::error_code ignored;
  if (!Folder().empty()) std::filesystem::remove_all(Folder(), ignored);
}

}  // namespace

void PrepareProcess() {
  static bool prepared = false;
  if (prepared) return;
  prepared = true;
  // Static because the service is registered by address and must outlive this call.
  static QuietMessages quiet;
  SetMessageService(&quiet);
  const char* base = std::getenv("TMPDIR");
  std::string pattern = std::string(base && *base ? base : "/tmp") + "/qv7fuzz_XXXXXX";
  // mkdtemp replaces the X characters in place, so it needs a writable, terminated buffer.
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  if (!mkdtemp(buffer.data())) Fail("no private folder for the inputs");
  Folder() = std::string(buffer.data()) + "/";
  // Registered after Folder() has built its string; exit work runs in reverse order, so the string
  // still exists when the handler uses it.
  std::atexit(RemoveFolder);
}

std::string FolderPath(const std::string& name) { return Folder() + name; }

// A file that cannot be opened gives the same empty result as an empty file.
std::string ReadBytes(const std::string& path) {
  std::string bytes;
  if (FILE* file = std::fopen(path.c_str(), "rb")) {
    char buffer[1 << 14];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;) bytes.append(buffer, n);
    std::fclose(file);
  }
  return bytes;
}

std::string WriteInput(const uint8_t* data, size_t size, const std::string& name) {
  const std::string path = FolderPath(name);
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) Fail("cannot write the input file");
  if (size > 0 && std::fwrite(data, 1, size, file) != size) Fail("cannot write the input file");
  std::fclose(file);
  return path;
}

void Fail(const char* what) {
  std::fprintf(stderr, "fuzz target failed: %s\n", what);
  std::fflush(stderr);
  // abort skips exit handlers, so the folder and its input stay on disk.
  std::abort();
}

}  // namespace qv7fuzz
