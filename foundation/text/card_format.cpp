/*
 * Writes and reads text files made of one card per line, and takes the values of a line apart.
 * Writing goes through a stdio handle whose write callback puts a CR before each LF; text is first
 * formatted in memory under the C locale, then handed to that handle as one block. A whole file
 * can be written to a temporary file that replaces the target only after the handle has closed
 * without error. Reading turns raw bytes into a UTF-8 line, which SplitNextToken and ExtractField
 * then consume from the front, so values must be taken in the order they stand on the line.
 */
#include "foundation/text/card_format.h"

#include "foundation/files/file_replacement.h"
#include "foundation/text/text_encoding.h"
#include "foundation/text/text_helpers.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <ios>
#include <locale>
#include <sstream>

namespace {

locale_t CLocale() {
  // Created once and never freed: it must outlive every static that formats on exit.
  static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  return c;
}

// --- LF -> CR LF writer handle -------------------------------------------------------------

// The error of the last failed write of a card handle: stdio keeps only the failure.
thread_local int g_lastCardWriteError = 0;

// Allocated by TranslatingHandle and freed by CrLfClose; it owns the raw file in between.
struct CrLfCookie {
  FILE* raw;
};

// Called by stdio with a block of buffered output. "a\nb" arrives as 3 bytes and leaves as the 4
// bytes "a\r\nb". A CR is added even where one already stands before the LF, so writers pass bare
// LFs.
ssize_t CrLfWrite(void* cookie, const char* buf, size_t size) {
  FILE* raw = static_cast<CrLfCookie*>(cookie)->raw;
  // The translated block goes out in one write: the raw file writes through unbuffered.
  std::string block;
  block.reserve(size + size / 16 + 2);
  for (size_t i = 0; i < size; ++i) {
    if (buf[i] == '\n') block += '\r';
    block += buf[i];
  }
  // 0 tells stdio the write failed (a negative value is not allowed here).
  if (!block.empty() && std::fwrite(block.data(), 1, block.size(), raw) != block.size()) {
    g_lastCardWriteError = errno;
    return 0;
  }
  // The count is that of the bytes taken from stdio, not of the bytes written: returning the
  // larger translated size would break the callback's contract.
  return static_cast<ssize_t>(size);
}

// Runs from fclose on the translating handle, after stdio has flushed its buffer through
// CrLfWrite. The cookie is freed even when closing the raw file fails, and that failure becomes
// the result of the outer fclose.
int CrLfClose(void* cookie) {
  auto* c = static_cast<CrLfCookie*>(cookie);
  const int rc = std::fclose(c->raw);
  delete c;
  return rc == 0 ? 0 : EOF;
}

const char* const kFieldSeparators = " ,\t\r\n";

}  // namespace

// The range is checked in long long before the cast, so a huge count cannot wrap: 3000000000 gives
// 1000000 and -5 gives 0.
int ClampCardCount(long long count) {
  if (count < 0) return 0;
  if (count > kMaxCardCount) return kMaxCardCount;
  return static_cast<int>(count);
}

// ---------------------------------------------------------------------------------------------

namespace {

// Takes ownership of the raw file, also on failure, when it is closed here. Null passes straight
// through, so callers can hand over the result of fopen or fdopen unchecked.
FILE* TranslatingHandle(FILE* raw) {
  if (!raw) return nullptr;
  // The translating handle buffers; the raw file then writes through, so errors show at once.
  std::setvbuf(raw, nullptr, _IONBF, 0);
  auto* cookie = new CrLfCookie{raw};
  cookie_io_functions_t io{};
  io.write = CrLfWrite;
  io.close = CrLfClose;
  FILE* f = fopencookie(cookie, "w", io);
  if (!f) {
    std::fclose(raw);
    delete cookie;
  }
  return f;
}

}  // namespace

FILE* OpenCardFileForWrite(const std::string& path) {
  return TranslatingHandle(std::fopen(path.c_str(), "wb"));
}

FILE* OpenCardFileForWrite(int descriptor) {
  FILE* raw = fdopen(descriptor, "wb");
  // A failed fdopen leaves the descriptor open, so it is closed here to keep the promise that the
  // handle owns it either way.
  if (!raw) ::close(descriptor);
  return TranslatingHandle(raw);
}

FILE* OpenCardFileForRead(const std::string& path) {
  // Non-blocking open, so that a pipe cannot hold the reader before it is refused.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return nullptr;
  struct stat st;
  const int flags = ::fcntl(fd, F_GETFL);
  // The type is checked on the open descriptor, not on the path, so the file checked is the file
  // read. O_NONBLOCK served only the open and is taken off again before stdio reads.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || flags < 0 ||
      ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
    ::close(fd);
    return nullptr;
  }
  FILE* f = fdopen(fd, "rb");
  if (!f) ::close(fd);
  return f;
}

