/*
 * Gives tests folders, environment changes and mounts that their destructors undo, together with
 * file helpers and a way to run programs under controlled conditions. StartProgram forks a child
 * with a rebuilt environment and its output going to files in home; FinishProgram waits for that
 * process id and reads the same files, so both need the same home. RunProgram joins the two.
 * UnprivilegedUser and UserCanRun find out whether a run under another user is possible, whose ids
 * then go into ProgramOptions.
 */
#include "test_support.h"

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <pwd.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/statvfs.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

extern char** environ;

namespace qv7test {

ScopedTempDir::ScopedTempDir() {
  const char* base = std::getenv("TMPDIR");
  std::string templ = std::string(base && *base ? base : "/tmp") + "/qv7test_XXXXXX";
  std::vector<char> buf(templ.begin(), templ.end());
  // mkdtemp writes the chosen name over the X characters, so it needs a writable buffer with its
  // own NUL.
  buf.push_back('\0');
  if (!mkdtemp(buf.data())) throw std::runtime_error("mkdtemp failed");
  m_path = std::string(buf.data()) + "/";
}

ScopedTempDir::~ScopedTempDir() {
  // The error_code overload reports a failed removal without throwing, which a destructor must not
  // do.
  std::error_code ec;
  std::filesystem::remove_all(m_path, ec);
}

ScopedEnv::ScopedEnv(const char* name, const char* value) : m_name(name) {
  if (const char* old = std::getenv(name)) {
    // Kept apart from the text, so that a variable that was set but empty comes back as empty and
    // not as unset. The value is copied because setenv may invalidate the pointer from getenv.
    m_hadOld = true;
    m_old = old;
  }
  if (value)
    setenv(name, value, 1);
  else
    unsetenv(name);
}

ScopedEnv::~ScopedEnv() {
  if (m_hadOld)
    setenv(m_name.c_str(), m_old.c_str(), 1);
  else
    unsetenv(m_name.c_str());
}

std::string ReadFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
  if (from.empty()) return text;
  // The search goes on behind the inserted text, so replacing "a" by "aa" ends and does not
  // replace its own output.
  for (std::size_t p = text.find(from); p != std::string::npos;
       p = text.find(from, p + to.size())) {
    text.replace(p, from.size(), to);
  }
  return text;
}

void WriteFileBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

bool RunningUnderCI() {
  const char* ci = std::getenv("CI");
  return ci && std::string(ci) == "true";
}

SmallDisk::SmallDisk(const std::string& folder, long long bytes) : m_folder(folder) {
  if (::geteuid() != 0) return;
  const std::string options = "size=" + std::to_string(bytes) + ",mode=0755";
  m_mounted = ::mount("tmpfs", folder.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) == 0;
}

SmallDisk::~SmallDisk() {
  // MNT_DETACH takes the mount out of the tree even while a file on it is still open.
  if (m_mounted) ::umount2(m_folder.c_str(), MNT_DETACH);
}

void SmallDisk::LeaveFree(long long freeBytes) const {
  const std::string filler = m_folder + "/filler";
  const int fd = ::open(filler.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd < 0) return;
  const std::string block(4096, 'x');
  for (;;) {
    struct statvfs st;
    if (::fstatvfs(fd, &st) != 0) break;
    const long long available =
        static_cast<long long>(st.f_bavail) * static_cast<long long>(st.f_frsize);
    // With 4096-byte pages, 12288 bytes available and 5000 to leave, the first write takes 4096
    // and leaves 8192; the second asks for 3192 but uses a whole page, leaving 4096, and the loop
    // ends.
    if (available <= freeBytes) break;
    const size_t chunk = static_cast<size_t>(std::min<long long>(available - freeBytes, 4096));
    if (::write(fd, block.data(), chunk) <= 0) break;
  }
  ::close(fd);
}

