/*
 * Starts child programs with posix_spawnp and collects their exit status. LaunchProcess first
 * reaps earlier background children, then prepares the child's folder, descriptors and signals,
 * spawns it, and either waits or records the pid in g_unwaited. That list is shared with
 * LastUnwaitedProcessId and ResetLaunchedProcesses and has no lock, so calls must not overlap
 * between threads.
 */
#include "platform/system/process.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "platform/desktop/main_frame_link.h"

extern char** environ;

namespace {

// Children started without waiting; reaped without blocking at each later launch.
std::vector<pid_t> g_unwaited;

void ReapFinishedChildren() {
  std::vector<pid_t> running;
  for (pid_t pid : g_unwaited) {
    int status = 0;
    pid_t r;
    do {
      r = ::waitpid(pid, &status, WNOHANG);
    } while (r < 0 && errno == EINTR);
    // Zero from WNOHANG means no change of state yet. A reaped pid, or one waitpid reports an
    // error for, is dropped from the list.
    if (r == 0) running.push_back(pid);  // still running: try again next time
  }
  g_unwaited.swap(running);
}

int ExitCodeOf(int status) {
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  // A child killed by SIGKILL, signal 9, gives 137.
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return 1;
}

}  // namespace

bool LaunchProcess(const std::vector<std::string>& argv, const std::string& workingFolder,
                   bool minimise, bool noWait, int* exitCode) {
  ReapFinishedChildren();
  if (argv.empty() || argv[0].empty()) return false;

  std::vector<char*> args;
  args.reserve(argv.size() + 1);
  // The pointers refer to the caller's strings, which outlive the spawn call; nothing is copied
  // here.
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attr;
  if (posix_spawn_file_actions_init(&actions) != 0) return false;
  if (posix_spawnattr_init(&attr) != 0) {
    posix_spawn_file_actions_destroy(&actions);
    return false;
  }
  bool ready = true;
  if (!workingFolder.empty()) {
    ready = posix_spawn_file_actions_addchdir_np(&actions, workingFolder.c_str()) == 0;
  }
  // Only standard input, output and error reach the child.
  ready = ready && posix_spawn_file_actions_addclosefrom_np(&actions, 3) == 0;
  sigset_t none, defaults;
  sigemptyset(&none);
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  // A signal mask and ignored signals are inherited across exec, so the child gets an empty mask
  // and the default SIGPIPE action whatever this process has set.
  ready = ready && posix_spawnattr_setsigmask(&attr, &none) == 0 &&
          posix_spawnattr_setsigdefault(&attr, &defaults) == 0 &&
          posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF) == 0;

  pid_t pid = 0;
  const int rc = ready ? posix_spawnp(&pid, args[0], &actions, &attr, args.data(), environ) : -1;
  posix_spawnattr_destroy(&attr);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return false;

  // Done before the wait below, which blocks until the child ends.
  if (minimise) {
    if (MainFrameLink* link = GetMainFrameLink()) link->MinimiseMainWindow();
  }
  if (noWait) {
    g_unwaited.push_back(pid);
    return true;
  }
  int status = 0;
  pid_t r;
  do {
    r = ::waitpid(pid, &status, 0);
  } while (r < 0 && errno == EINTR);
  if (r == pid && exitCode != nullptr) *exitCode = ExitCodeOf(status);
  return true;
}

pid_t LastUnwaitedProcessId() { return g_unwaited.empty() ? 0 : g_unwaited.back(); }

void ResetLaunchedProcesses() {
  // Unlike the reaping at launch, this blocks until each listed child has ended.
  for (pid_t pid : g_unwaited) {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
  }
  g_unwaited.clear();
}
