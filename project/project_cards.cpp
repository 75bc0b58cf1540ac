/*
 * Moves the values of a card between its text and the variables that a CardMembers record points
 * to. Reading takes fields off the rest of the line in member order, and writing passes the same
 * pointers in the same order to a printf format. In both directions a text member takes precedence
 * over numbers.
 */
#include "project/project_cards.h"

#include "foundation/text/card_format.h"
#include "foundation/text/text_helpers.h"

namespace {

// Under kStays an unreadable field remains in rest and the next member meets it again; under the
// other rule it is dropped. With "abc 5" and two members, only dropping lets the second one get 5.
void ReadNumber(std::string& rest, double& value, UnreadableField rule) {
  if (ReadDoubleField(rest, value) || rule == UnreadableField::kStays) return;
  std::string field;
  ReadField(rest, field);
}

void ReadNumber(std::string& rest, int& value, UnreadableField rule) {
  if (ReadIntField(rest, value) || rule == UnreadableField::kStays) return;
  std::string field;
  ReadField(rest, field);
}

// printf takes its values one by one: one call per count keeps the card's format whole.
template <class T>
void PrintNumbers(FILE* file, const char* format, const char* keyword, const std::array<T*, kMaxCardNumbers>& v,
                  std::size_t count) {
  switch (count) {
    case 1:
      CardPrintf(file, format, keyword, *v[0]);
      break;
    case 2:
      CardPrintf(file, format, keyword, *v[0], *v[1]);
      break;
    case 3:
      CardPrintf(file, format, keyword, *v[0], *v[1], *v[2]);
      break;
    case 4:
      CardPrintf(file, format, keyword, *v[0], *v[1], *v[2], *v[3]);
      break;
    case 5:
      CardPrintf(file, format, keyword, *v[0], *v[1], *v[2], *v[3], *v[4]);
      break;
    case 6:
      CardPrintf(file, format, keyword, *v[0], *v[1], *v[2], *v[3], *v[4], *v[5]);
      break;
    // A count of 0 or above 6 passes no values, so the format may then use the keyword only.
    default:
      CardPrintf(file, format, keyword);
      break;
  }
}

}  // namespace

void ReadCardMembers(std::string& rest, FILE* file, const CardMembers& members, UnreadableField rule) {
  if (members.text) {
    *members.text = ReadTextCardValue(rest, file);
    return;
  }
  for (std::size_t i = 0; i < members.count; ++i) {
    if (members.doubles[i]) ReadNumber(rest, *members.doubles[i], rule);
    else if (members.ints[i]) ReadNumber(rest, *members.ints[i], rule);
  }
}

void WriteCardMembers(FILE* file, const char* keyword, const char* format, const CardMembers& members) {
  if (members.text) {
    WriteTextCardLiteral(keyword, *members.text, file);
  } else if (members.doubles[0]) {
    // The first slot decides for the whole card: all members up to count must be of that one type.
    PrintNumbers(file, format, keyword, members.doubles, members.count);
  } else {
    PrintNumbers(file, format, keyword, members.ints, members.count);
  }
}

bool CardKeywordIs(const std::string& word, const char* keyword) { return IEquals(word, keyword); }
