#include "tools/report_program/report_script.h"

#include <charconv>
#include <cmath>
#include <cstring>

#include "foundation/text/script_text.h"
#include "foundation/text/text_encoding.h"

namespace report_program {

namespace {

// The writer puts this byte for '"' in table cells.
constexpr unsigned char kCellQuote = 0x87;

bool IsLineEnd(const std::string& s, std::size_t i) {
  return i >= s.size() || s[i] == '\n' || (s[i] == '\r' && (i + 1 >= s.size() || s[i + 1] == '\n'));
}

// Moves past the line end at i (CR LF, LF or the end of the input).
std::size_t SkipLineEnd(const std::string& s, std::size_t i) {
  if (i < s.size() && s[i] == '\r') ++i;
  if (i < s.size() && s[i] == '\n') ++i;
  return i;
}

struct Field {
  std::string raw;
  bool quoted = false;
};

// Reads the script command by command over the raw bytes.
class Tokenizer {
 public:
  explicit Tokenizer(const std::string& bytes) : m_s(bytes) {}

  bool AtEnd() const { return m_pos >= m_s.size(); }
  int line() const { return m_line; }

  // Skips empty lines; false at the end of the input.
  bool NextCommand() {
    while (!AtEnd() && IsLineEnd(m_s, m_pos) && !m_continueLine) {
      m_pos = SkipLineEnd(m_s, m_pos);
      ++m_line;
    }
    m_continueLine = false;
    return !AtEnd();
  }

  std::string Keyword() {
    while (m_pos < m_s.size() && (m_s[m_pos] == '\t' || m_s[m_pos] == ' ')) ++m_pos;
    const std::size_t start = m_pos;
    while (!IsLineEnd(m_s, m_pos) && m_s[m_pos] != '\t' && m_s[m_pos] != ' ' && m_s[m_pos] != '"') {
      ++m_pos;
    }
    return m_s.substr(start, m_pos - start);
  }

  // The fields up to the end of the line. A quoted field ends at the first unescaped '"'
  // followed by a tab or the line end (the shared quoting rule of foundation/text/script_text.h);
  // otherwise it goes on over the line end, which it keeps.
  std::vector<Field> Fields() {
    std::vector<Field> fields;
    for (;;) {
      while (m_pos < m_s.size() && (m_s[m_pos] == '\t' || m_s[m_pos] == ' ')) ++m_pos;
      if (IsLineEnd(m_s, m_pos)) break;
      Field f;
      if (m_s[m_pos] == '"') {
        f.quoted = true;
        ++m_pos;
        for (;;) {
          if (m_pos >= m_s.size()) break;  // unterminated: the rest of the input
          const char c = m_s[m_pos];
          if (TakeEscape(f.raw)) continue;
          if (c == '"' &&
              (m_pos + 1 >= m_s.size() || m_s[m_pos + 1] == '\t' || IsLineEnd(m_s, m_pos + 1))) {
            ++m_pos;
            break;
          }
          if (IsLineEnd(m_s, m_pos)) {
            f.raw += '\n';
            m_pos = SkipLineEnd(m_s, m_pos);
            ++m_line;
            continue;
          }
          f.raw += c;
          ++m_pos;
        }
      } else {
        const std::size_t start = m_pos;
        while (!IsLineEnd(m_s, m_pos) && m_s[m_pos] != '\t' && m_s[m_pos] != ' ') ++m_pos;
        f.raw = m_s.substr(start, m_pos - start);
      }
      fields.push_back(std::move(f));
    }
    m_pos = SkipLineEnd(m_s, m_pos);
    ++m_line;
    return fields;
  }

  // TABLE_STYLE: its quoted field ends at the next unescaped '"' and the line goes on with
  // the next command. Empty when no quoted field follows.
  std::string StyleField() {
    while (m_pos < m_s.size() && (m_s[m_pos] == '\t' || m_s[m_pos] == ' ')) ++m_pos;
    if (m_pos >= m_s.size() || m_s[m_pos] != '"') return std::string();
    ++m_pos;
    std::string style;
    while (m_pos < m_s.size() && m_s[m_pos] != '"' && !IsLineEnd(m_s, m_pos)) {
      if (!TakeEscape(style)) style += m_s[m_pos++];
    }
    if (m_pos < m_s.size() && m_s[m_pos] == '"') ++m_pos;
    m_continueLine = !IsLineEnd(m_s, m_pos);
    return style;
  }

