// The report program's entry: <program> -filename <report script>.

#include <malloc.h>

#include <csignal>
#include <iostream>
#include <string>
#include <vector>

#include "tools/report_program/report_program.h"

namespace {

constexpr int kPictureBufferThreshold = 64 * 1024 * 1024;  // bytes

}  // namespace

int main(int argc, char** argv) {
  // A file-size limit then fails the write (status 2) instead of killing the program.
  std::signal(SIGXFSZ, SIG_IGN);
  // Every picture passes through buffers of a few MB (file, bitmap, PNG): kept in the heap
  // and used again rather than mapped and faulted in afresh for each picture.
  mallopt(M_MMAP_THRESHOLD, kPictureBufferThreshold);
  mallopt(M_TRIM_THRESHOLD, kPictureBufferThreshold);
  std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  return report_program::RunReportProgram(args, std::cerr);
}
