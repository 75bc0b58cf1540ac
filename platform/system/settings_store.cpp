// The INI and in-memory settings stores.
#include "platform/system/settings_store.h"

#include "platform/system/folders.h"

#include <boost/property_tree/ini_parser.hpp>
#include <boost/property_tree/ptree.hpp>
#include <cstdio>
#include <fstream>

namespace {

using boost::property_tree::ptree;

// A missing and a damaged file are kept apart because Write may start a new file in the first case
// but must refuse in the second.
enum class Load { kMissing, kRead, kDamaged };

Load LoadIni(const std::string& path, ptree& tree) {
  std::ifstream in(path);
  if (!in) return Load::kMissing;
  try {
    boost::property_tree::ini_parser::read_ini(in, tree);
  } catch (const boost::property_tree::ini_parser_error&) {
    // Drops whatever the parser may have stored before the error, so the caller gets no half-read
    // settings.
    tree.clear();
    return Load::kDamaged;
  }
  return Load::kRead;
}

}  // namespace

std::string DefaultSettingsFilePath() {
  const std::string config = ConfigFolder();
  return config.empty() ? std::string() : config + "QV-7/QV-7.ini";
}

IniSettingsStore::IniSettingsStore() : m_path(DefaultSettingsFilePath()) {}

IniSettingsStore::IniSettingsStore(std::string path) : m_path(std::move(path)) {}

bool IniSettingsStore::Read(const std::string& section, const std::string& entry,
                            std::string& value) {
  if (m_path.empty()) return false;
  ptree tree;
  if (LoadIni(m_path, tree) != Load::kRead) return false;
  // find compares the whole key among the direct children, so a '.' in a section or entry name is
  // not taken as a path separator.
  const auto s = tree.find(section);
  if (s == tree.not_found()) return false;
  const auto e = s->second.find(entry);
  if (e == s->second.not_found()) return false;
  value = e->second.data();
  return true;
}

bool IniSettingsStore::Write(const std::string& section, const std::string& entry,
                             const std::string& value) {
  // A line break would end the entry in the INI file, and the rest of the value would be read back
  // as a line of its own.
  if (m_path.empty() || value.find_first_of("\r\n") != std::string::npos) return false;
  ptree tree;
  if (LoadIni(m_path, tree) == Load::kDamaged) return false;
  auto s = tree.find(section);
  // Refers to the section inside tree, either found or just appended, so the changes below go
  // straight into what write_ini saves.
  ptree& sectionTree =
      s != tree.not_found() ? s->second : tree.push_back({section, ptree()})->second;
  auto e = sectionTree.find(entry);
  if (e != sectionTree.not_found()) {
    e->second.data() = value;
  } else {
    sectionTree.push_back({entry, ptree(value)});
  }
  const std::size_t slash = m_path.rfind('/');
  // Skipped for a bare file name and for a file directly under "/", where there is no folder to
  // make.
  if (slash != std::string::npos && slash > 0 && !MakeFolders(m_path.substr(0, slash)))
    return false;
  // Kept in the same folder so that the rename stays within one file system and replaces the old
  // file in one step.
  const std::string temp = m_path + ".tmp";
  {
    std::ofstream out(temp, std::ios::trunc);
    if (!out) return false;
    try {
      boost::property_tree::ini_parser::write_ini(out, tree);
    } catch (const boost::property_tree::ini_parser_error&) {
      out.close();
      std::remove(temp.c_str());
      return false;
    }
    // Pushes the buffered text out so that a failed write, such as on a full disk, shows in the
    // stream state before the old file is replaced.
    out.flush();
    if (!out) {
      out.close();
      std::remove(temp.c_str());
      return false;
    }
  }
  // Reached only after the inner block has closed the stream, so the complete file is what gets
  // renamed.
  if (std::rename(temp.c_str(), m_path.c_str()) != 0) {
    std::remove(temp.c_str());
    return false;
  }
  return true;
}

bool MapSettingsStore::Read(const std::string& section, const std::string& entry,
                            std::string& value) {
  const auto it = values.find({section, entry});
  if (it == values.end()) return false;
  value = it->second;
  return true;
}

bool MapSettingsStore::Write(const std::string& section, const std::string& entry,
                             const std::string& value) {
  // operator[] adds the pair when it is new and otherwise overwrites its value.
  values[{section, entry}] = value;
  return true;
}
