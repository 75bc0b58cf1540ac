// Text, number and GUID helpers shared by every data format of the program.
// None of them depends on the global C or C++ locale.
#pragma once

#include <array>
#include <string>

// The blank, form feed, line feed, carriage return, tab and vertical tab.
extern const char* const kWhiteSpaceChars;

// A 16-byte UUID, first byte first, and whether its text was read as a known version (or nil).
struct GuidValue {
  std::array<unsigned char, 16> bytes{};
  bool valid = false;
};

// Two GUIDs are the same identity when their 16 bytes agree; the valid flag is not compared.
bool operator==(const GuidValue& a, const GuidValue& b);
bool operator!=(const GuidValue& a, const GuidValue& b);

// Case-insensitive equality; only a-z and A-Z fold, whatever the process locale is.
bool IEquals(const std::string& a, const std::string& b);
bool IEqualsLiteral(const std::string& a, const char* b);

// Default stream formatting (general, precision 6) in the classic locale; "ERROR" on failure.
std::string DoubleToString(double value);
// Fixed notation with exactly `decimals` decimals; "ERROR" on failure.
std::string DoubleToStringFixed(double value, int decimals);
std::string IntToString(int value);

// Replaces every non-overlapping occurrence, left to right; an empty search text changes nothing.
void ReplaceAll(std::string& text, const std::string& search, const std::string& replacement);

void TrimLeftChars(std::string& text, const std::string& set);
void TrimRightChars(std::string& text, const std::string& set);
void TrimChars(std::string& text, const std::string& set);

// Reads 32 hex digits (either case), optionally grouped 8-4-4-4-12 and optionally in braces.
// A parse error leaves all-zero bytes and valid false; a version nibble outside 1..5 keeps the
// bytes but sets valid false (the nil UUID is valid).
void StringToGuid(GuidValue& guid, const std::string& text);
// 36 lower-case characters grouped 8-4-4-4-12, no braces; empty when the text cannot be built.
std::string GuidToString(const GuidValue& guid);
