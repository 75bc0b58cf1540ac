#include "foundation/text/card_format.h"

#include "support/test_support.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace card_format_test_file {

namespace {

using qv7test::ReadFileBytes;
using qv7test::ScopedTempDir;
using qv7test::WriteFileBytes;

std::string Pad20(const std::string& keyword) {
  return keyword.size() >= 20 ? keyword : keyword + std::string(20 - keyword.size(), ' ');
}

// What the writer puts on disk.
std::string Written(const std::function<void(FILE*)>& write) {
  ScopedTempDir dir;
  const std::string path = dir.path() + "out.card";
  FILE* f = OpenCardFileForWrite(path);
  EXPECT_NE(f, nullptr);
  if (!f) return std::string();
  write(f);
  EXPECT_EQ(std::fclose(f), 0);
  return ReadFileBytes(path);
}

// A file holding the bytes, opened for reading, kept alive with its folder.
class CardInput {
 public:
  explicit CardInput(const std::string& bytes) {
    WriteFileBytes(m_dir.path() + "in.card", bytes);
    m_file.reset(OpenCardFileForRead(m_dir.path() + "in.card"));
  }
  FILE* get() const { return m_file.get(); }

 private:
  ScopedTempDir m_dir;
  CardFilePtr m_file;
};

TEST(CardWriters, LinesOnDisk) {
  struct Case {
    const char* what;
    std::function<void(FILE*)> write;
    std::string want;
  };
  const std::vector<Case> cases = {
      {"double", [](FILE* f) { WriteDoubleCard("WIDTH", 1.5, f); },
       Pad20("WIDTH") + " 1.500000\r\n"},
      {"small double rounds to six decimals", [](FILE* f) { WriteDoubleCard("SLOPE", 1e-7, f); },
       Pad20("SLOPE") + " 0.000000\r\n"},
      {"negative double", [](FILE* f) { WriteDoubleCard("INVERT", -2.5, f); },
       Pad20("INVERT") + " -2.500000\r\n"},
      {"large double", [](FILE* f) { WriteDoubleCard("Q", 12345.678, f); },
       Pad20("Q") + " 12345.678000\r\n"},
      {"21-character keyword", [](FILE* f) { WriteIntCard("ABCDEFGHIJKLMNOPQRSTU", 3, f); },
       "ABCDEFGHIJKLMNOPQRSTU 3\r\n"},
      {"int", [](FILE* f) { WriteIntCard("COUNT", -12, f); }, Pad20("COUNT") + " -12\r\n"},
      {"unsigned", [](FILE* f) { WriteUnsignedCard("ID", 4000000000u, f); },
       Pad20("ID") + " 4000000000\r\n"},
      {"bool true", [](FILE* f) { WriteBoolCard("ENABLEX", true, f); },
       Pad20("ENABLEX") + " 1\r\n"},
      {"bool false", [](FILE* f) { WriteBoolCardLiteral("ENABLEZ", false, f); },
       Pad20("ENABLEZ") + " 0\r\n"},
      {"string, no escaping", [](FILE* f) { WriteStringCard("NAME", "a \"b\"", f); },
       Pad20("NAME") + " \"a \"b\"\"\r\n"},
      {"text CR LF", [](FILE* f) { WriteTextCard("NOTE", "A\r\nB", f); },
       Pad20("NOTE") + " \"A|n|B\"\r\n"},
      {"text lone LF", [](FILE* f) { WriteTextCardLiteral("NOTE", "A\nB\r\n", f); },
       Pad20("NOTE") + " \"A|n|B|n|\"\r\n"},
      {"text lone CR stays", [](FILE* f) { WriteTextCard("NOTE", "A\rB", f); },
       Pad20("NOTE") + " \"A\rB\"\r\n"},
      {"UTF-8 written as it is", [](FILE* f) { WriteTextCard("NOTE", "\xc3\xa9", f); },
       Pad20("NOTE") + " \"\xc3\xa9\"\r\n"},
      {"plain line", [](FILE* f) { WriteCardLine("ENDXYSERIES", f); }, "ENDXYSERIES\r\n"},
      {"own format", [](FILE* f) { CardPrintf(f, "%-8lf\n%s\rx\n", 0.5, "a"); },
       "0.500000\r\na\rx\r\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(Written(c.write), c.want) << c.what;
}

TEST(CardWriters, NullFileIsHarmless) {
  WriteDoubleCard("X", 1.0, nullptr);
  WriteTextCard("X", "y", nullptr);
  EXPECT_EQ(CardPrintf(nullptr, "%d", 1), EOF);
  EXPECT_EQ(CardFormat("%-20s %-i", "MIN", 5), Pad20("MIN") + " 5");
}

// Reads every line of the bytes: the (result, line) of each call up to the first false.
std::vector<std::pair<bool, std::string>> AllReads(const std::string& bytes) {
  CardInput in(bytes);
  std::vector<std::pair<bool, std::string>> reads;
  std::string line = "stale";
  for (int i = 0; i < 100; ++i) {
    const bool ok = ReadCardLine(line, in.get());
    reads.emplace_back(ok, line);
    if (!ok) break;
  }
  return reads;
}

TEST(ReadCardLine, EndOfFileAndLineEnds) {
  using R = std::vector<std::pair<bool, std::string>>;
  struct Case {
    const char* what;
    std::string bytes;
    R want;
  };
  const std::vector<Case> cases = {
      {"empty file", "", R{{false, ""}}},
      {"last line without LF", "A", R{{true, "A"}, {false, ""}}},
      {"file ending in LF", "A\n", R{{true, "A"}, {false, ""}}},
      {"CR LF and LF mixed", "A\r\nB\nC", R{{true, "A"}, {true, "B"}, {true, "C"}, {false, ""}}},
      {"lone byte 26 at the end", "A\r\n\x1a", R{{true, "A"}, {false, ""}}},
      {"only byte 26", "\x1a", R{{false, ""}}},
      {"byte 26 inside a line stays", "x\x1a", R{{true, "x\x1a"}, {false, ""}}},
      {"trailing CRs dropped, inner CR kept", "A\r\r\n B\rC\r",
       R{{true, "A"}, {true, " B\rC"}, {false, ""}}},
      {"empty lines", "\n\r\n", R{{true, ""}, {true, ""}, {false, ""}}},
      {"NUL skipped", std::string("A\0B\n\0", 5), R{{true, "AB"}, {false, ""}}},
  };
  for (const auto& c : cases) EXPECT_EQ(AllReads(c.bytes), c.want) << c.what;
}

TEST(ReadCardLine, NoLengthLimit) {
  std::string longLine;
  for (int i = 0; i < 5000; ++i) longLine += static_cast<char>('a' + i % 26);
  EXPECT_EQ(AllReads(longLine + "\r\nB"), (std::vector<std::pair<bool, std::string>>{
                                              {true, longLine}, {true, "B"}, {false, ""}}));
}

TEST(ReadCardLine, Utf8KeptOtherBytesReadAsWindows1252) {
  struct Case {
    std::string bytes, want;
  };
  const std::vector<Case> cases = {
      {"caf\xc3\xa9", "caf\xc3\xa9"},                    // UTF-8 kept
      {"caf\xe9", "caf\xc3\xa9"},                        // 0xE9 is e-acute
      {"12\xba", "12\xc2\xba"},                          // 0xBA is the ordinal mark
      {"\x80", "\xe2\x82\xac"},                          // euro sign
      {"\x93q\x94", "\xe2\x80\x9cq\xe2\x80\x9d"},        // curly quotes
      {"\xc3\xa9\xe9", "\xc3\x83\xc2\xa9\xc3\xa9"},      // not valid UTF-8: whole line
      {"\xed\xa0\x80", "\xc3\xad\xc2\xa0\xe2\x82\xac"},  // UTF-16 surrogate is not UTF-8
  };
  for (const auto& c : cases) {
    const auto reads = AllReads(c.bytes + "\r\n");
    ASSERT_FALSE(reads.empty());
    EXPECT_TRUE(reads[0].first);
    EXPECT_EQ(reads[0].second, c.want);
  }
}

TEST(SplitNextToken, Cases) {
  struct Case {
    std::string line;
    bool ok;
    std::string token, rest;
  };
  const std::vector<Case> cases = {
      {"MIN   5", true, "MIN", "5"},
      {"   ", false, "", "   "},
      {"", false, "", ""},
      {"\"two words\"  7 ", true, "two words", "7"},
      {"\"pad  \" x", true, "pad", "x"},
      {"\"\" x", true, "", "x"},
      {"\"unclosed 7", true, "\"unclosed", "7"},
      {"KEY\"x\" y", true, "KEY\"x\"", "y"},
      {"\tA\tB C \r", true, "A", "B C"},
      {"LAST", true, "LAST", ""},
  };
  for (auto c : cases) {
    std::string token = "stale";
    EXPECT_EQ(SplitNextToken(c.line, token), c.ok) << c.line;
    EXPECT_EQ(token, c.token);
    EXPECT_EQ(c.line, c.rest);
  }
  std::string line = "A B", token;
  EXPECT_TRUE(ReadNextToken(line, token));
  EXPECT_EQ(token, "A");
  EXPECT_EQ(line, "B");
}

// Writes one text card, then reads it back the way a format reader does.
std::string TextRoundTrip(const std::string& text) {
  const std::string bytes = Written([&](FILE* f) {
    WriteTextCard("NOTE", text, f);
    WriteCardLine("NEXT", f);
  });
  CardInput in(bytes);
  std::string line, keyword;
  EXPECT_TRUE(ReadCardLine(line, in.get()));
  EXPECT_TRUE(ReadNextToken(line, keyword));
  EXPECT_EQ(keyword, "NOTE");
  std::string rest = line;
  const std::string value = ReadTextCardValue(rest, in.get());
  EXPECT_EQ(rest, value);
  EXPECT_TRUE(ReadCardLine(line, in.get()));
  EXPECT_EQ(line, "NEXT") << "the text card used exactly one line";
  return value;
}

TEST(TextCards, RoundTrip) {
  struct Case {
    std::string text, want;
  };
  const std::vector<Case> cases = {
      {"A\r\nB", "A\r\nB"},
      {"A\nB", "A\r\nB"},
      {"36\"", "36\""},
      {"\"x\"", "\"x\""},
      {"", ""},
      {"plain words", "plain words"},
      {"caf\xc3\xa9", "caf\xc3\xa9"},
  };
  for (const auto& c : cases) EXPECT_EQ(TextRoundTrip(c.text), c.want);
}

TEST(TextCards, ValueForms) {
  struct Case {
    std::string rest, want;
  };
  const std::vector<Case> cases = {
      {"\"a b\"", "a b"},
      {"no quotes", "no quotes"},
      {"36\"", "36"},              // one quote, not at the start: the text before it
      {"a \"b\" c", "a \"b\" c"},  // two quotes, first not at the start: unchanged
      {"\"A|n|B\"", "A\r\nB"},
      {"", ""},
  };
  for (auto c : cases) EXPECT_EQ(ReadTextCardValue(c.rest, nullptr), c.want) << c.rest;
}

TEST(TextCards, LoneOpeningQuoteContinuesToTheLineWithTheNextQuote) {
  struct Case {
    const char* what;
    std::string following, want, after;
  };
  const std::vector<Case> cases = {
      {"quote in column 1", "second\r\n\"\r\nNEXT 1\r\n", "First\r\nsecond\r\n", "NEXT 1"},
      {"quote at a line end", "second\r\nthird\"\r\nNEXT 1\r\n", "First\r\nsecond\r\nthird",
       "NEXT 1"},
      {"no closing quote before the end", "second", "First\r\nsecond\r\n", ""},
  };
  for (const auto& c : cases) {
    CardInput in(c.following);
    std::string rest = "\"First";
    EXPECT_EQ(ReadTextCardValue(rest, in.get()), c.want) << c.what;
    std::string line;
    ReadCardLine(line, in.get());
    EXPECT_EQ(line, c.after) << c.what;
  }
}

TEST(ExtractField, Cases) {
  struct Case {
    std::string line;
    bool ok;
    std::string field, rest;
  };
  const std::vector<Case> cases = {
      {",,  12.5, 3", true, "12.5", "3"},
      {"\"a b\",c", true, "a b", "c"},
      {"  \"open", false, "", "open"},
      {" , \t\r\n", false, "", ""},
      {"x", true, "x", ""},
      {"\"\" , y", true, "", "y"},
  };
  for (auto c : cases) {
    std::string field = "stale";
    EXPECT_EQ(ExtractField(c.line, field), c.ok) << c.line;
    EXPECT_EQ(field, c.field);
    EXPECT_EQ(c.line, c.rest);
  }
}

TEST(NumberFields, ReadAndRestoreOnFailure) {
  struct Case {
    std::string line;
    bool ok;
    double value;
    std::string rest;
  };
  const std::vector<Case> doubles = {
      {"abc 3", false, 0, "abc 3"}, {"2.5e1 x", true, 25.0, "x"},   {",,-3.5", true, -3.5, ""},
      {"", false, 0, ""},           {"\"\" 4", false, 0, "\"\" 4"},
  };
  for (auto c : doubles) {
    double v = 0;
    EXPECT_EQ(ReadDoubleField(c.line, v), c.ok) << c.line;
    if (c.ok) {
      EXPECT_DOUBLE_EQ(v, c.value);
    }
    EXPECT_EQ(c.line, c.rest);
  }
  struct IntCase {
    std::string line;
    bool ok;
    int value;
  };
  for (auto c : std::vector<IntCase>{{"12.9 x", true, 12},
                                     {"-12.9", true, -12},
                                     {"abc", false, 0},
                                     {"1e12", true, 2147483647}}) {
    int v = 0;
    EXPECT_EQ(ReadIntField(c.line, v), c.ok) << c.line;
    EXPECT_EQ(v, c.value) << c.line;
  }
  struct BoolCase {
    std::string line;
    bool value;
  };
  for (auto c : std::vector<BoolCase>{{"0.5", false}, {"1", true}, {"-2", true}, {"0", false}}) {
    bool v = !c.value;
    EXPECT_TRUE(ReadBoolField(c.line, v)) << c.line;
    EXPECT_EQ(v, c.value) << c.line;
  }
  std::string line = "x 1";
  bool b = true;
  EXPECT_FALSE(ReadBoolField(line, b));
  EXPECT_EQ(line, "x 1");
}

TEST(CardValues, IsTrueOnlyForOne) {
  struct Case {
    const char* value;
    bool want;
  };
  for (auto c : std::vector<Case>{{"1", true},
                                  {"1.0", true},
                                  {" 1", true},
                                  {"2", false},
                                  {"0", false},
                                  {"", false},
                                  {"true", false},
                                  {"10", false},
                                  {"-1", false}}) {
    EXPECT_EQ(CardValueIsTrue(c.value), c.want) << c.value;
  }
}

TEST(CardValues, StreamStyleNumbers) {
  struct IntCase {
    const char* text;
    bool ok;
    int value;
  };
  for (auto c : std::vector<IntCase>{{"12abc", true, 12},
                                     {"12.7", true, 12},
                                     {"  -3", true, -3},
                                     {"abc", false, 0},
                                     {"", false, 0}}) {
    int v = 99;
    EXPECT_EQ(StringToInt(c.text, v), c.ok) << c.text;
    EXPECT_EQ(v, c.value) << c.text;
  }
  struct DoubleCase {
    const char* text;
    bool ok;
    double value;
  };
  for (auto c : std::vector<DoubleCase>{{"1.5", true, 1.5},
                                        {" 2e3x", true, 2000.0},
                                        {"-.5", true, -0.5},
                                        {"x", false, 0.0},
                                        {"", false, 0.0}}) {
    double v = 99;
    EXPECT_EQ(StringToDouble(c.text, v), c.ok) << c.text;
    EXPECT_DOUBLE_EQ(v, c.value) << c.text;
  }
  EXPECT_EQ(CardAtoi(" 42 x"), 42);
  EXPECT_EQ(CardAtoi("x"), 0);
  EXPECT_EQ(CardAtoi("99999999999"), 2147483647);
  EXPECT_DOUBLE_EQ(CardAtof("2.25abc"), 2.25);
  EXPECT_DOUBLE_EQ(CardAtof(""), 0.0);
}

TEST(SplitString, Cases) {
  using V = std::vector<std::string>;
  struct Case {
    std::string text, delimiters;
    bool keepQuoted;
    V want;
  };
  const std::vector<Case> cases = {
      {"a \"b c\" d", " ", true, V{"a", "\"b c\"", "d"}},
      {"a\"b c\"d", " ", true, V{"a\"b", "\"b c\"", "d"}},
      {"a \"b c\" d", " ", false, V{"a", "\"b", "c\"", "d"}},
      {"a\tb\t\tc\t", "\t", true, V{"a", "b", "c"}},
      {"", " ", true, V{}},
      {"a \"b", " ", true, V{"a", "\"b"}},
      {"\"a\" \"b\"", " ", true, V{"\"a\"", "\"b\""}},
      {"run,\"/p/a b.qv7\";x", ", ;\t/", true, V{"run", "\"/p/a b.qv7\"", "x"}},
  };
  for (const auto& c : cases) {
    V tokens;
    SplitString(c.text, tokens, c.delimiters, c.keepQuoted);
    EXPECT_EQ(tokens, c.want) << c.text;
  }
  V tokens{"kept"};
  SplitString("x y", tokens, " ", false);
  EXPECT_EQ(tokens, (V{"kept", "x", "y"}));
}

TEST(KeywordRecogniser, PositionOrListLength) {
  static const char* const kList[] = {"MAX", "MIN", "NameVec"};
  EXPECT_EQ(RecogniseKeyword("max", kList), 0);
  EXPECT_EQ(RecogniseKeyword("Min", kList), 1);
  EXPECT_EQ(RecogniseKeyword("NAMEVEC", kList), 2);
  EXPECT_EQ(RecogniseKeyword("MI", kList), 3);
  EXPECT_EQ(RecogniseKeyword("MINX", kList), 3);
  EXPECT_EQ(RecogniseKeyword("", kList), 3);
}

TEST(CardCounts, ClampedToTheCap) {
  EXPECT_EQ(kMaxCardCount, 1000000);
  EXPECT_EQ(ClampCardCount(-5), 0);
  EXPECT_EQ(ClampCardCount(12), 12);
  EXPECT_EQ(ClampCardCount(2000000000LL), kMaxCardCount);
}

FILE* OpenFullDisk(const std::string&) { return OpenCardFileForWrite("/dev/full"); }
FILE* OpenNothing(const std::string&) { return nullptr; }

TEST(ReplacingWrite, OnlyAWholeWriteReplacesTheFile) {
  const auto writeNew = [](FILE* f) { return CardPrintf(f, "NEW\n") != EOF; };
  const struct {
    const char* what;
    std::function<bool(FILE*)> write;
    CardFileOpener opener;
    bool written;
    std::string problem;  // after the target's path
  } cases[] = {
      {"whole write", writeNew, nullptr, true, ""},
      {"the content reports a failure", [](FILE* f) { return CardPrintf(f, "HALF") < 0; }, nullptr,
       false, ": the write failed"},
      {"the disk is full", writeNew, OpenFullDisk, false, ": No space left on device"},
      {"the temporary file cannot be made", writeNew, OpenNothing, false, " for writing"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ScopedTempDir dir;
    WriteFileBytes(dir.path() + "target.card", "OLD\n");
    std::string problem;
    EXPECT_EQ(WriteCardFileReplacing(dir.path() + "target.card", c.write, c.opener, &problem),
              c.written);
    EXPECT_EQ(problem.empty() ? std::string() : problem.substr(problem.find("target.card") + 11),
              c.problem)
        << problem;
    EXPECT_EQ(ReadFileBytes(dir.path() + "target.card"), c.written ? "NEW\r\n" : "OLD\n");
    // Nothing is left beside the target.
    std::size_t entries = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir.path())) {
      entries += !e.is_directory();
    }
    EXPECT_EQ(entries, 1u);
  }
  EXPECT_FALSE(WriteCardFileReplacing("", writeNew));
  // Refused before anything is written, with the system's reason.
  ScopedTempDir dir;
  ASSERT_EQ(::mkfifo((dir.path() + "pipe.card").c_str(), 0600), 0);
  std::string problem;
  EXPECT_FALSE(WriteCardFileReplacing(dir.path() + "pipe.card", writeNew, nullptr, &problem));
  EXPECT_EQ(problem,
            "Could not open the file " + dir.path() + "pipe.card for writing: not a regular file");
  EXPECT_FALSE(WriteCardFileReplacing(dir.path() + "no/folder.card", writeNew, nullptr, &problem));
  EXPECT_EQ(problem, "Could not open the file " + dir.path() +
                         "no/folder.card for writing: No such file or directory");
}

TEST(KeywordCards, TheUsualOrderOfAReader) {
  ScopedTempDir dir;
  WriteFileBytes(dir.path() + "c.card", "NAME   \"two words\" tail\r\n\nLAST 7");
  CardFilePtr f(OpenCardFileForRead(dir.path() + "c.card"));
  ASSERT_TRUE(f);
  KeywordCard card;
  EXPECT_TRUE(ReadKeywordCard(f.get(), card));
  EXPECT_EQ(card.keyword, "NAME");
  EXPECT_EQ(card.rest, "\"two words\" tail");
  EXPECT_EQ(card.value, "two words");
  EXPECT_TRUE(ReadKeywordCard(f.get(), card));
  EXPECT_EQ(card.keyword + card.rest + card.value, "");
  EXPECT_FALSE(CardFileAtEnd(f.get()));
  EXPECT_TRUE(ReadKeywordCard(f.get(), card));  // a last line without its line end
  EXPECT_EQ(card.value, "7");
  EXPECT_TRUE(CardFileAtEnd(f.get()));
  EXPECT_FALSE(ReadKeywordCard(f.get(), card));
}

}  // namespace

}  // namespace card_format_test_file
