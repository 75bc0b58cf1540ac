// What every fuzz target shares: a quiet message service, a private folder for inputs that
// the readers take by path, and a failure that stops the run.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace qv7fuzz {

// Set up once per process: messages are dropped instead of printed.
void PrepareProcess();

// Writes the input to a file of the given name in the process's own folder; returns its path.
std::string WriteInput(const uint8_t* data, size_t size, const std::string& name);
// A path in that folder for a file a target writes.
std::string FolderPath(const std::string& name);
// The whole file's bytes; empty when it cannot be read.
std::string ReadBytes(const std::string& path);

// A broken property of the code under test: reported and the process stopped, so that the
// fuzzer keeps the input and the replayer fails.
[[noreturn]] void Fail(const char* what);

}  // namespace qv7fuzz
