// Small fixtures shared by the test suites.
#pragma once
#include <map>
#include <string>
#include <vector>

namespace qv7test {

// A small file system at a folder: a tmpfs of the size mounted there when the tests run as
// root and may mount, else nothing (mounted() false; a file-size limit is the fallback).
class SmallDisk {
 public:
  SmallDisk(const std::string& folder, long long bytes);
  ~SmallDisk();
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;
  bool mounted() const { return m_mounted; }
  // Writes a filler file into the folder until at most freeBytes are left (in whole pages).
  void LeaveFree(long long freeBytes) const;

 private:
  std::string m_folder;
  bool m_mounted = false;
};

// A private folder removed with everything in it when the object goes away.
class ScopedTempDir {
 public:
  ScopedTempDir();
  ~ScopedTempDir();
  ScopedTempDir(const ScopedTempDir&) = delete;
  ScopedTempDir& operator=(const ScopedTempDir&) = delete;
  // Ends in '/'.
  const std::string& path() const { return m_path; }

 private:
  std::string m_path;
};

// Sets (or, with a null value, unsets) an environment variable and restores it.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value);
  ~ScopedEnv();
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  std::string m_name;
  std::string m_old;
  bool m_hadOld = false;
};

std::string ReadFileBytes(const std::string& path);
// Every occurrence of from (not empty) replaced by to.
std::string ReplaceAll(std::string text, const std::string& from, const std::string& to);
void WriteFileBytes(const std::string& path, const std::string& bytes);

// True when running under CI (CI=true), where optional prerequisites must be present.
bool RunningUnderCI();

// A program run without a display: DISPLAY and WAYLAND_DISPLAY removed, HOME and the XDG
// folders inside home (which ends in '/'), standard input from /dev/null, standard output and
// error captured in home.
struct ProgramOptions {
  std::map<std::string, std::string> env;  // added to (or replacing in) the environment
  int uid = -1;                            // run as this user and group (the tests as root)
  int gid = -1;
  int timeoutSeconds = 300;      // then killed: a hang fails instead of blocking
  long long fileSizeLimit = -1;  // bytes: a longer write fails (EFBIG), -1 none
};

struct ProgramRun {
  int status = -1;  // the exit status, or 128 + the signal that ended it
  std::string out;
  std::string err;
};

// Starts the program (a path) and returns its process id, -1 when it could not start.
int StartProgram(const std::string& program, const std::vector<std::string>& args,
                 const std::string& home, const ProgramOptions& options = ProgramOptions());
// Waits for a started program (killing it after the time-out) and collects its output.
ProgramRun FinishProgram(int pid, const std::string& home, int timeoutSeconds = 300);
ProgramRun RunProgram(const std::string& program, const std::vector<std::string>& args,
                      const std::string& home, const ProgramOptions& options = ProgramOptions());

// The unprivileged user ("nobody") the tests run programs as when they run as root; false
// when the tests do not run as root or there is no such user.
bool UnprivilegedUser(int& uid, int& gid);
// True when that user may run the program (every folder on its path open to them).
bool UserCanRun(int uid, int gid, const std::string& program);

}  // namespace qv7test