// The order matters: begin the replacement, write the content, flush, check, close, and only then
// commit. Every failure returns before Commit has succeeded, with the reason put in problem when
// the caller gave one.
bool WriteCardFileReplacing(const std::string& path, const std::function<bool(FILE*)>& writeContent,
                            CardFileOpener opener, std::string* problem) {
  auto fail = [&](const std::string& what, const std::string& reason) {
    if (problem) *problem = what + (reason.empty() ? std::string() : ": " + reason);
    return false;
  };
  FileReplacement replacement;
  if (!replacement.Begin(path))
    return fail("Could not open the file " + path + " for writing", replacement.Problem());
  // Both are cleared so that an error left by earlier work on this thread is not reported as the
  // reason for this failure.
  g_lastCardWriteError = 0;
  errno = 0;
  // The handle closes its descriptor in fclose, so it gets a duplicate and the replacement keeps
  // its own for Commit.
  FILE* file = opener ? opener(replacement.TemporaryPath())
                      : OpenCardFileForWrite(::dup(replacement.Descriptor()));
  if (file == nullptr)
    return fail("Could not open the file " + path + " for writing",
                errno ? std::strerror(errno) : "");
  bool ok = writeContent(file);
  // The call stands left of && in these three lines so that it runs even after an earlier failure;
  // with the operands swapped, a failed writeContent would skip fclose and leak the handle.
  ok = std::fflush(file) == 0 && ok;
  ok = std::ferror(file) == 0 && ok;
  ok = std::fclose(file) == 0 && ok;
  if (!ok) {
    // The error saved at the failing write comes first, because later calls may have changed
    // errno. It stays 0 when the failure did not pass through CrLfWrite, and errno is used then.
    const int error = g_lastCardWriteError ? g_lastCardWriteError : errno;
    return fail("Could not write the file " + path,
                error ? std::strerror(error) : "the write failed");
  }
  if (!replacement.Commit()) return fail("Could not write the file " + path, replacement.Problem());
  return true;
}

// uselocale switches only the calling thread and returns the locale it replaces. Nested objects
// unwind correctly because each restores what it found, but an object must be destroyed on the
// thread that created it.
ScopedCNumericLocale::ScopedCNumericLocale() : m_previous(uselocale(CLocale())) {}
ScopedCNumericLocale::~ScopedCNumericLocale() { uselocale(m_previous); }

namespace {

// Formats into the stack buffer first and goes to the heap only when the result does not fit.
// Since n excludes the closing NUL, 255 characters still fit and 256 do not. A formatting error
// gives an empty string.
std::string CardVFormat(const char* format, va_list args) {
  ScopedCNumericLocale c;
  char small[256];
  va_list copy;
  // vsnprintf uses up the list it is given, so the first pass works on a copy and leaves args
  // intact for the second.
  va_copy(copy, args);
  const int n = std::vsnprintf(small, sizeof small, format, copy);
  va_end(copy);
  if (n < 0) return std::string();
  if (static_cast<std::size_t>(n) < sizeof small)
    return std::string(small, static_cast<std::size_t>(n));
  // One byte more than the text, for the NUL vsnprintf writes; the resize drops it again. For n =
  // 300 the string is 301 long, then 300.
  std::string big(static_cast<std::size_t>(n) + 1, '\0');
  std::vsnprintf(&big[0], big.size(), format, args);
  big.resize(static_cast<std::size_t>(n));
  return big;
}

// Success returns the length before CRs are added, and 0 for empty text. As the handle buffers, a
// disk error may show only at a later write, flush or close.
int WriteAll(FILE* file, const std::string& text) {
  if (!file) return EOF;
  if (text.empty()) return 0;
  return std::fwrite(text.data(), 1, text.size(), file) == text.size()
             ? static_cast<int>(text.size())
             : EOF;
}

}  // namespace

std::string CardFormat(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::string s = CardVFormat(format, args);
  va_end(args);
  return s;
}

// The text is complete before anything is written, so a formatting error writes nothing and
// returns 0, not EOF.
int CardPrintf(FILE* file, const char* format, ...) {
  va_list args;
  va_start(args, format);
  const std::string s = CardVFormat(format, args);
  va_end(args);
  return WriteAll(file, s);
}