  // The rest of the line, unread.
  void SkipLine() {
    while (!IsLineEnd(m_s, m_pos)) ++m_pos;
    m_pos = SkipLineEnd(m_s, m_pos);
    ++m_line;
  }

 private:
  // An escape at the position: its character appended and the position moved past it.
  bool TakeEscape(std::string& out) {
    char decoded = 0;
    if (m_s[m_pos] != '\\' || m_pos + 1 >= m_s.size() ||
        !DecodeScriptEscape(m_s[m_pos + 1], decoded))
      return false;
    out += decoded;
    m_pos += 2;
    return true;
  }

  const std::string& m_s;
  std::size_t m_pos = 0;
  int m_line = 1;
  bool m_continueLine = false;
};

bool ReadInt(const std::string& text, int& value) {
  const char* end = text.data() + text.size();
  const auto r = std::from_chars(text.data(), end, value);
  return r.ec == std::errc() && r.ptr == end;
}

// What a message shows of a script's own bytes: quoted, control bytes as \xNN, and cut,
// so a binary file cannot fill a terminal with raw bytes.
constexpr std::size_t kMaxEchoedCodePoints = 40;
// Unknown commands and stray lines reported one by one; the rest are counted.
constexpr int kMaxIgnoredReported = 5;

std::string EchoedText(const std::string& raw) {
  const std::string text = DecodeScriptText(raw, false);
  std::string out = "\"";
  std::size_t shown = 0;
  for (std::size_t i = 0; i < text.size();) {
    if (shown == kMaxEchoedCodePoints) {
      out += "...";
      break;
    }
    const auto c = static_cast<unsigned char>(text[i]);
    std::size_t len = Utf8SequenceLength(text, i);
    if (len == 0) len = 1;  // cannot happen after decoding; one byte at a time then
    if (c < 0x20 || c == 0x7F) {
      static const char kHex[] = "0123456789ABCDEF";
      out += "\\x";
      out += kHex[c >> 4];
      out += kHex[c & 0xF];
    } else {
      out.append(text, i, len);
    }
    i += len;
    ++shown;
  }
  return out + "\"";
}

bool EndsWithNoCase(const std::string& text, const char* suffix) {
  const std::size_t n = std::strlen(suffix);
  if (text.size() < n) return false;
  for (std::size_t i = 0; i < n; ++i) {
    char c = text[text.size() - n + i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != suffix[i]) return false;
  }
  return true;
}

// The warnings of one parse, each with its line; unknown commands and stray lines are
// reported one by one up to kMaxIgnoredReported, and the rest counted.
class ScriptWarnings {
 public:
  explicit ScriptWarnings(std::vector<std::string>& warnings) : m_warnings(warnings) {}

  void Warn(int line, const std::string& text) {
    m_warnings.push_back("line " + std::to_string(line) + ": " + text);
  }
  // Counts one more ignored line: true while they are still reported one by one.
  bool CountIgnored() { return ++m_ignored <= kMaxIgnoredReported; }
  void Ignore(int line, const std::string& keyword, const char* what) {
    if (!CountIgnored()) return;
    Warn(line, keyword.empty() ? std::string("text outside a command is ignored")
                               : what + std::string(" ") + EchoedText(keyword) + " is ignored");
  }
  void SummariseIgnored() {
    if (m_ignored > kMaxIgnoredReported) {
      m_warnings.push_back(std::to_string(m_ignored - kMaxIgnoredReported) +
                           " more unknown commands or stray lines were ignored");
    }
  }

