/*
 * Escapes a text for a quoted script field and decodes the letter behind a backslash. The encoder
 * asks the decoder's own table which letters start an escape, so both agree on the backslashes
 * that need doubling.
 */
#include "foundation/text/script_text.h"

namespace {

constexpr char kScriptEscape = '\\';

bool StartsScriptEscape(char letter) {
  char ignored = 0;
  return DecodeScriptEscape(letter, ignored);
}

}  // namespace

bool DecodeScriptEscape(char letter, char& decoded) {
  switch (letter) {
    case '"': decoded = '"'; return true;
    case '\\': decoded = '\\'; return true;
    case 't': decoded = '\t'; return true;
    case 'r': decoded = '\r'; return true;
    case 'n': decoded = '\n'; return true;
    case '0': decoded = '\0'; return true;
    default: return false;
  }
}

std::string EncodeScriptText(const std::string& text, bool quoteEndsField) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    const bool last = i + 1 == text.size();
    switch (c) {
      case '\r': out += "\\r"; break;
      case '\n': out += "\\n"; break;
      case '\0': out += "\\0"; break;
      case '"':
        // Testing last first keeps text[i + 1] inside the text.
        if (last || quoteEndsField || text[i + 1] == '\t') out += kScriptEscape;
        out += c;
        break;
      case kScriptEscape:
        // C:\temp is written as C:\\temp, since \t would read as a tab; C:\Work stays as it is.
        if (last || StartsScriptEscape(text[i + 1])) out += kScriptEscape;
        out += c;
        break;
      default: out += c;
    }
  }
  return out;
}
