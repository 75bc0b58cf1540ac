// The program's settings in place of the registry: text values by section and entry, kept in
// an INI file of the user's configuration folder, or in a map for tests.
#pragma once
#include <map>
#include <string>
#include <utility>

class SettingsStore {
 public:
  virtual ~SettingsStore() = default;
  // False when the entry is absent (value untouched).
  virtual bool Read(const std::string& section, const std::string& entry, std::string& value) = 0;
  // False when the value could not be stored.
  virtual bool Write(const std::string& section, const std::string& entry,
                     const std::string& value) = 0;
};

// $XDG_CONFIG_HOME/QV-7/QV-7.ini; ~/.config when the variable is unset or not absolute.
// Empty when no home folder is known.
std::string DefaultSettingsFilePath();

// One INI file, read on every Read and rewritten on every Write (a temporary beside it renamed
// over it). A file that does not parse reads as empty and is never overwritten: the user's
// hand edit is not lost to one placement value.
class IniSettingsStore : public SettingsStore {
 public:
  IniSettingsStore();  // the default path
  explicit IniSettingsStore(std::string path);
  bool Read(const std::string& section, const std::string& entry, std::string& value) override;
  bool Write(const std::string& section, const std::string& entry,
             const std::string& value) override;
  const std::string& Path() const { return m_path; }

 private:
  std::string m_path;
};

// The test double: values in memory.
class MapSettingsStore : public SettingsStore {
 public:
  bool Read(const std::string& section, const std::string& entry, std::string& value) override;
  bool Write(const std::string& section, const std::string& entry,
             const std::string& value) override;
  std::map<std::pair<std::string, std::string>, std::string> values;
};