 private:
  std::vector<std::string>& m_warnings;
  int m_ignored = 0;
};

bool IsDocumentSetting(const std::string& keyword) {
  return keyword == "REPORT_FILENAME" || keyword == "TYPE" || keyword == "DEFAULT_LINESPACING" ||
         keyword == "DEFAULT_SPACE_BEFORE" || keyword == "DEFAULT_SPACE_AFTER";
}

bool FieldNumber(const std::vector<Field>& fields, std::size_t i, double& value) {
  return i < fields.size() && ReadsAsNumber(fields[i].raw, value);
}

// A setting of the document, before BEGIN_REPORT. False, with the error, for a script that
// cannot be read; a setting that is only wrong is warned about and left out.
bool ReadDocumentSetting(const std::string& keyword, const std::vector<Field>& fields, int line,
                         ReportScript& script, bool& haveFileName, std::string& error,
                         ScriptWarnings& w) {
  if (keyword == "REPORT_FILENAME") {
    if (fields.empty() || fields[0].raw.empty()) {
      w.Warn(line, "REPORT_FILENAME without a file name");
      return true;
    }
    script.documentPath = DecodeScriptText(fields[0].raw, false);
    // The system would see only the name up to the NUL: another file than the one named.
    if (script.documentPath.find('\0') != std::string::npos) {
      error = "line " + std::to_string(line) + ": the document name holds a NUL byte";
      return false;
    }
    haveFileName = true;
  } else if (keyword == "TYPE") {
    const std::string type = fields.empty() ? std::string() : fields[0].raw;
    if (type == "docx") {
      script.type = DocumentType::kDocx;
    } else if (type == "xlsx") {
      script.type = DocumentType::kXlsx;
    } else {
      error = "line " + std::to_string(line) + ": unknown document type " + EchoedText(type);
      return false;
    }
  } else {
    double value = 0;
    if (!FieldNumber(fields, 0, value)) {
      w.Warn(line, keyword + " needs a number");
      return true;
    }
    (keyword == "DEFAULT_LINESPACING"    ? script.lineSpacing
     : keyword == "DEFAULT_SPACE_BEFORE" ? script.spaceBefore
                                         : script.spaceAfter) = value;
  }
  return true;
}

// A command of the report's body into c; false when it is left out (warned about).
bool ReadBodyCommand(const std::string& keyword, const std::vector<Field>& fields, int line,
                     ScriptCommand& c, ScriptWarnings& w) {
  auto text = [](const Field& f, bool cell) { return DecodeScriptText(f.raw, cell); };
  c.line = line;
  if (keyword == "WRITE_HEADING") {
    c.kind = CommandKind::kHeading;
    c.text = fields.empty() ? std::string() : text(fields[0], false);
    c.level = 1;
    if (fields.size() < 2 || !ReadInt(fields[1].raw, c.level)) {
      w.Warn(line, "WRITE_HEADING without a level is written at level 1");
      c.level = 1;
    }
  } else if (keyword == "WRITE_PARAGRAPH") {
    c.kind = CommandKind::kParagraph;
    c.text = fields.empty() ? std::string() : text(fields[0], false);
  } else if (keyword == "DATA" || keyword == "DATA_NEXT_ROW" || keyword == "WRITE_TABLE") {
    c.kind = keyword == "DATA"            ? CommandKind::kData
             : keyword == "DATA_NEXT_ROW" ? CommandKind::kDataNextRow
                                          : CommandKind::kWriteTable;
    for (const Field& f : fields) c.cells.push_back(text(f, true));
  } else if (keyword == "WRITE_TO_SHEET") {
    c.kind = CommandKind::kWriteToSheet;
    if (fields.size() < 2 || !ReadInt(fields[0].raw, c.row) || !ReadInt(fields[1].raw, c.column) ||
        c.row < 1 || c.column < 1) {
      w.Warn(line, "WRITE_TO_SHEET without a valid cell: the block goes to the next free row");
      c.row = 0;
      c.column = 0;
    }
  } else if (keyword == "ADD_PICTURE") {
    c.kind = CommandKind::kPicture;
    c.text = fields.empty() ? std::string() : text(fields[0], false);
    if (fields.size() >= 3 && fields[1].raw == "INCHES") {
      if (!FieldNumber(fields, 2, c.inches) || c.inches < 0) {
        w.Warn(line, "ADD_PICTURE with an unreadable width: natural size");
        c.inches = 0;
      }
    }
  } else if (keyword == "CHANGE_MARGIN") {
    c.kind = CommandKind::kChangeMargin;
    bool ok = fields.size() == 4;
    for (std::size_t i = 0; ok && i < 4; ++i)
      ok = FieldNumber(fields, i, c.margins[i]) && c.margins[i] >= 0;
    if (!ok) {
      w.Warn(line, "CHANGE_MARGIN needs four margins in inches; ignored");
      return false;
    }
  } else if (keyword == "CHANGE_ORIENTATION") {
    c.kind = CommandKind::kChangeOrientation;
  } else {
    w.Ignore(line, keyword, "unknown command");
    return false;
  }
  return true;
}

// A whole script names its document, begins and ends its report and has a type, given or
// taken from the document's name.
bool CheckWholeScript(ReportScript& script, bool haveFileName, bool begun, bool ended,
                      std::string& error) {
  if (!haveFileName) {
    error = "the script names no document (REPORT_FILENAME)";
    return false;
  }
  if (!begun) {
    error = "the script has no BEGIN_REPORT";
    return false;
  }
  if (!ended) {
    error = "the script has no END_REPORT (it may not have been written completely)";
    return false;
  }
  if (script.type == DocumentType::kUnknown) {
    if (EndsWithNoCase(script.documentPath, ".docx")) {
      script.type = DocumentType::kDocx;
    } else if (EndsWithNoCase(script.documentPath, ".xlsx")) {
      script.type = DocumentType::kXlsx;
    } else {
      error = "the script gives no TYPE and the document name ends in neither .docx nor .xlsx";
      return false;
    }
  }
  return true;
}

}  // namespace

bool ReadsAsNumber(const std::string& text, double& value) {
  if (text.empty()) return false;
  const char* end = text.data() + text.size();
  const auto r = std::from_chars(text.data(), end, value);
  return r.ec == std::errc() && r.ptr == end && std::isfinite(value);
}

std::string DecodeScriptText(const std::string& bytes, bool cell) {
  std::string out;
  out.reserve(bytes.size());
  for (std::size_t i = 0; i < bytes.size();) {
    const std::size_t len = Utf8SequenceLength(bytes, i);
    if (len > 0) {
      out.append(bytes, i, len);
      i += len;
      continue;
    }
    const auto byte = static_cast<unsigned char>(bytes[i++]);
    if (cell && byte == kCellQuote) {
      out += '"';
    } else {
      AppendCp1252AsUtf8(out, byte);
    }
  }
  return out;
}

bool ParseReportScript(const std::string& bytes, ReportScript& script, std::string& error,
                       std::vector<std::string>& warnings) {
  script = ReportScript();
  Tokenizer in(bytes);
  ScriptWarnings w(warnings);
  bool haveFileName = false;
  bool begun = false;
  bool ended = false;
  bool first = true;

  while (!ended && in.NextCommand()) {
    const int line = in.line();
    const std::string keyword = in.Keyword();
    if (first && keyword == "KDTA") {  // the format line "KDTA Report 1.1"
      first = false;
      in.SkipLine();
      continue;
    }
    first = false;

    if (keyword == "TABLE_STYLE") {
      ScriptCommand c;
      c.kind = CommandKind::kTableStyle;
      c.line = line;
      c.text = DecodeScriptText(in.StyleField(), false);
      if (begun) script.commands.push_back(std::move(c));
      continue;
    }

    const std::vector<Field> fields = in.Fields();
    if (IsDocumentSetting(keyword)) {
      if (begun) {
        w.Warn(line, keyword + " after BEGIN_REPORT is ignored");
      } else if (!ReadDocumentSetting(keyword, fields, line, script, haveFileName, error, w)) {
        w.SummariseIgnored();
        return false;
      }
      continue;
    }
    if (keyword == "BEGIN_REPORT") {
      begun = true;
      continue;
    }
    if (!begun) {
      if (keyword.empty()) {
        w.Ignore(line, keyword, "");
      } else if (w.CountIgnored()) {
        w.Warn(line, EchoedText(keyword) + " before BEGIN_REPORT is ignored");
      }
      continue;
    }
    if (keyword == "END_REPORT") {
      ended = true;
      continue;
    }

    ScriptCommand c;
    if (ReadBodyCommand(keyword, fields, line, c, w)) script.commands.push_back(std::move(c));
  }
  w.SummariseIgnored();
  return CheckWholeScript(script, haveFileName, begun, ended, error);
}

}  // namespace report_program