int CardAtoi(const std::string& text) {
  // strtoll_l itself stops at the long long limits, so even an endless row of digits reaches the
  // checks below as a large value: "3000000000" gives INT_MAX.
  const long long v = strtoll_l(text.c_str(), nullptr, 10, CLocale());
  if (v > INT_MAX) return INT_MAX;
  if (v < INT_MIN) return INT_MIN;
  return static_cast<int>(v);
}

double CardAtof(const std::string& text) { return strtod_l(text.c_str(), nullptr, CLocale()); }

// ---------------------------------------------------------------------------------------------
// Writers

void WriteCardLine(const std::string& text, FILE* file) { CardPrintf(file, "%s\n", text.c_str()); }

// The keyword is padded to 20 characters but never cut; a longer one is still followed by one
// blank, which keeps it apart from the value. Line breaks in the text are not escaped here, as
// WriteTextCard does.
void WriteStringCard(const std::string& keyword, const std::string& text, FILE* file) {
  CardPrintf(file, "%-20s \"%s\"\n", keyword.c_str(), text.c_str());
}

void WriteIntCard(const std::string& keyword, int value, FILE* file) {
  CardPrintf(file, "%-20s %i\n", keyword.c_str(), value);
}

// Six decimals are written, so 1.5 becomes "1.500000" and 0.0000001 becomes "0.000000". A finite
// value already fills the width of 8.
void WriteDoubleCard(const std::string& keyword, double value, FILE* file) {
  CardPrintf(file, "%-20s %-8lf\n", keyword.c_str(), value);
}

void WriteUnsignedCard(const std::string& keyword, unsigned value, FILE* file) {
  CardPrintf(file, "%-20s %u\n", keyword.c_str(), value);
}

void WriteBoolCardValue(const char* keyword, bool value, FILE* file) {
  if (value)
    CardPrintf(file, "%-20s 1\n", keyword ? keyword : "");
  else
    CardPrintf(file, "%-20s 0\n", keyword ? keyword : "");
}

void WriteBoolCard(const std::string& keyword, bool value, FILE* file) {
  WriteBoolCardValue(keyword.c_str(), value, file);
}

void WriteBoolCardLiteral(const char* keyword, bool value, FILE* file) {
  WriteBoolCardValue(keyword, value, file);
}

void WriteTextCard(const std::string& keyword, const std::string& text, FILE* file) {
  std::string escaped = text;
  // CR LF must go first: replacing LF first would turn "a\r\nb" into "a\r|n|b" and leave the CR
  // behind. ReadTextCardValue turns each "|n|" back into CR LF, so a lone LF comes back as CR LF.
  ReplaceAll(escaped, "\r\n", "|n|");
  ReplaceAll(escaped, "\n", "|n|");
  CardPrintf(file, "%-20s \"%s\"\n", keyword.c_str(), escaped.c_str());
}

void WriteTextCardLiteral(const char* keyword, const std::string& text, FILE* file) {
  WriteTextCard(std::string(keyword ? keyword : ""), text, file);
}

std::string UnquotedCardValue(const std::string& text) {
  std::string s = text;
  TrimLeftChars(s, kFieldSeparators);
  return s;
}

// ---------------------------------------------------------------------------------------------
// Readers

bool ReadCardLine(std::string& line, FILE* file) {
  line.clear();
  if (!file) return false;
  bool readAny = false;  // a character of this line was kept
  bool ended = true;     // the end of the file stopped the read
  // Characters are gathered here and appended in blocks of 49, which saves a string append for
  // each character.
  char buffer[49];
  std::size_t used = 0;
  int c;
  // Unlocked: card files are read on one thread, and this is the inner loop of every reader.
  while ((c = getc_unlocked(file)) != EOF) {
    if (c == '\n') {
      ended = false;
      break;
    }
    if (c == 0) continue;
    readAny = true;
    buffer[used++] = static_cast<char>(c);
    if (used == sizeof buffer) {
      line.append(buffer, used);
      used = 0;
    }
  }
  line.append(buffer, used);
  if (ended) {
    // Only the end of the file with nothing kept gives false; an empty line ended by LF skips this
    // block and gives true.
    if (!readAny) return false;
    if (line == "\x1a") {
      line.clear();
      return false;
    }
  }
  TrimRightChars(line, "\r");
  // The check is made line by line, so one file may mix both encodings. A pure ASCII line skips
  // the validation, being the same in both.
  if (HasHighByte(line) && !IsValidUtf8(line)) line = Cp1252ToUtf8(line);
  return true;
}

bool ReadFileLine(std::string& line, FILE* file) { return ReadCardLine(line, file); }

