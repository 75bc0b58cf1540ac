// The desktop services as batch modes and tests see them: file-dialog filters, the console
// bindings (cancel, silence, no pictures), the scripted file dialogs, and the document opener
// that starts xdg-open with the path as one argument.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include "platform/desktop/beep.h"
#include "platform/desktop/document_opener.h"
#include "platform/desktop/file_dialogs.h"
#include "platform/desktop/image_files.h"
#include "platform/system/process.h"
#include "scripted_desktop.h"
#include "scripted_file_dialogs.h"
#include "test_support.h"

namespace desktop_services_test_file {

namespace {

using qv7test::ScopedEnv;
using qv7test::ScopedTempDir;

TEST(FileFilterTest, PairsOfNameAndPatterns) {
  struct Row {
    const char* filter;
    std::vector<FileFilter> expected;
  };
  const Row rows[] = {
      {"QV-7 Project File (*.qv7)|*.qv7|QV-7 Input Files (*.inp)|*.inp|All Files (*.*)|*.*||",
       {{"QV-7 Project File (*.qv7)", {"*.qv7"}},
        {"QV-7 Input Files (*.inp)", {"*.inp"}},
        {"All Files (*.*)", {"*.*"}}}},
      // A blank before the pattern is not part of it.
      {"QV-7 Project File (*.qv7)| *.qv7||", {{"QV-7 Project File (*.qv7)", {"*.qv7"}}}},
      {"Bitmap Files (*.bmp)|*.bmp|", {{"Bitmap Files (*.bmp)", {"*.bmp"}}}},
      {"Pictures|*.bmp; *.png||", {{"Pictures", {"*.bmp", "*.png"}}}},
      // A name without patterns, and anything after the closing bars, are dropped.
      {"Name Only||", {}},
      {"A|*.a||B|*.b||", {{"A", {"*.a"}}}},
      {"", {}},
  };
  for (const Row& r : rows) {
    const std::vector<FileFilter> got = ParseFileFilter(r.filter);
    ASSERT_EQ(got.size(), r.expected.size()) << r.filter;
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].name, r.expected[i].name) << r.filter;
      EXPECT_EQ(got[i].patterns, r.expected[i].patterns) << r.filter;
    }
  }
}

TEST(FileDialogTest, DefaultExtensionOnlyForANameWithoutOne) {
  const char* rows[][3] = {
      {"/a/report", "docx", "/a/report.docx"},           {"/a/report", ".docx", "/a/report.docx"},
      {"/a/report.txt", "docx", "/a/report.txt"},        {"/a.b/report", "qv7", "/a.b/report.qv7"},
      {"C:\\a.b\\report", "qv7", "C:\\a.b\\report.qv7"}, {"/a/report", "", "/a/report"},
  };
  for (const auto& r : rows) EXPECT_EQ(WithDefaultExtension(r[0], r[1]), r[2]) << r[0];
}

TEST(FileDialogTest, ConsoleBindingsCancelStaySilentAndReadNoPictures) {
  FileDialogRequest request;
  request.filter = "All Files (*.*)|*.*||";
  std::vector<std::string> paths;
  std::string path = "unchanged";
  EXPECT_FALSE(ShowOpenFileDialog(request, paths));
  EXPECT_FALSE(ShowSaveFileDialog(request, path));
  EXPECT_TRUE(paths.empty());
  EXPECT_EQ(path, "unchanged");
  Beep();  // nothing to see, nothing to hang on
  ImageData image;
  EXPECT_FALSE(ReadImageFile("/any.bmp", image));
  EXPECT_FALSE(WriteBitmapFile("/tmp/x.bmp", qv7test::SolidImage(2, 2, 0xFFFFFFFF)));
}

TEST(FileDialogTest, ScriptedAnswersGetTheDefaultExtensionAndMustExistRefusesMissingFiles) {
  ScopedTempDir dir;
  const std::string there = dir.path() + "there.bmp";
  qv7test::WriteFileBytes(there, "BM");
  qv7test::ScriptedFileDialogs dialogs;
  dialogs.ExpectSave(dir.path() + "plot")
      .ExpectOpen({there})
      .ExpectOpen({dir.path() + "missing.bmp"})
      .ExpectCancel();

  FileDialogRequest save;
  save.defaultExtension = "png";
  std::string path;
  ASSERT_TRUE(ShowSaveFileDialog(save, path));
  EXPECT_EQ(path, dir.path() + "plot.png");

  FileDialogRequest open;
  open.filter = "Bitmap Files (*.bmp)|*.bmp|";
  open.mustExist = true;
  std::vector<std::string> paths;
  ASSERT_TRUE(ShowOpenFileDialog(open, paths));
  EXPECT_EQ(paths, std::vector<std::string>{there});
  paths.clear();
  EXPECT_FALSE(ShowOpenFileDialog(open, paths));
  EXPECT_FALSE(ShowOpenFileDialog(open, paths));
  ASSERT_EQ(dialogs.calls().size(), 4u);
  EXPECT_TRUE(dialogs.calls()[0].save);
  EXPECT_EQ(dialogs.calls()[1].request.filter, "Bitmap Files (*.bmp)|*.bmp|");
}

TEST(FileDialogTest, ScriptedDialogsFailOnAnUnexpectedDialogOrAnUnusedAnswer) {
  EXPECT_NONFATAL_FAILURE(
      {
        qv7test::ScriptedFileDialogs dialogs;
        std::string path;
        ShowSaveFileDialog(FileDialogRequest{}, path);
      },
      "unexpected save file dialog");
  EXPECT_NONFATAL_FAILURE(
      {
        qv7test::ScriptedFileDialogs dialogs;
        dialogs.ExpectOpen({"/x"});
        std::string path;
        ShowSaveFileDialog(FileDialogRequest{}, path);
      },
      "the other kind");
  EXPECT_NONFATAL_FAILURE(
      {
        qv7test::ScriptedFileDialogs dialogs;
        dialogs.ExpectCancel();
      },
      "never shown");
}

TEST(DocumentOpenerTest, XdgOpenGetsThePathAsOneArgument) {
  ScopedTempDir dir;
  const std::string bin = dir.path() + "bin";
  ASSERT_EQ(mkdir(bin.c_str(), 0700), 0);
  const std::string record = dir.path() + "args";
  qv7test::WriteFileBytes(
      bin + "/xdg-open",
      "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" + record + "'\n");
  ASSERT_EQ(chmod((bin + "/xdg-open").c_str(), 0700), 0);
  ScopedEnv path("PATH", (bin + ":/usr/bin:/bin").c_str());
  struct Row {
    std::string path;
    std::string argument;
  };
  const Row rows[] = {
      {dir.path() + "Report; rm -rf x $(id).docx", dir.path() + "Report; rm -rf x $(id).docx"},
      // An option-looking name stays a file name.
      {"-version.pdf", "./-version.pdf"},
  };
  for (const Row& r : rows) {
    unlink(record.c_str());
    ASSERT_TRUE(OpenDocument(r.path));
    ResetLaunchedProcesses();  // waits for the fake opener
    EXPECT_EQ(qv7test::ReadFileBytes(record), r.argument + "\n");
  }
  EXPECT_FALSE(OpenDocument(""));
  qv7test::RecordingDocumentOpener recorder(false);
  EXPECT_FALSE(OpenDocument("/a.pdf"));
  EXPECT_EQ(recorder.opened(), std::vector<std::string>{"/a.pdf"});
}

}  // namespace

}  // namespace desktop_services_test_file
