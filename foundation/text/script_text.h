#pragma once
// How a text stands between the double quotes of a report-script field, shared by the report
// writer and the report program so that every text reads back as the text that was written.
//
// The reader ends a quoted field at the first '"' that is followed by a tab, a line end or the
// end of the script, and takes a backslash followed by one of  " \ t r n 0  as an escape (the
// quote, the backslash, TAB, CR, LF, NUL). The writer escapes exactly what the reader would
// otherwise misread: CR, LF and NUL always; a '"' only as the text's last character or before
// a tab; a backslash only before one of those six letters or as the last character. A tab
// elsewhere is written as it is (report sections indent labels with one). Any other text,
// inch marks and Windows paths included, is written as it is.

#include <string>

// The bytes to write between the quotes. quoteEndsField: the reader ends this field at any
// '"' (the TABLE_STYLE field, which the next command follows on the same line), so every
// quote is escaped.
std::string EncodeScriptText(const std::string& text, bool quoteEndsField = false);

// The character that the escape '\' + letter stands for; false when the letter starts no
// escape (the backslash is then an ordinary character).
bool DecodeScriptEscape(char letter, char& decoded);