bool SplitNextToken(std::string& line, std::string& token) {
  token.clear();
  if (line.empty()) return false;
  const std::size_t start = line.find_first_not_of(kWhiteSpaceChars);
  if (start == std::string::npos) return false;
  // A quote counts only at the start of a token: "a b" c gives the token a b and leaves c. Without
  // a closing quote the code falls through and reads an ordinary word, opening quote included. An
  // empty pair of quotes gives an empty token and true.
  if (line[start] == '"') {
    const std::size_t close = line.find('"', start + 1);
    if (close != std::string::npos) {
      token = line.substr(start + 1, close - start - 1);
      line.erase(0, close + 1);
      TrimChars(line, kWhiteSpaceChars);
      TrimRightChars(token, kWhiteSpaceChars);
      return true;
    }
  }
  std::size_t end = line.find_first_of(kWhiteSpaceChars, start);
  if (end == std::string::npos) end = line.size();
  token = line.substr(start, end - start);
  line.erase(0, end);
  TrimChars(line, kWhiteSpaceChars);
  TrimRightChars(token, kWhiteSpaceChars);
  return true;
}

bool ReadNextToken(std::string& line, std::string& token) { return SplitNextToken(line, token); }

// The results of ReadNextToken can be ignored because it clears the token when it finds none. A
// blank line and the end of the file both leave three empty strings, and only the return value
// tells them apart.
bool ReadKeywordCard(FILE* file, KeywordCard& card) {
  std::string line;
  const bool gotLine = ReadCardLine(line, file);
  ReadNextToken(line, card.keyword);
  // Copied before the value is taken off, so rest still begins with the value, quotes included, as
  // ReadTextCardValue needs it.
  card.rest = line;
  ReadNextToken(line, card.value);
  return gotLine;
}

bool CardFileAtEnd(FILE* file) {
  if (!file) return true;
  // The end shows only by trying to read, since feof stays false until a read has failed. One
  // pushed-back character is guaranteed to fit.
  const int c = std::getc(file);
  if (c == EOF) return true;
  std::ungetc(c, file);
  return false;
}

// "1" and "1.5" are true; "10", "2" and "true" are not.
bool CardValueIsTrue(const std::string& value) { return CardAtoi(value) == 1; }

// Three shapes are told apart by the quotes: one at the very front opens a quoted value, a single
// one further on ends the text before it, and otherwise the whole rest is the text. The file is
// read only when the front quote is the only one.
std::string ReadTextCardValue(std::string& rest, FILE* file) {
  std::string text;
  const std::size_t first = rest.find('"');
  const std::size_t last = rest.rfind('"');
  if (first == 0) {
    std::string collected = rest;
    if (first == last) {
      // The value continues on the following lines up to the one holding the next quote.
      std::string line;
      // For a rest of "one and a next line two" the collected text is "one, CR LF, two" and the
      // value is what lies between the quotes. The end of the file also ends the loop, so an
      // unclosed value cannot run forever.
      for (;;) {
        const bool got = ReadCardLine(line, file);
        collected += "\r\n";
        collected += line;
        if (!got || line.find('"') != std::string::npos) break;
      }
    }
    // The last quote closes the value, so quotes inside it stay. A position of 0 means only the
    // opening quote was found, and everything behind it is taken.
    const std::size_t close = collected.rfind('"');
    text = close > 0 ? collected.substr(1, close - 1) : collected.substr(1);
  } else if (first != std::string::npos && first == last) {
    text = rest.substr(0, first);
  } else {
    text = rest;
  }
  ReplaceAll(text, "|n|", "\r\n");
  rest = text;
  return text;
}

std::string ReadOneLineTextValue(std::string& rest) {
  std::string text;
  const std::size_t first = rest.find_first_not_of(kWhiteSpaceChars);
  if (first != std::string::npos && rest[first] == '"') {
    const std::size_t last = rest.rfind('"');
    text = last > first ? rest.substr(first + 1, last - first - 1) : rest.substr(first + 1);
  } else {
    // Works on a copy because SplitNextToken shortens its line. With no token the text is empty,
    // and so is the rest afterwards.
    std::string line = rest;
    SplitNextToken(line, text);
  }
  rest = text;
  return text;
}

namespace {

// Unlike CardAtoi, a number outside the type's range counts as a failure: "3000000000" read as int
// gives 0 and false, not INT_MAX.
template <typename T>
bool StreamPrefix(const std::string& text, T& value) {
  std::istringstream in(text);
  in.imbue(std::locale::classic());
  T v{};
  in >> v;
  if (in.fail()) {
    value = 0;
    return false;
  }
  value = v;
  return true;
}

}  // namespace

bool StringToDouble(const std::string& text, double& value) { return StreamPrefix(text, value); }
bool StringToInt(const std::string& text, int& value) { return StreamPrefix(text, value); }

