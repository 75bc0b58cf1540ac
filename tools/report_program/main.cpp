// The report program's entry: <program> -filename <report script>.

#include <csignal>
#include <iostream>
#include <string>
#include <vector>

#include "tools/report_program/report_program.h"

int main(int argc, char** argv) {
  // A file-size limit then fails the write (status 2) instead of killing the program.
  std::signal(SIGXFSZ, SIG_IGN);
  std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  return report_program::RunReportProgram(args, std::cerr);
}
