// Keyword-card text files: one card per line, the keyword in "%-20s", a blank, the values.
//
// Writing: open with OpenCardFileForWrite, which turns every LF written into CR LF on disk
// (a lone CR stays as it is), and format only through CardPrintf/CardFormat or the card
// writers below, which format under the C numeric locale whatever the process locale is.
// Reading: open with OpenCardFileForRead (binary); the readers accept LF and CR LF.
// Text is UTF-8 inside; a line that is not valid UTF-8 is read as Windows-1252.
#pragma once

#include <clocale>
#include <cstddef>
#include <cstdio>
#include <functional>
#include <locale.h>
#include <memory>
#include <string>
#include <vector>

// The largest entry count any count card of any format may ask for; a larger count is capped.
constexpr int kMaxCardCount = 1000000;

// Clamps a count read from a card to 0 .. kMaxCardCount.
int ClampCardCount(long long count);

// ---------------------------------------------------------------------------------------------
// Files

// Writes only (no seeking); nullptr when the file cannot be created. fclose reports a failed
// final write.
FILE* OpenCardFileForWrite(const std::string& path);
// The same on an open descriptor, which the handle owns from then on (also on failure).
FILE* OpenCardFileForWrite(int descriptor);
// nullptr when it cannot be opened or is not a regular file (a pipe or device is never read).
FILE* OpenCardFileForRead(const std::string& path);

// Writes a whole card file so that a failure, or a kill, never loses the previous one: the
// content goes to a temporary file beside the target (FileReplacement: the target's mode kept,
// a link followed, flushed to the disk) that is renamed over the target only when every byte
// was written. The opener (a test seam) opens that temporary file, by default a card handle on
// it. False when anything failed, also when the target may not be written.
// problem, when given, gets why it failed: "Could not open the file <path> for writing: <reason>"
// or "Could not write the file <path>: <reason>", the reason being the system's.
using CardFileOpener = FILE* (*)(const std::string& path);
bool WriteCardFileReplacing(const std::string& path, const std::function<bool(FILE*)>& writeContent,
                            CardFileOpener opener = nullptr, std::string* problem = nullptr);

struct CardFileCloser {
  void operator()(FILE* f) const {
    if (f) std::fclose(f);
  }
};
using CardFilePtr = std::unique_ptr<FILE, CardFileCloser>;

// ---------------------------------------------------------------------------------------------
// Locale-independent formatting and number reading

// Makes the calling thread use the C locale while it lives (restores the previous one after).
class ScopedCNumericLocale {
 public:
  ScopedCNumericLocale();
  ~ScopedCNumericLocale();
  ScopedCNumericLocale(const ScopedCNumericLocale&) = delete;
  ScopedCNumericLocale& operator=(const ScopedCNumericLocale&) = delete;

 private:
  locale_t m_previous;
};

// The one printf-family formatter of card files: vsnprintf under the C locale.
std::string CardFormat(const char* format, ...) __attribute__((format(printf, 1, 2)));
// CardFormat written to the file; returns what fputs-like writing returns (EOF on failure).
int CardPrintf(FILE* file, const char* format, ...) __attribute__((format(printf, 2, 3)));

// atoi/atof of the C locale: leading white space, the longest number prefix, 0 when none.
// CardAtoi clamps values outside the int range instead of overflowing.
int CardAtoi(const std::string& text);
double CardAtof(const std::string& text);

// ---------------------------------------------------------------------------------------------
// Writers: each writes one complete line.

void WriteCardLine(const std::string& text, FILE* file);
void WriteStringCard(const std::string& keyword, const std::string& text, FILE* file);
void WriteIntCard(const std::string& keyword, int value, FILE* file);
void WriteDoubleCard(const std::string& keyword, double value, FILE* file);
void WriteUnsignedCard(const std::string& keyword, unsigned value, FILE* file);
void WriteBoolCardValue(const char* keyword, bool value, FILE* file);
void WriteBoolCard(const std::string& keyword, bool value, FILE* file);
void WriteBoolCardLiteral(const char* keyword, bool value, FILE* file);
// The text in double quotes with every CR LF, then every lone LF, written as "|n|".
void WriteTextCard(const std::string& keyword, const std::string& text, FILE* file);
void WriteTextCardLiteral(const char* keyword, const std::string& text, FILE* file);

// An unquoted value as a reader reads it back from behind the card's padding: without the
// field separators (blanks, commas, tabs) it starts with.
std::string UnquotedCardValue(const std::string& text);

// ---------------------------------------------------------------------------------------------
// Readers

// The next line without its LF and trailing CRs. False when nothing was read at the end of the
// file, or when the only byte left was 26 (the line is then empty); a last line without LF
// gives true. NUL bytes are skipped; lines have no length limit.
bool ReadCardLine(std::string& line, FILE* file);
bool ReadFileLine(std::string& line, FILE* file);

// Removes the next token (a word, or a "quoted" stretch without its quotes) from the front of
// the line and trims the line; false, with the line unchanged, when it holds no token.
bool SplitNextToken(std::string& line, std::string& token);
bool ReadNextToken(std::string& line, std::string& token);

// One card in the usual order of a format reader: the next line, its first token as the
// keyword, the rest of the line behind it, and the rest's first token as the value. Returns what
// ReadCardLine returns: false when the file ended, after which the reader handles the card in
// hand (empty, or the last line) and ends its block.
struct KeywordCard {
  std::string keyword;
  std::string rest;
  std::string value;
};
bool ReadKeywordCard(FILE* file, KeywordCard& card);

// True when nothing is left to read (the file position is not moved).
bool CardFileAtEnd(FILE* file);

// True when the value's leading integer (as atoi reads it) is exactly 1.
bool CardValueIsTrue(const std::string& value);

// The value of a string or multi-line text card from the card's rest (the line after its
// keyword, trimmed); a value opening with a lone quote continues over the following lines up
// to the line holding the next quote. "|n|" becomes CR LF. The rest is replaced by the text.
std::string ReadTextCardValue(std::string& rest, FILE* file);

// A text card's value within its one line: "quoted" from the first quote to the last (quotes
// inside stay), an unclosed quote to the line's end; unquoted, the first token. The rest is
// replaced by the text.
std::string ReadOneLineTextValue(std::string& rest);

// Stream-style number prefix reads in the classic locale ("12abc" gives 12 and true);
// 0 and false when no number can be read.
bool StringToDouble(const std::string& text, double& value);
bool StringToInt(const std::string& text, int& value);

// Appends the tokens of the text split at any of the delimiters (no empty tokens). With
// keepQuoted, a "quoted stretch" is one token, quotes included.
void SplitString(const std::string& text, std::vector<std::string>& tokens,
                 const std::string& delimiters, bool keepQuoted);

// Field readers of the positional formats (fields separated by " ,\t\r\n", or "quoted").
bool ExtractField(std::string& line, std::string& field);
bool ReadField(std::string& line, std::string& field);
// Take the next field as a number; on failure the line is restored and the result is false.
bool ReadDoubleField(std::string& line, double& value);
bool ReadIntField(std::string& line, int& value);    // truncated toward zero
bool ReadBoolField(std::string& line, bool& value);  // truncated toward zero, then != 0

// ---------------------------------------------------------------------------------------------
// Keyword recognisers: the keyword's position in the format's list (case-insensitive, whole
// keyword), or the list's length for an unknown keyword.

int RecogniseKeyword(const std::string& keyword, const char* const* keywords, int count);

template <std::size_t N>
int RecogniseKeyword(const std::string& keyword, const char* const (&keywords)[N]) {
  return RecogniseKeyword(keyword, keywords, static_cast<int>(N));
}
