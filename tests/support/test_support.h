// Small fixtures shared by the test suites.
#pragma once
#include <string>

namespace qv7test {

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
void WriteFileBytes(const std::string& path, const std::string& bytes);

// True when running under CI (CI=true), where optional prerequisites must be present.
bool RunningUnderCI();

}  // namespace qv7test