int StartProgram(const std::string& program, const std::vector<std::string>& args,
                 const std::string& home, const ProgramOptions& options) {
  // A map lets later assignments replace inherited values. options.env is applied last and so wins
  // over the removals and the home folders set here.
  std::map<std::string, std::string> env;
  for (char** e = environ; *e; ++e) {
    const char* eq = std::strchr(*e, '=');
    if (eq) env[std::string(*e, static_cast<size_t>(eq - *e))] = eq + 1;
  }
  env.erase("DISPLAY");
  env.erase("WAYLAND_DISPLAY");
  env.erase("QT_QPA_PLATFORM");  // a run with a window is asked for by options.env
  env["HOME"] = home;
  env["XDG_RUNTIME_DIR"] = home;
  env["XDG_CONFIG_HOME"] = home + "config";
  env["XDG_DATA_HOME"] = home + "data";
  for (const auto& kv : options.env) env[kv.first] = kv.second;
  std::vector<std::string> envText;
  for (const auto& kv : env) envText.push_back(kv.first + "=" + kv.second);
  std::vector<char*> envp;
  // envp and argv hold pointers into these strings, so each vector of strings is complete before
  // the first pointer is taken; growing it later would leave them dangling.
  for (auto& text : envText) envp.push_back(text.data());
  envp.push_back(nullptr);
  std::vector<std::string> argText{program};
  argText.insert(argText.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& text : argText) argv.push_back(text.data());
  argv.push_back(nullptr);

  // Close-on-exec ends the original descriptors at execve, while the dup2 copies on 0, 1 and 2
  // stay open. The files are opened before the user changes, so that user needs no write access to
  // home for them.
  const int in = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
  const int out =
      ::open((home + "stdout.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  const int err =
      ::open((home + "stderr.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  pid_t pid = -1;
  if (in >= 0 && out >= 0 && err >= 0) pid = ::fork();
  if (pid == 0) {
    // Only async-signal-safe calls between fork and exec.
    if (::dup2(in, 0) < 0 || ::dup2(out, 1) < 0 || ::dup2(err, 2) < 0) ::_exit(126);
    if (options.fileSizeLimit >= 0) {
      const rlimit limit{static_cast<rlim_t>(options.fileSizeLimit),
                         static_cast<rlim_t>(options.fileSizeLimit)};
      // By default SIGXFSZ would kill the program at the limit. An ignored signal stays ignored
      // across execve, so the write fails with EFBIG instead.
      struct sigaction ignore {};
      ignore.sa_handler = SIG_IGN;
      if (::setrlimit(RLIMIT_FSIZE, &limit) != 0 || ::sigaction(SIGXFSZ, &ignore, nullptr) != 0)
        ::_exit(126);
    }
    // The order matters: once setuid has given up root, the groups can no longer be changed. Exit
    // status 126 means the preparation failed, 127 that execve did.
    if (options.uid >= 0 &&
        (::setgroups(0, nullptr) != 0 || ::setgid(static_cast<gid_t>(options.gid)) != 0 ||
         ::setuid(static_cast<uid_t>(options.uid)) != 0))
      ::_exit(126);
    ::execve(program.c_str(), argv.data(), envp.data());
    ::_exit(127);
  }
  for (int fd : {in, out, err})
    if (fd >= 0) ::close(fd);
  return pid;
}

ProgramRun FinishProgram(int pid, const std::string& home, int timeoutSeconds) {
  ProgramRun run;
  // A program that did not start keeps status -1 and empty output.
  if (pid <= 0) return run;
  // Waited for through a process descriptor, so that a time-out needs no polling.
  const int pidFd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
  if (pidFd >= 0) {
    pollfd ready{pidFd, POLLIN, 0};
    int polled;
    do {
      polled = ::poll(&ready, 1, timeoutSeconds * 1000);
    } while (polled < 0 && errno == EINTR);
    // Only a result of 0 is a time-out. The killed child still has to be reaped by the waitpid
    // below.
    if (polled == 0) ::kill(pid, SIGKILL);
    ::close(pidFd);
  }
  int wstatus = 0;
  while (::waitpid(pid, &wstatus, 0) < 0 && errno == EINTR) {}
  // A program killed by SIGKILL (9) gives 137.
  run.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus);
  run.out = ReadFileBytes(home + "stdout.txt");
  run.err = ReadFileBytes(home + "stderr.txt");
  return run;
}

ProgramRun RunProgram(const std::string& program, const std::vector<std::string>& args,
                      const std::string& home, const ProgramOptions& options) {
  return FinishProgram(StartProgram(program, args, home, options), home, options.timeoutSeconds);
}

bool UserCanRun(int uid, int gid, const std::string& program) {
  // The switch is tried in a child because the test process could not get its root rights back.
  // access checks the real ids, which setgid and setuid change as well when called by root.
  const pid_t pid = ::fork();
  if (pid == 0) {
    const bool switched = ::setgroups(0, nullptr) == 0 && ::setgid(static_cast<gid_t>(gid)) == 0 &&
                          ::setuid(static_cast<uid_t>(uid)) == 0;
    ::_exit(switched && ::access(program.c_str(), X_OK) == 0 ? 0 : 1);
  }
  int wstatus = 0;
  if (pid < 0 || ::waitpid(pid, &wstatus, 0) != pid) return false;
  return WIFEXITED(wstatus) && WEXITSTATUS(wstatus) == 0;
}

bool UnprivilegedUser(int& uid, int& gid) {
  if (::geteuid() != 0) return false;
  const passwd* user = ::getpwnam("nobody");
  // An account with user id 0 is refused, as it would not be unprivileged.
  if (!user || user->pw_uid == 0) return false;
  uid = static_cast<int>(user->pw_uid);
  gid = static_cast<int>(user->pw_gid);
  return true;
}

}  // namespace qv7test
