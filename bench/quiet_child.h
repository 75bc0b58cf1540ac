// For the benchmarks that time a whole qv7 process: the child's messages would mix with the
// benchmark's table, so standard output and error go to /dev/null while one lives.
#pragma once

#include <fcntl.h>
#include <unistd.h>

class QuietChild {
 public:
  QuietChild() : m_out(dup(1)), m_err(dup(2)) {
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    dup2(null, 2);
    close(null);
  }
  QuietChild(const QuietChild&) = delete;
  QuietChild& operator=(const QuietChild&) = delete;
  ~QuietChild() {
    dup2(m_out, 1);
    dup2(m_err, 2);
    close(m_out);
    close(m_err);
  }

 private:
  int m_out;
  int m_err;
};
