#pragma once
// The qv7 executable of this build as a child process: no display, the per-user folders
// inside a given folder, standard output and error captured in files there. Header-only
// because the executable's path is known only to the suites (QV7_BINARY_DIR).

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "test_support.h"

extern char** environ;

namespace qv7test {

struct Qv7Result {
  int status = -1;   // the exit status; -1 when it did not end normally (or not in time)
  std::string out;
  std::string err;
};

class Qv7Process {
 public:
  // a_dir ends in '/'; stdout.txt and stderr.txt are written there.
  Qv7Process(const std::vector<std::string>& a_args, const std::string& a_dir) : m_dir(a_dir) {
    std::map<std::string, std::string> env;
    for (char** e = environ; *e; ++e) {
      const char* eq = std::strchr(*e, '=');
      if (eq) env[std::string(*e, static_cast<size_t>(eq - *e))] = eq + 1;
    }
    env.erase("DISPLAY");
    env.erase("WAYLAND_DISPLAY");
    env["HOME"] = a_dir;
    env["XDG_RUNTIME_DIR"] = a_dir;
    env["XDG_CONFIG_HOME"] = a_dir + "config";
    env["XDG_DATA_HOME"] = a_dir + "data";
    std::vector<std::string> envText;
    for (const auto& kv : env) envText.push_back(kv.first + "=" + kv.second);
    std::vector<char*> envp;
    for (auto& s : envText) envp.push_back(s.data());
    envp.push_back(nullptr);

    const std::string program = std::string(QV7_BINARY_DIR) + "/bin/qv7";
    std::vector<std::string> argText{program};
    argText.insert(argText.end(), a_args.begin(), a_args.end());
    std::vector<char*> argv;
    for (auto& s : argText) argv.push_back(s.data());
    argv.push_back(nullptr);

    const std::string outPath = a_dir + "stdout.txt";
    const std::string errPath = a_dir + "stderr.txt";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (posix_spawn(&m_pid, program.c_str(), &actions, nullptr, argv.data(), envp.data()) != 0)
      m_pid = 0;
    posix_spawn_file_actions_destroy(&actions);
  }
  ~Qv7Process() {
    if (m_pid > 0) {
      kill(m_pid, SIGKILL);
      waitpid(m_pid, nullptr, 0);
    }
  }
  Qv7Process(const Qv7Process&) = delete;
  Qv7Process& operator=(const Qv7Process&) = delete;

  bool Started() const { return m_pid > 0 || m_reaped; }
  // Waits for the end within the time (checking every millisecond); status -1 when the
  // process still runs then (it is killed when this object goes).
  Qv7Result Wait(std::chrono::milliseconds a_timeout) {
    Qv7Result r;
    const auto end = std::chrono::steady_clock::now() + a_timeout;
    while (m_pid > 0) {
      int status = 0;
      const pid_t done = waitpid(m_pid, &status, WNOHANG);
      if (done == m_pid) {
        m_pid = 0;
        m_reaped = true;
        m_status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        break;
      }
      if (done < 0 || std::chrono::steady_clock::now() > end) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    r.status = m_reaped ? m_status : -1;
    r.out = ReadFileBytes(m_dir + "stdout.txt");
    r.err = ReadFileBytes(m_dir + "stderr.txt");
    return r;
  }

 private:
  std::string m_dir;
  pid_t m_pid = 0;
  bool m_reaped = false;
  int m_status = -1;
};

// Runs qv7 to its end.
inline Qv7Result RunQv7(const std::vector<std::string>& a_args, const std::string& a_dir) {
  Qv7Process p(a_args, a_dir);
  return p.Wait(std::chrono::hours(1));
}

}  // namespace qv7test
