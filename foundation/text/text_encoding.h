#pragma once
// UTF-8 inside, Windows-1252 for outside text that is not UTF-8: the checks and decoders
// that the card files and the report program share.

#include <cstddef>
#include <string>

// Bytes of the well-formed UTF-8 sequence at pos (1 for ASCII), or 0 when none starts there
// (overlong forms, surrogates and values past U+10FFFF are not UTF-8).
std::size_t Utf8SequenceLength(const std::string& text, std::size_t pos);
bool IsValidUtf8(const std::string& text);
bool HasHighByte(const std::string& text);
// Appends a code point below U+10000.
void AppendUtf8(std::string& out, unsigned codePoint);
// One Windows-1252 byte as UTF-8; the five unassigned bytes keep their C1 code points.
void AppendCp1252AsUtf8(std::string& out, unsigned char byte);
std::string Cp1252ToUtf8(const std::string& text);
