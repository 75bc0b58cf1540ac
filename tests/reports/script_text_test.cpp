// The one quoting rule of the report script's texts, from both sides: what the writer puts
// between the quotes, what the report program's reader takes from hand-written fields, and
// every hostile text written by the report writer reading back as itself.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/settings/analysis_options.h"
#include "foundation/files/files_folders.h"
#include "foundation/text/script_text.h"
#include "project/project_store.h"
#include "reports/report_writer.h"
#include "support/scripted_messages.h"
#include "support/test_support.h"
#include "tools/report_program/report_script.h"

namespace script_text_test_file {

namespace {

using report_program::CommandKind;
using report_program::ParseReportScript;
using report_program::ReportScript;

// Texts that broke the script: quotes next to tabs and line ends, the field separator and
// the line ends themselves, NUL, backslashes that look like escapes, and the two project
// names that once ended REPORT_FILENAME early or added a second one.
const std::vector<std::string>& HostileTexts() {
  static const std::vector<std::string> texts = {
      "Mill Creek 36\" pipe",
      "ends in a quote\"",
      "\"",
      "a\"\tb",
      "tab\there",
      "cr\ronly",
      "lf\nonly",
      "crlf\r\nnext",
      "quote before line end\"\r\nREPORT_FILENAME\t\"stray.docx\"",
      std::string("nul\0inside", 10),
      "C:\\temp\\new\\table",
      "trailing backslash\\",
      "backslash quote \\\"",
      "\\\\ two",
      "UTF-8 \xC3\xA9 and \xE2\x80\xA1",
  };
  return texts;
}

TEST(ScriptTextRule, TheWriterEscapesOnlyWhatTheReaderWouldMisread) {
  struct Case {
    std::string text;
    std::string written;
  };
  const Case cases[] = {
      {"Pipe 36\" dia", "Pipe 36\" dia"},                  // an inch mark stays
      {"C:\\Jobs\\Bridge.docx", "C:\\Jobs\\Bridge.docx"},  // so does a Windows path
      {"ends\"", "ends\\\""},                              // a closing quote would end the field
      {"a\"\tb", "a\\\"\tb"},  // a quote before a tab would end the field
      {"\tD50", "\tD50"},      // an indenting tab stays
      {"one\r\ntwo\nthree\rfour", "one\\r\\ntwo\\nthree\\rfour"},
      {std::string("a\0b", 3), "a\\0b"},
      {"C:\\temp\\new", "C:\\\\temp\\\\new"},  // \t and \n would read as escapes
      {"end\\", "end\\\\"},                    // else \" with the closing quote
      {"\\\"", "\\\\\\\""},
      {"\\x\\y", "\\x\\y"},  // no escape starts with x or y
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(EncodeScriptText(c.text), c.written) << c.text;
  // A style field ends at any quote: every quote is escaped there.
  EXPECT_EQ(EncodeScriptText("Grid \"A\" x", true), "Grid \\\"A\\\" x");
}

TEST(ScriptTextRule, TheReaderTakesEscapesAndEndsAFieldOnlyAtAClosingQuote) {
  const std::string bytes =
      "KDTA Report 1.1\r\n\r\n"
      "REPORT_FILENAME\t\"/jobs/a\"\\tb.docx\"\r\n"
      "TYPE\tdocx\r\n\r\n"
      "BEGIN_REPORT\r\n"
      "WRITE_PARAGRAPH\t\"one\\r\\ntwo\"\r\n"
      "WRITE_PARAGRAPH\t\"36\" pipe\"\r\n"
      "WRITE_PARAGRAPH\t\"ends\\\"\"\r\n"
      "WRITE_PARAGRAPH\t\"C:\\Jobs\\x \\\\temp\"\r\n"
      "WRITE_HEADING\t\"h\\0x\"\t2\r\n"
      "DATA\t\"a\\tb\"\t\"c\"\r\n"
      "WRITE_TABLE\t\"H\\\"\"\t\"K\"\r\n"
      "TABLE_STYLE\t\"St\\\"yle\"WRITE_PARAGRAPH\t\"after\"\r\n"
      "ADD_PICTURE\t\"/jobs/p\\\\n.bmp\"\tINCHES\t6\r\n"
      "END_REPORT\r\n";
  ReportScript script;
  std::string error;
  std::vector<std::string> warnings;
  ASSERT_TRUE(ParseReportScript(bytes, script, error, warnings)) << error;
  EXPECT_TRUE(warnings.empty()) << warnings.front();
  EXPECT_EQ(script.documentPath, "/jobs/a\"\tb.docx");
  ASSERT_EQ(script.commands.size(), 10u);
  EXPECT_EQ(script.commands[0].text, "one\r\ntwo");
  EXPECT_EQ(script.commands[1].text, "36\" pipe");
  EXPECT_EQ(script.commands[2].text, "ends\"");
  EXPECT_EQ(script.commands[3].text, "C:\\Jobs\\x \\temp");
  EXPECT_EQ(script.commands[4].text, std::string("h\0x", 3));
  EXPECT_EQ(script.commands[4].level, 2);
  EXPECT_EQ(script.commands[5].cells, (std::vector<std::string>{"a\tb", "c"}));
  EXPECT_EQ(script.commands[6].cells, (std::vector<std::string>{"H\"", "K"}));
  EXPECT_EQ(script.commands[7].kind, CommandKind::kTableStyle);
  EXPECT_EQ(script.commands[7].text, "St\"yle");
  EXPECT_EQ(script.commands[8].text, "after");
  EXPECT_EQ(script.commands[9].text, "/jobs/p\\n.bmp");
  EXPECT_DOUBLE_EQ(script.commands[9].inches, 6.0);
}

class ScriptRoundTrip : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetAnalysisOptions();
    ResetFilesFolders();
    SetProjectFileName("");
  }
  void TearDown() override {
    ResetAnalysisOptions();
    ResetFilesFolders();
    SetProjectFileName("");
  }
  qv7test::ScopedTempDir dir;
};

// Document name, heading, paragraph and its style, table cells and a picture path, each
// holding the hostile text, read back by the report program's reader.
TEST_F(ScriptRoundTrip, EveryTextTheWriterCarriesReadsBackAsItself) {
  int n = 0;
  for (const std::string& text : HostileTexts()) {
    SCOPED_TRACE(text);
    // A file name holds neither NUL nor '/'.
    std::string name = text;
    for (char& c : name)
      if (c == '\0' || c == '/') c = '_';
    const std::string document = dir.path() + std::to_string(n++) + " " + name + ".docx";
    EReportWriter w(document, kReportWord);
    ASSERT_TRUE(w.BeginReport(ScriptPlace::BesideDocument));
    w.WriteHeading(text, 1);
    w.WriteParagraph(text, "", "", nullptr, text);
    w.WriteTable({text, "H2"}, {{text, "x"}}, "Grid");
    w.WritePictureCommand(text, 6.0);
    w.CloseScript();
    ASSERT_TRUE(w.IsScriptClosed());

    ReportScript script;
    std::string error;
    std::vector<std::string> warnings;
    ASSERT_TRUE(
        ParseReportScript(qv7test::ReadFileBytes(w.GetScriptPath()), script, error, warnings))
        << error;
    EXPECT_TRUE(warnings.empty()) << warnings.front();
    EXPECT_EQ(script.documentPath, document);
    ASSERT_EQ(script.commands.size(), 6u);
    // A heading is one line: its line feeds become blanks, as they always did.
    std::string heading = text;
    ReplaceChar(heading, '\n', ' ');
    EXPECT_EQ(script.commands[0].text, heading);
    EXPECT_EQ(script.commands[1].text, text);
    EXPECT_EQ(script.commands[2].kind, CommandKind::kTableStyle);
    EXPECT_EQ(script.commands[2].text, "Grid");
    EXPECT_EQ(script.commands[3].cells, (std::vector<std::string>{text, "x"}));
    EXPECT_EQ(script.commands[4].cells, (std::vector<std::string>{text, "H2"}));
    EXPECT_EQ(script.commands[5].text, text);
  }
}

// The report program reads names as UTF-8 (else Windows-1252): a name in another encoding
// would reach it as another file, so it is refused before anything is made.
TEST_F(ScriptRoundTrip, ADocumentNameThatIsNotUtf8IsRefusedBeforeAnythingIsWritten) {
  qv7test::ScriptedMessages messages;
  const std::string document = dir.path() + "caf\xE9.docx";
  EReportWriter w(document, kReportWord);
  messages.ExpectContaining("is not UTF-8 text, which the report script cannot carry");
  EXPECT_FALSE(w.BeginReport(ScriptPlace::BesideDocument));
  EXPECT_TRUE(messages.AllConsumed());
  EXPECT_FALSE(w.EndReport());
  EXPECT_EQ(GetPathKind(dir.path() + "caf\xE9"), PathKind::kMissing);
}

}  // namespace

}  // namespace script_text_test_file
