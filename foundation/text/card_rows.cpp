/*
 * Moves the values of one card between its text line and the program's variables. Reading walks
 * the member pointers in order and takes one field after another off the rest of the line; writing
 * passes the same members, keyword first, to a single printf call. Overloads for double, int and
 * bool choose the conversion, so one template serves the three kinds of number.
 */
#include "foundation/text/card_rows.h"

#include "foundation/text/card_format.h"
#include "foundation/text/text_helpers.h"

namespace {

std::string NextToken(std::string& rest) {
  std::string token;
  ReadNextToken(rest, token);
  return token;
}

bool ReadToken(const std::string& token, double& value) { return StringToDouble(token, value); }
bool ReadToken(const std::string& token, int& value) { return StringToInt(token, value); }
bool ReadToken(const std::string& token, bool& value) {
  value = CardValueIsTrue(token);
  return true;
}

bool ReadPositional(std::string& rest, double& value) { return ReadDoubleField(rest, value); }
bool ReadPositional(std::string& rest, int& value) { return ReadIntField(rest, value); }
bool ReadPositional(std::string& rest, bool& value) { return ReadBoolField(rest, value); }

// A number keeps its value when its field does not read; a flag token always sets its flag.
template <class T>
void ReadMember(std::string& rest, T& value, CardFieldRule rule) {
  // A token is used up even when it does not convert, so the next member still gets its own: "5 x
  // 7" read into three ints leaves the second as it was and sets the third to 7.
  if (rule == CardFieldRule::kTokens) {
    T read{};
    if (ReadToken(NextToken(rest), read)) value = read;
    return;
  }
  // Only kSkipped with an unread field gets past this line; the field is then taken off as text so
  // that the next member starts behind it.
  if (ReadPositional(rest, value) || rule == CardFieldRule::kStays) return;
  std::string field;
  ReadField(rest, field);
}

// printf takes its values one by one: one call per count keeps the card's format whole.
template <class T>
void PrintNumbers(FILE* file, const char* format, const char* keyword,
                  const std::array<T*, kMaxCardNumbers>& v, std::size_t count) {
  // The format has to fit the keyword and exactly count values of type T, in that order. The
  // builders in the header keep count within kMaxCardNumbers.
  switch (count) {
    case 1: CardPrintf(file, format, keyword, *v[0]); break;
    case 2: CardPrintf(file, format, keyword, *v[0], *v[1]); break;
    case 3: CardPrintf(file, format, keyword, *v[0], *v[1], *v[2]); break;
    case 4: CardPrintf(file, format, keyword, *v[0], *v[1], *v[2], *v[3]); break;
    case 5: CardPrintf(file, format, keyword, *v[0], *v[1], *v[2], *v[3], *v[4]); break;
    case 6: CardPrintf(file, format, keyword, *v[0], *v[1], *v[2], *v[3], *v[4], *v[5]); break;
    default: CardPrintf(file, format, keyword); break;
  }
}

}  // namespace

void ReadCardMembers(std::string& rest, FILE* file, const CardMembers& members,
                     CardFieldRule rule) {
  if (members.text) {
    *members.text =
        rule == CardFieldRule::kTokens ? ReadOneLineTextValue(rest) : ReadTextCardValue(rest, file);
    return;
  }
  for (std::size_t i = 0; i < members.count; ++i) {
    // The builders fill just one of the three arrays, so the pointer that is set tells the kind of
    // number i.
    if (members.doubles[i])
      ReadMember(rest, *members.doubles[i], rule);
    else if (members.ints[i])
      ReadMember(rest, *members.ints[i], rule);
    else if (members.flags[i])
      ReadMember(rest, *members.flags[i], rule);
  }
}

void WriteCardMembers(FILE* file, const char* keyword, const char* format,
                      const CardMembers& members) {
  if (members.text) {
    if (format)
      CardPrintf(file, format, keyword, members.text->c_str());
    else
      WriteTextCardLiteral(keyword, *members.text, file);
  } else if (members.doubles[0]) {
    PrintNumbers(file, format, keyword, members.doubles, members.count);
  } else if (members.flags[0]) {
    // Flags are copied to ints so that {true, false} goes out as 1 and 0; the copies live until
    // PrintNumbers has returned.
    std::array<int, kMaxCardNumbers> values{};
    std::array<int*, kMaxCardNumbers> ints{};
    for (std::size_t i = 0; i < members.count; ++i) {
      values[i] = *members.flags[i] ? 1 : 0;
      ints[i] = &values[i];
    }
    PrintNumbers(file, format, keyword, ints, members.count);
  } else {
    // A card without members ends here too: its count is 0, so PrintNumbers prints the keyword
    // alone.
    PrintNumbers(file, format, keyword, members.ints, members.count);
  }
}

bool CardKeywordIs(const std::string& word, const char* keyword, CardKeywordCase match) {
  return match == CardKeywordCase::kExact ? word == keyword : IEquals(word, keyword);
}
