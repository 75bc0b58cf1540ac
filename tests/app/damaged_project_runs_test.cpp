// Open-run-save on damaged and unusual inputs, one row each, made from the bundled example in
// a folder of its own: the program itself is run, and its status, its messages and every
// entry of the folder (bytes, mode, inode, owner) are compared before and after.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <functional>
#include <map>
#include <ostream>
#include <random>
#include <set>
#include <string>
#include <vector>

#include <dirent.h>

#include "test_support.h"

namespace damaged_project_runs_test_file {

namespace {

using qv7test::ProgramRun;
using qv7test::ReadFileBytes;
using qv7test::WriteFileBytes;

// Rows that need a valid project write these bytes into their own folder, so the program works on
// a copy and not on the bundled file.
const std::string kExample =
    std::string(QV7_SOURCE_DIR) + "/examples/open_run_save/two_crossings.qv7";
// Counted on standard output. The rows that end with status 0 expect it twice, and all other rows
// expect it zero times.
const std::string kSuccessLine = "QV-7 Has Run and written its files successfully!\n";

// One entry of a folder as lstat sees it; files by their bytes, links by their target text.
struct Entry {
  // Holds the file type bits as well as the permissions, so comparing it also catches a file that
  // was turned into a folder or a link.
  mode_t mode = 0;
  // Tells a replaced file from an untouched one even when the bytes are equal, because a new file
  // renamed over the old one brings its own inode.
  ino_t inode = 0;
  uid_t uid = 0;
  gid_t gid = 0;
  // Stays empty for folders, pipes and devices, which are compared by the other fields only.
  std::string content;
};
using Snapshot = std::map<std::string, Entry>;

// Adds to the map and descends into subfolders. The folder must end in '/' because names are
// appended to it directly, while the prefix builds the key relative to the top folder: "sub/" plus
// "real.qv7" gives "sub/real.qv7".
void TakeSnapshot(const std::string& folder, const std::string& prefix, Snapshot& snapshot) {
  DIR* dir = opendir(folder.c_str());
  if (!dir) return;
  // Names are collected first so that the directory handle is closed before the recursion opens
  // the next one.
  std::vector<std::string> names;
  while (const dirent* e = readdir(dir)) {
    const std::string name = e->d_name;
    // Following "." would recurse into the same folder without end, and ".." would climb out of
    // it.
    if (name != "." && name != "..") names.push_back(name);
  }
  closedir(dir);
  for (const std::string& name : names) {
    const std::string path = folder + name;
    struct stat st;
    // lstat describes a link itself; stat would describe its target and hide a link that was
    // swapped for a file.
    if (lstat(path.c_str(), &st) != 0) continue;
    Entry entry{st.st_mode, st.st_ino, st.st_uid, st.st_gid, std::string()};
    // Only regular files are opened, since reading a FIFO without a writer would block the test.
    if (S_ISREG(st.st_mode)) {
      entry.content = ReadFileBytes(path);
    } else if (S_ISLNK(st.st_mode)) {
      char target[4096];
      const ssize_t n = readlink(path.c_str(), target, sizeof target);
      // readlink adds no terminating zero, so the returned length decides how much of the buffer
      // is used.
      if (n > 0) entry.content.assign(target, static_cast<size_t>(n));
    }
    snapshot[prefix + name] = entry;
    // The type comes from lstat, so a link to a folder is recorded but not entered.
    if (S_ISDIR(st.st_mode)) TakeSnapshot(path + "/", prefix + name + "/", snapshot);
  }
}

Snapshot TakeSnapshot(const std::string& folder) {
  Snapshot s;
  TakeSnapshot(folder, "", s);
  return s;
}

// The standard fixes the output of mt19937_64 for a given seed, so a row gets the same bytes in
// every run. Each 64-bit word supplies eight bytes, lowest first; a size of 10 takes two words and
// uses only two bytes of the second.
std::string RandomBytes(size_t size, unsigned seed) {
  std::mt19937_64 generator(seed);
  std::string bytes(size, '\0');
  for (size_t k = 0; k < size; k += 8) {
    const unsigned long long word = generator();
    for (size_t b = 0; b < 8 && k + b < size; ++b)
      bytes[k + b] = static_cast<char>(word >> (8 * b));
  }
  return bytes;
}

// A last line without a line break still counts: "a\nb" has one break and gives 2, "a\n" gives 1,
// and empty text gives 0.
int LineCount(const std::string& bytes) {
  const int breaks = static_cast<int>(std::count(bytes.begin(), bytes.end(), '\n'));
  return bytes.empty() || bytes.back() == '\n' ? breaks : breaks + 1;
}

// The search moves on by one character after each hit, so overlapping matches count too: "aa"
// occurs twice in "aaa".
size_t Count(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// The example with crossing 1's two culverts replaced by a block that holds nothing but its
// end card, so every member keeps its default (zero span, rise and inverts).
std::string ExampleWithBareCulvert() {
  std::string text = ReadFileBytes(kExample);
  // The padding between card and name is part of the search text and has to match the example
  // exactly.
  const size_t from = text.find("STARTCULVERT         \"East Pipe\"");
  const std::string lastEnd = "ENDCULVERT           \"West Pipe\"";
  // This points just past West Pipe's end card, so the line break after it stays in the text; that
  // is why the replacement carries none of its own at the end.
  const size_t to = text.find(lastEnd) + lastEnd.size();
  return text.substr(0, from) + "STARTCULVERT         \"Bare\"\r\nENDCULVERT           \"Bare\"" +
         text.substr(to);
}

// Who the folder and its project belong to in a row run by another user.
struct Owner {
  // The value -1 means that no other user is involved, and Give then leaves the path as it is.
  int uid = -1;
  int gid = -1;
  void Give(const std::string& path) const {
    if (uid >= 0) {
      // lchown changes a link itself and not its target. A failed assertion leaves only this
      // method, and the caller's setup carries on.
      ASSERT_EQ(lchown(path.c_str(), static_cast<uid_t>(uid), static_cast<gid_t>(gid)), 0) << path;
    }
  }
};

// Rows() fills this by position, so a new or moved field means changing every row.
struct Row {
  // RowName also turns this into the test's name, so two rows must differ in their letters or
  // digits.
  const char* name;
  // Fills the folder (ending in '/'); returns the project path given to the program.
  std::function<std::string(const std::string& dir, const Owner& user)> setup;
  bool asUser;  // run as an unprivileged user (the folder is theirs)
  // In the table 2 goes with a project that could not be read, 3 with a file that could not be
  // opened for writing, and 6 with a crossing left uncomputed because of input errors.
  int status;
  // An empty list demands an empty standard error; otherwise each text must occur somewhere in it,
  // and further output is allowed.
  std::vector<std::string> messages;  // each on standard error; "{dir}" is the folder
  // Names are relative to the folder, in the form of the snapshot's keys. Listed entries must
  // exist after the run, but their bytes and inode are not compared, so a row that cares about
  // them does it in check.
  std::set<std::string> written;      // entries created or replaced; the rest stay as they were
  size_t successLines;
  // Runs after the general comparisons, while the folder still exists; nullptr means there is
  // nothing more to look at.
  std::function<void(const std::string& dir)> check;
};

std::string Project(const std::string& dir, const std::string& bytes) {
  WriteFileBytes(dir + "p.qv7", bytes);
  return dir + "p.qv7";
}

// The result names follow the project's stem, so these two sets fit only projects called p.qv7.
// This one is for a run that computes its results but cannot save the project.
const std::set<std::string> kResults = {"p.rst", "p.rsql", "p.plt"};
const std::set<std::string> kSaved = {"p.qv7", "p.rst", "p.rsql", "p.plt"};

// Each file gets a text with its own name in it, so results that were emptied, overwritten or
// swapped show up in the snapshot.
void WriteEarlierResults(const std::string& dir) {
  for (const std::string& name : kResults)
    WriteFileBytes(dir + name, "earlier results of " + name + "\r\n");
}

void ExpectCrossingOneNotComputed(const std::string& dir) {
  const std::string rst = ReadFileBytes(dir + "p.rst");
  // rfind with position 0 can match only at the start, which makes this a "starts with" test. The
  // first crossing must end right after its GUID, without a table, while the second goes on to its
  // table.
  EXPECT_EQ(rst.rfind("CrossingGUID: 5d1c2f6a-8e3b-4a7c-9d2e-1f0a3b4c5d6e\r\n\r\nEndCrossing\r\n"
                      "CrossingGUID: 7a9e4b21-3c6d-4f80-a1b2-c3d4e5f60718\r\n\r\nTable: 0\r\n",
                      0),
            0u)
      << rst.substr(0, 300);
  for (const char* name : {"p.rsql", "p.plt"})
    EXPECT_NE(ReadFileBytes(dir + name).find("Crossing: Hillside Drop"), std::string::npos) << name;
  // The save must keep the faulty culvert as the user entered it, although its crossing was not
  // computed.
  EXPECT_NE(ReadFileBytes(dir + "p.qv7").find("STARTCULVERT         \"Bare\""), std::string::npos);
}

const std::vector<std::string> kBareCulvertMessages = {
    "The crossing Mill Creek has input errors; its results were not computed:\n",
    "  Culvert Data (Bare): Culvert diameter must be greater than zero\n"};

// Called while the parameter list is built, before the tests run. The setups therefore capture the
// local strings by value; references would dangle by the time a setup is called.
std::vector<Row> Rows() {
  const std::string example = ReadFileBytes(kExample);
  const std::string endCard = "ENDPROJECTFILE\r\n";
  const std::string cutAt = "STARTCULVERT         \"Drop Pipe\"";
  const size_t cut = example.find(cutAt);
  // Three lines into crossing 2's first culvert.
  size_t cutEnd = cut;
  // Each pass moves just past the next line break. The text thus ends with a complete line,
  // holding the start card and two more, and LineCount of it is the line number the message must
  // name.
  for (int line = 0; line < 3; ++line) cutEnd = example.find('\n', cutEnd) + 1;
  const std::string cutText = example.substr(0, cutEnd);

  return {
      {"without its end card",
       [=](const std::string& dir, const Owner&) {
         return Project(dir, example.substr(0, example.size() - endCard.size()));
       },
       false,
       0,
       {},
       kSaved,
       2,
       [](const std::string& dir) {
         const std::string saved = ReadFileBytes(dir + "p.qv7");
         for (const char* card : {"PROJTITLE            Example crossings\r\n",
                                  "PROJDESIGNER         QV-7 example\r\n",
                                  "STARTPROJNOTES       Two pipes under a county road"})
           EXPECT_NE(saved.find(card), std::string::npos) << card;
         // The card is 14 characters long, so the saved file must end on it with no line break
         // behind it.
         EXPECT_EQ(saved.substr(saved.size() - 14), "ENDPROJECTFILE");
       }},
      {"cut inside crossing 2's first culvert",
       [=](const std::string& dir, const Owner&) { return Project(dir, cutText); },
       false,
       2,
       {"The file {dir}p.qv7 ended early, inside culvert 1 (\"Drop Pipe\") of crossing 2 (\"Hillside Drop\"), at "
        "line " +
        std::to_string(LineCount(cutText)) + "; 1 crossing was read\n"},
       {},
       0,
       nullptr},
      {"an empty file",
       [](const std::string& dir, const Owner&) { return Project(dir, ""); },
       false,
       2,
       {"The file {dir}p.qv7 is not a QV-7 project file"},
       {},
       0,
       nullptr},
      {"64 KiB of random bytes",
       [](const std::string& dir, const Owner&) { return Project(dir, RandomBytes(65536, 1)); },
       false,
       2,
       {"The file {dir}p.qv7 is not a QV-7 project file"},
       {},
       0,
       nullptr},
      {"a header line followed by random bytes",
       [](const std::string& dir, const Owner&) {
         // The valid header gets the file past the "not a QV-7 project file" answer, so the reader
         // must instead report that it ended early with no crossings.
         return Project(dir, "QV7PROJECTFILE80\r\n" + RandomBytes(65536, 2));
       },
       false,
       2,
       {"The file {dir}p.qv7 ended early", "0 crossings were read"},
       {},
       0,
       nullptr},
      {"50 MB of random bytes",
       [](const std::string& dir, const Owner&) { return Project(dir, RandomBytes(50u << 20, 3)); },
       false,
       2,
       {"The file {dir}p.qv7 is not a QV-7 project file"},
       {},
       0,
       nullptr},
      {"a folder as the project path",
       [](const std::string& dir, const Owner&) {
         // EXPECT is used in the setups because ASSERT needs a function that returns void, and
         // these return the path.
         EXPECT_EQ(mkdir((dir + "p.qv7").c_str(), 0755), 0);
         return dir + "p.qv7";
       },
       false,
       2,
       {"The path {dir}p.qv7 is a folder, not a project file, and cannot be read!"},
       {},
       0,
       nullptr},
      {"a folder path ending in '/'",
       [](const std::string& dir, const Owner&) {
         EXPECT_EQ(mkdir((dir + "p.qv7").c_str(), 0755), 0);
         return dir + "p.qv7/";
       },
       false,
       2,
       {"The path {dir}p.qv7/ is a folder"},
       {},
       0,
       nullptr},
      {"a FIFO",
       [](const std::string& dir, const Owner&) {
         // An ordinary open of a FIFO for reading waits for a writer, and none comes here, so the
         // program has to refuse the path by its type for the run to end.
         EXPECT_EQ(mkfifo((dir + "p.qv7").c_str(), 0644), 0);
         return dir + "p.qv7";
       },
       false,
       2,
       {"The path {dir}p.qv7 is not a regular file and cannot be read!"},
       {},
       0,
       nullptr},
      {"/dev/zero",
       [](const std::string&, const Owner&) { return std::string("/dev/zero"); },
       false,
       2,
       {"The path /dev/zero is not a regular file"},
       {},
       0,
       [](const std::string&) {
         // A result named after this path would land outside the row's folder, where the snapshots
         // do not look.
         struct stat st;
         EXPECT_NE(stat("/dev/zero.rst", &st), 0);
       }},
      {"a missing project with earlier results beside it",
       [](const std::string& dir, const Owner&) {
         // No project is written here, and the row lists no written entries, so the earlier
         // results must survive byte for byte.
         WriteEarlierResults(dir);
         return dir + "p.qv7";
       },
       false,
       2,
       {"The file {dir}p.qv7 does not exist and cannot be read!"},
       {},
       0,
       nullptr},
      {"an unreadable project with earlier results beside it",
       [=](const std::string& dir, const Owner& user) {
         WriteEarlierResults(dir);
         const std::string path = Project(dir, example);
         user.Give(path);
         // Mode 0 does not stop root from reading, which is why this row is run as an unprivileged
         // user.
         EXPECT_EQ(chmod(path.c_str(), 0), 0);
         return path;
       },
       true,
       2,
       {"Could not open the file {dir}p.qv7\n"},
       {},
       0,
       nullptr},
      {"a read-only result file of another owner",
       [=](const std::string& dir, const Owner& user) {
         WriteEarlierResults(dir);
         // These two become writable for the user, leaving p.rst as the only obstacle. They must
         // still keep their earlier bytes, so one blocked result may not leave the others half
         // renewed.
         for (const char* name : {"p.rsql", "p.plt"}) user.Give(dir + name);
         EXPECT_EQ(chmod((dir + "p.rst").c_str(), 0444), 0);  // and the tests' own user keeps it
         const std::string path = Project(dir, example);
         user.Give(path);
         return path;
       },
       true,
       3,
       {"Could not open the result file {dir}p.rst for writing"},
       {},
       0,
       nullptr},
      // Opened for writing, a pipe at a result name held the run for ever.
      {"a pipe and a folder at result names",
       [=](const std::string& dir, const Owner&) {
         // p.rst stays an ordinary writable file, and it too must come through unchanged when the
         // names beside it cannot be used.
         WriteEarlierResults(dir);
         EXPECT_EQ(unlink((dir + "p.rsql").c_str()), 0);
         EXPECT_EQ(mkfifo((dir + "p.rsql").c_str(), 0644), 0);
         EXPECT_EQ(unlink((dir + "p.plt").c_str()), 0);
         EXPECT_EQ(mkdir((dir + "p.plt").c_str(), 0755), 0);
         return Project(dir, example);
       },
       false,
       3,
       {"Could not open the result file {dir}p.rsql for writing: not a regular file\n"},
       {},
       0,
       nullptr},
      {"a project of mode 0600 and another owner",
       [=](const std::string& dir, const Owner&) {
         const std::string path = Project(dir, example);
         EXPECT_EQ(chmod(path.c_str(), 0600), 0);
         int uid = -1, gid = -1;
         // The row itself runs as the tests' own user, so the owner passed in is empty and another
         // one is looked up here. Saving must hand the file back with that owner and mode 0600; if
         // no such user is found, only the mode is put to the test.
         if (qv7test::UnprivilegedUser(uid, gid)) Owner{uid, gid}.Give(path);
         return path;
       },
       false,
       0,
       {},
       kSaved,
       2,
       nullptr},
      {"a read-only project in a writable folder",
       [=](const std::string& dir, const Owner& user) {
         const std::string path = Project(dir, example);
         user.Give(path);
         // The user owns the folder and could replace the file by a rename, yet the read-only mode
         // must be respected: the results are written and the project keeps its bytes and inode.
         EXPECT_EQ(chmod(path.c_str(), 0444), 0);
         return path;
       },
       true,
       3,
       {"Could not open the file {dir}p.qv7 for writing"},
       kResults,
       0,
       nullptr},
      {"a project reached through a symbolic link",
       [=](const std::string& dir, const Owner&) {
         EXPECT_EQ(mkdir((dir + "sub").c_str(), 0755), 0);
         WriteFileBytes(dir + "sub/real.qv7", example);
         EXPECT_EQ(chmod((dir + "sub/real.qv7").c_str(), 0640), 0);
         // The target is relative to the link's own folder. Results belong beside the link under
         // its stem, while the save goes to the real file; link.qv7 is not listed as written, so
         // the link itself must remain.
         EXPECT_EQ(symlink("sub/real.qv7", (dir + "link.qv7").c_str()), 0);
         return dir + "link.qv7";
       },
       false,
       0,
       {},
       {"sub/real.qv7", "link.rst", "link.rsql", "link.plt"},
       2,
       [=](const std::string& dir) {
         const std::string saved = ReadFileBytes(dir + "sub/real.qv7");
         // The general comparison skips the content of written entries, so this shows that the
         // save did reach the real file.
         EXPECT_NE(saved, example);
         EXPECT_EQ(saved.rfind("QV7PROJECTFILE80\r\n", 0), 0u);
       }},
      {"a culvert block holding only its end card",
       [](const std::string& dir, const Owner&) { return Project(dir, ExampleWithBareCulvert()); },
       false, 6, kBareCulvertMessages, kSaved, 0, ExpectCrossingOneNotComputed},
      {"an irregular tailwater channel with a culvert of default size",
       [](const std::string& dir, const Owner&) {
         std::string text = ExampleWithBareCulvert();
         const std::string rectangular = "TAILWATERTYPE        1\r\n";
         // Only the first such card is replaced, and the count 3 is matched by the three data
         // lines. Messages and status are the same as in the row above, so the channel must not
         // change how the bare culvert is reported.
         text.replace(
             text.find(rectangular), rectangular.size(),
             "TAILWATERTYPE        4\r\nIRREGTWCHANNEL       3\r\n0 104 0.03\r\n10 98.5 0.035\r\n20 103 0.04\r\n");
         return Project(dir, text);
       },
       false, 6, kBareCulvertMessages, kSaved, 0, ExpectCrossingOneNotComputed},
  };
}

// The search resumes at the inserted text, so the folder's path must not contain "{dir}" itself.
// With "/tmp/x/" the text "{dir}p.qv7" becomes "/tmp/x/p.qv7".
std::string Filled(std::string text, const std::string& dir) {
  const std::string key = "{dir}";
  for (size_t at = text.find(key); at != std::string::npos; at = text.find(key, at))
    text.replace(at, key.size(), dir);
  return text;
}

// GoogleTest finds this by the type's namespace and prints the row's name instead of the raw bytes
// of the struct.
void PrintTo(const Row& row, std::ostream* out) { *out << row.name; }

class DamagedProjectRuns : public testing::TestWithParam<Row> {};

TEST_P(DamagedProjectRuns, LosesNothingAndReportsNoFalseSuccess) {
  const Row& row = GetParam();
  int uid = -1, gid = -1;
  const bool haveUser = qv7test::UnprivilegedUser(uid, gid);
  const std::string qv7 = std::string(QV7_BINARY_DIR) + "/bin/qv7";
  // Permission bits do not hold root back, so as root without another user the row would prove
  // nothing. A tester who is not root runs the row as themselves.
  if (row.asUser && !haveUser && geteuid() == 0)
    GTEST_SKIP() << "no unprivileged user to run this row as";
  if (row.asUser && haveUser && !qv7test::UserCanRun(uid, gid, qv7))
    GTEST_SKIP() << "the unprivileged user cannot reach " << qv7;
  // The home folder is separate so that anything the program keeps there does not count as a new
  // entry beside the project.
  qv7test::ScopedTempDir folder, home;
  const std::string dir = folder.path();
  Owner owner;
  qv7test::ProgramOptions options;
  if (row.asUser && haveUser) {
    owner = Owner{uid, gid};
    options.uid = uid;
    options.gid = gid;
    owner.Give(dir);
    owner.Give(home.path());
  }
  const std::string project = row.setup(dir, owner);
  // Taken after setup, so the files it made count as the state to be preserved.
  const Snapshot before = TakeSnapshot(dir);
  const ProgramRun run = qv7test::RunProgram(qv7, {"-openrunsave", project}, home.path(), options);
  const Snapshot after = TakeSnapshot(dir);

  EXPECT_EQ(run.status, row.status) << run.err;
  if (row.messages.empty()) {
    EXPECT_EQ(run.err, "");
  }
  for (const std::string& message : row.messages)
    EXPECT_NE(run.err.find(Filled(message, dir)), std::string::npos) << Filled(message, dir) << "\n"
                                                                     << run.err;
  EXPECT_EQ(Count(run.out, kSuccessLine), row.successLines) << run.out;

  for (const auto& [name, old] : before) {
    SCOPED_TRACE(name);
    const auto now = after.find(name);
    ASSERT_NE(now, after.end()) << "removed";
    // Replaced or not, an entry keeps its mode and owner.
    EXPECT_EQ(now->second.mode, old.mode);
    EXPECT_EQ(now->second.uid, old.uid);
    EXPECT_EQ(now->second.gid, old.gid);
    // Listed files may have new bytes and a new inode; the remaining checks are for entries the
    // run had no business touching.
    if (row.written.count(name)) continue;
    EXPECT_EQ(now->second.inode, old.inode);
    // A plain comparison keeps a failure from printing the content, which is 50 MB in one row.
    EXPECT_TRUE(now->second.content == old.content) << "its content changed";
  }
  for (const auto& entry : after) {
    // This also catches temporary files left behind by a save.
    if (!before.count(entry.first)) {
      EXPECT_TRUE(row.written.count(entry.first)) << entry.first << " was created";
    }
  }
  for (const std::string& name : row.written)
    EXPECT_TRUE(after.count(name)) << name << " was not written";
  if (row.check) row.check(dir);
}

// GoogleTest wants unique names of letters, digits and underscores. Other characters are dropped
// and the next letter is raised: "/dev/zero" becomes "DevZero" and "without its end card" becomes
// "WithoutItsEndCard".
std::string RowName(const testing::TestParamInfo<Row>& info) {
  std::string name;
  bool upper = true;
  for (const char* c = info.param.name; *c; ++c) {
    // The character functions are undefined for negative values, which a plain char can hold.
    if (std::isalnum(static_cast<unsigned char>(*c))) {
      name += upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(*c))) : *c;
      upper = false;
    } else {
      upper = true;
    }
  }
  return name;
}

INSTANTIATE_TEST_SUITE_P(Table, DamagedProjectRuns, testing::ValuesIn(Rows()), RowName);

}  // namespace

}  // namespace damaged_project_runs_test_file