// For 1,"a,b",2 split at commas with keepQuoted, the pair is found at 2 and 6. The token 1 starts
// before it and is cut at the comma; the next start is 2, so the whole stretch "a,b" is pushed and
// pos moves to 7; then 2 follows. The tokens vector is not cleared first.
void SplitString(const std::string& text, std::vector<std::string>& tokens,
                 const std::string& delimiters, bool keepQuoted) {
  std::size_t openQuote = std::string::npos;
  std::size_t closeQuote = std::string::npos;
  // Looks ahead for the next complete pair. Both positions stay npos when keepQuoted is off or a
  // quote has no partner, and such a quote is then an ordinary character.
  auto findQuotes = [&](std::size_t from) {
    openQuote = closeQuote = std::string::npos;
    if (!keepQuoted || from >= text.size()) return;
    const std::size_t o = text.find('"', from);
    if (o == std::string::npos) return;
    const std::size_t c = text.find('"', o + 1);
    if (c == std::string::npos) return;
    openQuote = o;
    closeQuote = c;
  };
  findQuotes(0);
  std::size_t pos = 0;
  // Every pass either moves pos forward or uses up a quote pair, so the loop ends.
  while (pos < text.size()) {
    const std::size_t start = text.find_first_not_of(delimiters, pos);
    if (start == std::string::npos) break;
    if (openQuote != std::string::npos && start >= openQuote) {
      tokens.push_back(text.substr(openQuote, closeQuote - openQuote + 1));
      pos = closeQuote + 1;
      findQuotes(closeQuote + 2);
      continue;
    }
    std::size_t end = text.find_first_of(delimiters, start);
    if (end == std::string::npos) end = text.size();
    tokens.push_back(text.substr(start, end - start));
    pos = end;
  }
}

// Separators in a row count as one, so "1,,2" holds two fields, while an empty pair of quotes is
// an empty field and gives true. On false the line may already be shortened, which is why
// ReadDoubleField keeps a copy.
bool ExtractField(std::string& line, std::string& field) {
  field.clear();
  TrimLeftChars(line, kFieldSeparators);
  if (line.empty()) return false;
  if (line[0] == '"') {
    line.erase(0, 1);
    const std::size_t close = line.find('"');
    if (close == std::string::npos) return false;
    field = line.substr(0, close);
    line.erase(0, close + 1);
  } else {
    std::size_t end = line.find_first_of(kFieldSeparators);
    if (end == std::string::npos) end = line.size();
    field = line.substr(0, end);
    line.erase(0, end);
  }
  TrimLeftChars(line, kFieldSeparators);
  return true;
}

bool ReadField(std::string& line, std::string& field) { return ExtractField(line, field); }

bool ReadDoubleField(std::string& line, double& value) {
  const std::string saved = line;
  std::string field;
  if (ExtractField(line, field)) {
    const char* begin = field.c_str();
    char* end = nullptr;
    const double v = strtod_l(begin, &end, CLocale());
    // An unmoved end pointer means no number was found. A numeric prefix is enough: the field
    // 12abc gives 12 and is consumed whole. On failure value keeps what it had.
    if (end != begin) {
      value = v;
      return true;
    }
  }
  line = saved;
  return false;
}

namespace {

// The limits are tested before the cast because casting an out-of-range double or a NaN to int is
// undefined. 3e9 gives INT_MAX, -2.7 gives -2.
int TruncateToInt(double v) {
  if (std::isnan(v)) return 0;
  if (v >= static_cast<double>(INT_MAX)) return INT_MAX;
  if (v <= static_cast<double>(INT_MIN)) return INT_MIN;
  return static_cast<int>(v);
}

}  // namespace

// Going through double lets an integer field hold "3.9", read as 3, or "1e3", read as 1000.
bool ReadIntField(std::string& line, int& value) {
  double d = 0.0;
  if (!ReadDoubleField(line, d)) return false;
  value = TruncateToInt(d);
  return true;
}

bool ReadBoolField(std::string& line, bool& value) {
  double d = 0.0;
  if (!ReadDoubleField(line, d)) return false;
  // Truncation comes before the test, so 0.5 is false while 1.2 and -1 are true.
  value = TruncateToInt(d) != 0;
  return true;
}

// The first match wins if a keyword is listed twice. The result for an unknown keyword equals
// count, so it must not be used as an index into the list.
int RecogniseKeyword(const std::string& keyword, const char* const* keywords, int count) {
  for (int i = 0; i < count; ++i)
    if (IEqualsLiteral(keyword, keywords[i])) return i;
  return count;
}
