#pragma once
// The qv7 executable of this build as a child process, on the shared program runner of the
// test support (no display, the per-user folders inside a given folder). Header-only because
// the executable's path is known only to the suites (QV7_BINARY_DIR).

#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <string>
#include <vector>

#include "test_support.h"

namespace qv7test {

using Qv7Result = ProgramRun;

inline std::string Qv7Program() { return std::string(QV7_BINARY_DIR) + "/bin/qv7"; }

// A qv7 child that a test talks to while it runs; killed when the object goes.
class Qv7Process {
 public:
  // a_dir ends in '/'; the child's output is captured there.
  Qv7Process(const std::vector<std::string>& a_args, const std::string& a_dir)
      : m_dir(a_dir), m_pid(StartProgram(Qv7Program(), a_args, a_dir)) {}
  ~Qv7Process() {
    if (m_pid > 0) {
      kill(m_pid, SIGKILL);
      waitpid(m_pid, nullptr, 0);
    }
  }
  Qv7Process(const Qv7Process&) = delete;
  Qv7Process& operator=(const Qv7Process&) = delete;

  bool Started() const { return m_pid > 0 || m_finished; }
  // Waits for the end; a child still running after the time is killed (status 128 + 9).
  Qv7Result Wait(std::chrono::seconds a_timeout) {
    if (m_pid > 0) {
      m_result = FinishProgram(m_pid, m_dir, static_cast<int>(a_timeout.count()));
      m_pid = -1;
      m_finished = true;
    }
    return m_result;
  }

 private:
  std::string m_dir;
  int m_pid = -1;
  bool m_finished = false;
  Qv7Result m_result;
};

// Runs qv7 to its end.
inline Qv7Result RunQv7(const std::vector<std::string>& a_args, const std::string& a_dir) {
  return RunProgram(Qv7Program(), a_args, a_dir);
}

}  // namespace qv7test
