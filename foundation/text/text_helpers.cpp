/*
 * Formats numbers, compares, trims and replaces text, and converts UUIDs between text and bytes.
 * The number formatters share StreamText, which turns a stream failure or an exception into
 * "ERROR". The GUID functions catch exceptions as well and show failure in their result: a cleared
 * value or an empty text.
 */
#include "foundation/text/text_helpers.h"

#include <boost/algorithm/string/replace.hpp>
#include <boost/uuid/string_generator.hpp>
#include <boost/uuid/uuid.hpp>

#include <algorithm>
#include <cstring>
#include <ios>
#include <locale>
#include <sstream>

const char* const kWhiteSpaceChars = " \f\n\r\t\v";

bool operator==(const GuidValue& a, const GuidValue& b) { return a.bytes == b.bytes; }
bool operator!=(const GuidValue& a, const GuidValue& b) { return !(a == b); }

namespace {

// Folded by hand: the process locale (which the windowed parts set from the environment)
// must never change how keywords compare.
char AsciiUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

template <typename Write>
std::string StreamText(Write write) {
  try {
    std::ostringstream out;
    // Must come before the value is written: a new stream takes the global locale, which could
    // turn 1.5 into 1,5.
    out.imbue(std::locale::classic());
    write(out);
    if (out.fail() || out.bad()) return "ERROR";
    return out.str();
  } catch (...) {
    return "ERROR";
  }
}

}  // namespace

bool IEquals(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (AsciiUpper(a[i]) != AsciiUpper(b[i])) return false;
  return true;
}

// Compared in place: recognisers call this for every keyword of their list on every card.
bool IEqualsLiteral(const std::string& a, const char* b) {
  // A null literal counts as the empty text.
  if (!b) return a.empty();
  std::size_t i = 0;
  for (; i < a.size(); ++i) {
    // The end of b is tested first, so a longer a never reads past the terminator.
    if (b[i] == '\0' || AsciiUpper(a[i]) != AsciiUpper(b[i])) return false;
  }
  // b has to end here as well, otherwise a is only its beginning: "LINE" does not equal "LINES".
  return b[i] == '\0';
}

std::string DoubleToString(double value) {
  // Six significant digits: 1234567.0 comes out as 1.23457e+06.
  return StreamText([value](std::ostringstream& out) { out << value; });
}

std::string DoubleToStringFixed(double value, int decimals) {
  return StreamText([value, decimals](std::ostringstream& out) {
    out.setf(std::ios::fixed, std::ios::floatfield);
    out.precision(decimals);
    out << value;
  });
}

std::string IntToString(int value) {
  return StreamText([value](std::ostringstream& out) { out << value; });
}

void ReplaceAll(std::string& text, const std::string& search, const std::string& replacement) {
  if (search.empty()) return;
  boost::algorithm::replace_all(text, search, replacement);
}

void TrimLeftChars(std::string& text, const std::string& set) {
  const std::size_t first = text.find_first_not_of(set);
  if (first == std::string::npos)
    text.clear();
  else
    text.erase(0, first);
}

void TrimRightChars(std::string& text, const std::string& set) {
  const std::size_t last = text.find_last_not_of(set);
  if (last == std::string::npos)
    text.clear();
  else
    text.erase(last + 1);
}

void TrimChars(std::string& text, const std::string& set) {
  TrimRightChars(text, set);
  TrimLeftChars(text, set);
}

void StringToGuid(GuidValue& guid, const std::string& text) {
  guid.bytes.fill(0);
  guid.valid = false;
  try {
    // The generator throws on malformed text, which leads to the catch below.
    const boost::uuids::uuid u = boost::uuids::string_generator()(text);
    std::copy(u.begin(), u.end(), guid.bytes.begin());
    // The version is the high half of byte 6, the first digit of the third group in the text: 0x4B
    // gives version 4.
    const int version = (guid.bytes[6] >> 4) & 0x0F;
    const bool nil =
        std::all_of(guid.bytes.begin(), guid.bytes.end(), [](unsigned char b) { return b == 0; });
    guid.valid = nil || (version >= 1 && version <= 5);
  } catch (...) {
    guid.bytes.fill(0);
    guid.valid = false;
  }
}

std::string GuidToString(const GuidValue& guid) {
  static const char kHex[] = "0123456789abcdef";
  try {
    std::string text;
    text.reserve(36);
    for (std::size_t i = 0; i < guid.bytes.size(); ++i) {
      text += kHex[(guid.bytes[i] >> 4) & 0x0F];
      text += kHex[guid.bytes[i] & 0x0F];
      // Dashes behind bytes 3, 5, 7 and 9 make the groups 8-4-4-4-12; 32 digits and 4 dashes fill
      // the 36 reserved characters.
      if (i == 3 || i == 5 || i == 7 || i == 9) text += '-';
    }
    return text;
  } catch (...) {
    return std::string();
  }
}
