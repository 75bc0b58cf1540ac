// Card rows: a card family keeps one row per card in a table, in write order. A row names the
// card's keyword and printf format and either the members the card holds or its own read and
// write. The family's reader finds a card's row by its keyword and reads the card through it;
// its writer walks the table. Io is what the family's reads and writes work on (the file, the
// record, the reading state), Token what the family calls each card.
#pragma once

#include <array>
#include <cstddef>
#include <cstdio>
#include <string>

// The most numbers one card holds.
constexpr std::size_t kMaxCardNumbers = 6;

// The members one card holds, in the order it lists them: numbers of one kind, or one text.
struct CardMembers {
  std::array<double*, kMaxCardNumbers> doubles{};
  std::array<int*, kMaxCardNumbers> ints{};
  std::array<bool*, kMaxCardNumbers> flags{};
  std::string* text = nullptr;
  std::size_t count = 0;
};

template <class... T>
CardMembers CardDoubles(T&... values) {
  static_assert(sizeof...(T) <= kMaxCardNumbers);
  CardMembers m;
  m.doubles = {&values...};
  m.count = sizeof...(T);
  return m;
}

template <class... T>
CardMembers CardInts(T&... values) {
  static_assert(sizeof...(T) <= kMaxCardNumbers);
  CardMembers m;
  m.ints = {&values...};
  m.count = sizeof...(T);
  return m;
}

// Flags are written as 0 and 1.
template <class... T>
CardMembers CardFlags(T&... values) {
  static_assert(sizeof...(T) <= kMaxCardNumbers);
  CardMembers m;
  m.flags = {&values...};
  m.count = sizeof...(T);
  return m;
}

inline CardMembers CardText(std::string& text) {
  CardMembers m;
  m.text = &text;
  return m;
}

// A card that is its keyword alone (a heading, an end card): written in its format, read as
// nothing.
template <class Io>
CardMembers NoCardMembers(Io&) {
  return {};
}

// How a family reads the fields behind a card's keyword.
enum class CardFieldRule {
  // Fields separated by blanks or commas, or "quoted"; a number that does not read stays in
  // the line, so the fields behind it do not read either. A text may continue over further
  // lines of the file.
  kStays,
  // The same, but a number that does not read is stepped over.
  kSkipped,
  // Blank-separated tokens, a "quoted" one without its quotes: a number is its token's leading
  // number (none keeps the member as it was), a flag is set exactly when its token reads as
  // the integer 1, a text is its token, or when quoted everything from its first quote to the
  // last one on the line.
  kTokens,
};

// The members from the card's rest; each number whose field does not read keeps its value.
void ReadCardMembers(std::string& rest, FILE* file, const CardMembers& members, CardFieldRule rule);
// The keyword and the members in the card's printf format. A text member without a format is
// written as a literal text card (line ends as "|n|").
void WriteCardMembers(FILE* file, const char* keyword, const char* format,
                      const CardMembers& members);

// One card of a family. A plain card names only its members: it is read by the family's rule
// and written in its format. A card with more to it has its own read or write; a card with
// neither members nor write is written by another row of its table (a count card writes the
// lines it counts) or not at all.
template <class Io, class Token>
struct CardRow {
  Token token;
  const char* keyword;
  const char* format;                         // the whole line's printf format, keyword first
  CardMembers (*members)(Io& io);             // nullptr: read and write do all
  void (*read)(Io& io, std::string& rest);    // nullptr: the members by the family's rule
  void (*write)(Io& io, const CardRow& row);  // nullptr: the members in format
  bool (*written)(Io& io) = nullptr;          // nullptr: always written
};

// How a family matches keywords: most without regard to case, some exactly.
enum class CardKeywordCase { kIgnored, kExact };

bool CardKeywordIs(const std::string& word, const char* keyword, CardKeywordCase match);

template <class Io, class Token, std::size_t N>
const CardRow<Io, Token>* FindCardRow(const CardRow<Io, Token> (&table)[N], const std::string& word,
                                      CardKeywordCase match = CardKeywordCase::kIgnored) {
  for (const CardRow<Io, Token>& row : table)
    if (CardKeywordIs(word, row.keyword, match)) return &row;
  return nullptr;
}

template <class Io, class Token, std::size_t N>
const CardRow<Io, Token>* FindCardRow(const CardRow<Io, Token> (&table)[N], Token token) {
  for (const CardRow<Io, Token>& row : table)
    if (row.token == token) return &row;
  return nullptr;
}

// The token of the row the word names, else other.
template <class Io, class Token, std::size_t N>
Token FindCardToken(const CardRow<Io, Token> (&table)[N], const std::string& word, Token other,
                    CardKeywordCase match = CardKeywordCase::kIgnored) {
  const CardRow<Io, Token>* row = FindCardRow(table, word, match);
  return row ? row->token : other;
}

// Reads one card by its row: its own read, else its members by the family's rule.
template <class Io, class Token>
void ReadCardRow(const CardRow<Io, Token>& row, Io& io, std::string& rest, FILE* file,
                 CardFieldRule rule) {
  if (row.read) {
    row.read(io, rest);
  } else if (row.members) {
    ReadCardMembers(rest, file, row.members(io), rule);
  }
}

// Writes one card by its row, unless the row says it is not written.
template <class Io, class Token>
void WriteCardRow(const CardRow<Io, Token>& row, Io& io, FILE* file) {
  if (row.written && !row.written(io)) return;
  if (row.write) {
    row.write(io, row);
  } else if (row.members) {
    WriteCardMembers(file, row.keyword, row.format, row.members(io));
  }
}

// Writes every row of the table in table order.
template <class Io, class Token, std::size_t N>
void WriteCardRows(const CardRow<Io, Token> (&table)[N], Io& io, FILE* file) {
  for (const CardRow<Io, Token>& row : table) WriteCardRow(row, io, file);
}
