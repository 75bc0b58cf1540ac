/*
 * Checks text for well-formed UTF-8 and turns Windows-1252 bytes into it. Utf8SequenceLength
 * judges one sequence, and IsValidUtf8 steps through a text by the lengths it returns.
 * Cp1252ToUtf8 maps each byte to a code point and lets AppendUtf8 encode it.
 */
#include "foundation/text/text_encoding.h"

namespace {

// 0x80..0x9F of Windows-1252.
const unsigned short kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

}  // namespace

std::size_t Utf8SequenceLength(const std::string& text, std::size_t pos) {
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t n = text.size();
  if (pos >= n) return 0;
  const unsigned char c = p[pos];
  if (c < 0x80) return 1;
  std::size_t len;
  unsigned cp;
  // C0 and C1 could only begin overlong forms, so the two-byte range starts at C2.
  if (c >= 0xC2 && c <= 0xDF) {
    len = 2;
    cp = c & 0x1F;
  } else if (c >= 0xE0 && c <= 0xEF) {
    len = 3;
    cp = c & 0x0F;
  } else if (c >= 0xF0 && c <= 0xF4) {
    len = 4;
    cp = c & 0x07;
  } else {
    return 0;
  }
  if (pos + len > n) return 0;
  for (std::size_t k = 1; k < len; ++k) {
    if ((p[pos + k] & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (p[pos + k] & 0x3F);
  }
  // The length alone does not prove the form: E0 80 AF decodes to 0x2F, which is below 0x800 and
  // so gives 0.
  if ((len == 3 && cp < 0x800) || (len == 4 && (cp < 0x10000 || cp > 0x10FFFF)) ||
      (cp >= 0xD800 && cp <= 0xDFFF))
    return 0;
  return len;
}

bool IsValidUtf8(const std::string& text) {
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t len = Utf8SequenceLength(text, i);
    if (len == 0) return false;
    i += len;
  }
  return true;
}

bool HasHighByte(const std::string& text) {
  // Plain char may be signed; without the cast 0xE9 would then compare as a negative number.
  for (const char ch : text)
    if (static_cast<unsigned char>(ch) >= 0x80) return true;
  return false;
}

void AppendUtf8(std::string& out, unsigned cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    // Three bytes carry 16 bits, hence the limit of U+10000: 0x20AC becomes E2 82 AC.
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

void AppendCp1252AsUtf8(std::string& out, unsigned char byte) {
  if (byte < 0x80) {
    out += static_cast<char>(byte);
  } else if (byte < 0xA0) {
    AppendUtf8(out, kCp1252High[byte - 0x80]);
  } else {
    // From 0xA0 on a byte equals its code point: 0xE9 becomes C3 A9.
    AppendUtf8(out, byte);
  }
}

std::string Cp1252ToUtf8(const std::string& text) {
  std::string out;
  out.reserve(text.size() + text.size() / 2);
  for (const char ch : text) AppendCp1252AsUtf8(out, static_cast<unsigned char>(ch));
  return out;
}
