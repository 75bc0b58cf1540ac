/*
 * Models the text edits, the numeric edits and a combo box of a dialog. User input in TypeChar and
 * Paste is joined with the current text by Candidate, filtered, and applied by ReplaceByUser,
 * which updates a linked partner and then sends EN_CHANGE to the owner; text set by the program
 * goes through SetTextQuietly and sends no such command. A numeric edit keeps its value apart from
 * its text: while focused it is read from the text, and on focus loss CommitText stores it and
 * UpdateText rewrites the text. CEditZOLTInt replaces the value, range and parsing steps with int
 * versions.
 */
#include "ui/dialog/edit_controls.h"

#include <algorithm>
#include <cmath>

#include "foundation/text/card_format.h"
#include "platform/desktop/clipboard.h"
#include "platform/desktop/text_metrics.h"
#include "ui/number_text.h"

namespace {

// A local static is built at first use, so the query can be set or read however early. All edits
// share it.
KeyStateQuery& KeyQuery() {
  static KeyStateQuery query;
  return query;
}

// The typing filter of the numeric edits: the space, every letter but e and E, and the marks.
std::string RejectedSet(bool integer) {
  // The digits, plus, minus, e and E stay out of the set for both kinds of edit; the point is
  // rejected only for integers.
  std::string set = " ";
  for (char c = 'a'; c <= 'z'; ++c)
    if (c != 'e') set += c;
  for (char c = 'A'; c <= 'Z'; ++c)
    if (c != 'E') set += c;
  set += "`~!@#$%^&*()_=[]\\;',/{}|:\"<>?";
  if (integer) set += '.';
  return set;
}

bool IsSignOrNumberMark(char c) { return c == '+' || c == '-' || c == '.' || c == 'e' || c == 'E'; }

// A double truncated to int, saturating instead of overflowing.
int TruncateToInt(double value) {
  // NaN fails both comparisons below and would reach the cast, whose result is then undefined.
  if (std::isnan(value)) return 0;
  // The bounds are tested as doubles before the cast: 3e9 gives INT_MAX, while -2.7 is in range
  // and gives -2.
  if (value <= static_cast<double>(INT_MIN)) return INT_MIN;
  if (value >= static_cast<double>(INT_MAX)) return INT_MAX;
  return static_cast<int>(value);
}

template <class T>
T Clamp(T value, T low, T high) {
  if (value < low) return low;
  if (value > high) return high;
  return value;
}

// The focused text read live: clamped, 0 when it reads as no number.
template <class T>
T LiveValue(const std::string& text, T low, T high, bool (*parse)(const std::string&, T&)) {
  T value{};
  // The 0 for an unreadable text is not clamped: with a range of 5 to 10, "-" reads as 0 but "3"
  // reads as 5.
  if (!parse(text, value)) return T{};
  if (value >= high) return high;
  if (value < low) return low;
  return value;
}

// Focus loss: a changed text parsed into the value (an unreadable one keeps it), clamped.
template <class T>
void CommitValue(const std::string& text, const std::string& saved, T& value, T low, T high,
                 bool (*parse)(const std::string&, T&)) {
  // Text that was not edited must not be parsed back, as it may show fewer digits than the value
  // holds: 1.23456 shown as 1.23 would become 1.23 merely by passing the focus through.
  if (text == saved) return;
  T read{};
  if (parse(text, read)) value = read;
  value = Clamp(value, low, high);
}

}  // namespace

void SetKeyStateQuery(KeyStateQuery query) { KeyQuery() = std::move(query); }

// With no query installed every key counts as up.
bool IsKeyHeldDown(int key) { return KeyQuery() && KeyQuery()(key); }

// Accepts unfinished numbers such as "", "-" and "1e", since it runs while the user is still
// typing. "1.5e-3" passes; "1-2", "1.2.3" and "1e2.5" fail. Other characters are not looked at, so
// callers pair it with a character set.
bool PassesNumberSyntax(const std::string& text) {
  bool stop = false;
  bool exponent = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '+' || c == '-') {
      // A sign may stand first or straight after the exponent letter. The test of i also keeps the
      // look back inside the text.
      if (i != 0 && !(text[i - 1] == 'e' || text[i - 1] == 'E')) return false;
    } else if (c == '.') {
      if (stop || exponent) return false;
      stop = true;
    } else if (c == 'e' || c == 'E') {
      if (exponent) return false;
      exponent = true;
    }
  }
  return true;
}

// ---------------------------------------------------------------- CEditZOLT

CEditZOLT::CEditZOLT(int id, std::string text, ControlRect rect, unsigned style)
    : CEditControl(id, std::move(text), rect, style) {
  SetReportsMouseMoves(true);
}

bool CEditZOLT::SetWindowText(const std::string& text) {
  SetTextQuietly(text);
  return true;
}

void CEditZOLT::SetDoubleValue(double value, int precision) {
  SetWindowText(NumberToText(value, precision, kNumberWidthDouble, 0));
}

void CEditZOLT::SetIntValue(int value) { SetWindowText(std::to_string(value)); }

// Takes the ends in either order and cuts them to the text: in a text of 5, (9, 2) selects 2 to 5.
// A negative end counts as 0, so (0, -1) selects nothing instead of everything.
void CEditZOLT::SetSel(int start, int end) {
  const int length = static_cast<int>(Text().size());
  m_selStart = Clamp(std::min(start, end), 0, length);
  m_selEnd = Clamp(std::max(start, end), 0, length);
}

// The text is set first because SetSel measures the current text.
void CEditZOLT::SetTextQuietly(const std::string& text) {
  SetText(text);
  const int end = static_cast<int>(text.size());
  SetSel(end, end);
}

// The text as it would be with the selection replaced: "12345" with 1 to 3 selected and the piece
// "9" gives "1945". The ends are cut again in case the text has become shorter since they were
// set.
std::string CEditZOLT::Candidate(const std::string& piece) const {
  std::string text = Text();
  const size_t start =
      static_cast<size_t>(std::min<int>(m_selStart, static_cast<int>(text.size())));
  const size_t end = static_cast<size_t>(std::min<int>(m_selEnd, static_cast<int>(text.size())));
  return text.substr(0, start) + piece + text.substr(end);
}

// The caret moves even when the text stays the same, but only a real change is reported. The
// partner is updated first, so the owner's handler for EN_CHANGE already finds it in step.
void CEditZOLT::ReplaceByUser(const std::string& text, int caret) {
  const bool changed = text != Text();
  SetText(text);
  SetSel(caret, caret);
  if (!changed) return;
  OnReflectedChange();
  if (Owner()) Owner()->OnCommand(Id(), EN_CHANGE);
}

bool CEditZOLT::TypeChar(char character) {
  if (IsReadOnly() || !AllowsTyped(character)) return false;
  const std::string candidate = Candidate(std::string(1, character));
  // Names the base class on purpose to run only its own limits; the numeric rules have been
  // applied through AllowsTyped.
  if (!CEditControl::Accepts(candidate)) return false;
  ReplaceByUser(candidate, m_selStart + 1);
  return true;
}

bool CEditZOLT::Paste() {
  if (IsReadOnly()) return false;
  const std::string clip = GetClipboardText();
  // An empty clipboard leaves the selection in place instead of deleting it.
  if (clip.empty() || !AllowsPasted(clip)) return false;
  const std::string candidate = Candidate(clip);
  if (!CEditControl::Accepts(candidate)) return false;
  ReplaceByUser(candidate, m_selStart + static_cast<int>(clip.size()));
  return true;
}

void CEditZOLT::EditKeyResult(const std::string& text, int caret) {
  if (IsReadOnly()) return;
  ReplaceByUser(text, caret);
}

void CEditZOLT::ReplaceTextByUser(const std::string& text) {
  ReplaceByUser(text, static_cast<int>(text.size()));
}

// True means the key is used up here. Return gives false, so the dialog still handles it.
bool CEditZOLT::PreTranslateKey(int key) {
  if (key == kKeyCodeReturn) {
    // Losing the focus commits a numeric edit before the default button reads it.
    if (!IsMultiLine() && Owner()) Owner()->UserBlur();
    return false;
  }
  if (key == kKeyCodeEscape) {
    // Escape works in two steps: the first press restores the text held since the focus came, and
    // the next finds nothing to restore and goes on to the dialog.
    if (Text() == m_savedText) return false;  // the dialog cancels
    ReplaceByUser(m_savedText, static_cast<int>(m_savedText.size()));
    return true;
  }
  return false;
}

// The text saved on gaining the focus is what Escape goes back to and what the numeric edits
// compare with when they commit.
void CEditZOLT::OnFocusChange(bool gaining) {
  if (gaining) {
    m_savedText = Text();
    if (IsKeyHeldDown(kKeyCodeTab)) SetSel(0, static_cast<int>(Text().size()));
    m_focused = true;
  } else {
    // Restores without a notification, unlike the Escape key in PreTranslateKey.
    if (IsKeyHeldDown(kKeyCodeEscape)) SetTextQuietly(m_savedText);
    m_focused = false;
  }
}

// ---------------------------------------------------------------- CEditZOLTFloat

CEditZOLTFloat::CEditZOLTFloat(int id, std::string text, ControlRect rect, unsigned style)
    : CEditZOLTFloat(id, std::move(text), rect, style, false) {}

CEditZOLTFloat::CEditZOLTFloat(int id, std::string text, ControlRect rect, unsigned style,
                               bool integer)
    : CEditZOLT(id, std::move(text), rect, style),
      m_rejected(RejectedSet(integer)),
      m_accepted(integer ? "1234567890+-eE" : "1234567890-+eE.") {}

bool CEditZOLTFloat::InAcceptedSet(const std::string& text) const {
  return text.find_first_not_of(m_accepted) == std::string::npos;
}

bool CEditZOLTFloat::Accepts(const std::string& text) const {
  return InAcceptedSet(text) && PassesNumberSyntax(text) && CEditControl::Accepts(text);
}

bool CEditZOLTFloat::SetWindowText(const std::string& text) {
  // Setting the same text again leaves the caret and selection where they are.
  if (text == Text()) return true;
  if (!InAcceptedSet(text) || !PassesNumberSyntax(text)) return false;
  SetTextQuietly(text);
  return true;
}

bool CEditZOLTFloat::AllowsTyped(char character) const {
  if (m_rejected.find(character) != std::string::npos) return false;
  // In an empty text a single mark is always a valid beginning, so the syntax is tested only when
  // there is text around it.
  if (IsSignOrNumberMark(character) && !Text().empty())
    return PassesNumberSyntax(Candidate(std::string(1, character)));
  return true;
}

bool CEditZOLTFloat::AllowsPasted(const std::string& text) const {
  if (!InAcceptedSet(text)) return false;
  return Text().empty() || PassesNumberSyntax(Candidate(text));
}

void CEditZOLTFloat::SetDoubleValue(double value, int precision) {
  m_value = Clamp(value, m_min, m_max);
  // A negative precision means keep the present one.
  if (precision >= 0) m_precision = precision;
  UpdateText();
}

void CEditZOLTFloat::SetIntValue(int value) { SetDoubleValue(value, m_precision); }

// The bounds may come in either order: a value of 12 with the range (10, 0) becomes 10. The text
// is rewritten only if the value had to move.
void CEditZOLTFloat::SetRange(double a, double b) {
  m_min = std::min(a, b);
  m_max = std::max(a, b);
  const double clamped = Clamp(m_value, m_min, m_max);
  if (clamped == m_value) return;
  m_value = clamped;
  UpdateText();
}

void CEditZOLTFloat::SetIntRange(int a, int b) { SetRange(a, b); }

void CEditZOLTFloat::UpdateText() {
  SetWindowText(NumberToText(m_value, m_precision, kNumberWidthDouble, 0));
}

double CEditZOLTFloat::GetDoubleValue() const {
  return IsFocused() ? LiveValue(Text(), m_min, m_max, StringToDouble) : m_value;
}

void CEditZOLTFloat::CommitText() {
  CommitValue(Text(), m_savedText, m_value, m_min, m_max, StringToDouble);
}

void CEditZOLTFloat::OnFocusChange(bool gaining) {
  if (gaining) {
    CEditZOLT::OnFocusChange(true);
    // UpdateText may replace the text and put the caret at its end, so the selection for Tab is
    // made again and the saved text taken anew. Otherwise the rewritten text could look like an
    // edit when the focus leaves.
    UpdateText();
    if (IsKeyHeldDown(kKeyCodeTab)) SetSel(0, static_cast<int>(Text().size()));
    m_savedText = Text();
    return;
  }
  // The commit has to run before the text is rewritten from the value. With a range of 0 to 10, a
  // typed "25" is stored as 10 and then shown as 10; an unreadable text gives way to the old
  // value.
  if (!IsKeyHeldDown(kKeyCodeEscape)) CommitText();
  CEditZOLT::OnFocusChange(false);
  UpdateText();
}

void CEditZOLTFloat::LinkPartner(int partnerId) {
  m_partnerId = partnerId;
  // Pushes at once, so that the two controls agree from the moment of linking. An id of 0 or less
  // means no partner.
  PushToPartner();
}

void CEditZOLTFloat::OnReflectedChange() { PushToPartner(); }

PartnerValueData CEditZOLTFloat::PartnerValue() const {
  PartnerValueData data;
  data.kind = PartnerValueData::kDouble;
  data.doubleValue = GetDoubleValue();
  data.precision = m_precision;
  return data;
}

void CEditZOLTFloat::PushToPartner() {
  if (!Owner() || m_partnerId <= 0) return;
  const PartnerValueData data = PartnerValue();
  DialogControl* partner = Owner()->GetControl(m_partnerId);
  if (!partner) return;
  // The cast also matches CEditZOLTInt, which derives from this class. A plain CEditZOLT or a
  // CComboBoxZOLT matches neither branch and is left as it is.
  if (auto* numeric = dynamic_cast<CEditZOLTFloat*>(partner)) {
    numeric->ReceivePartnerValue(data);
  } else if (!dynamic_cast<CEditZOLT*>(partner) && !dynamic_cast<CComboBoxZOLT*>(partner)) {
    // A control of the platform's own kind: its text is set directly.
    partner->SetText(data.kind == PartnerValueData::kInt
                         ? std::to_string(data.intValue)
                         : NumberToText(data.doubleValue, data.precision, kNumberWidthDouble, 0));
  }
}

void CEditZOLTFloat::ReceivePartnerValue(const PartnerValueData& data) {
  const int partner = m_partnerId;
  // Two edits may be linked to each other, so the link stays cut until the owner's handler has run
  // as well, and is then restored.
  m_partnerId = 0;  // the change made here is not pushed back
  const std::string before = Text();
  ApplyPartnerValue(data);
  if (Text() != before && Owner()) Owner()->OnCommand(Id(), EN_CHANGE);
  m_partnerId = partner;
}

void CEditZOLTFloat::ApplyPartnerValue(const PartnerValueData& data) {
  switch (data.kind) {
    case PartnerValueData::kInt: SetIntValue(data.intValue); break;
    // The sender's precision comes along, so both edits show the same number of decimals.
    case PartnerValueData::kDouble: SetDoubleValue(data.doubleValue, data.precision); break;
    default: SetDoubleValue(CardAtof(data.text), -1); break;
  }
}

// ---------------------------------------------------------------- CEditZOLTInt

CEditZOLTInt::CEditZOLTInt(int id, std::string text, ControlRect rect, unsigned style)
    : CEditZOLTFloat(id, std::move(text), rect, style, true) {}

// The fraction is cut off, not rounded: 2.9 becomes 2. The precision has no meaning here.
void CEditZOLTInt::SetDoubleValue(double value, int) { SetIntValue(TruncateToInt(value)); }

void CEditZOLTInt::SetIntValue(int value) {
  m_intValue = Clamp(value, m_intMin, m_intMax);
  UpdateText();
}

void CEditZOLTInt::SetRange(double a, double b) { SetIntRange(TruncateToInt(a), TruncateToInt(b)); }

// Works on the int bounds and value kept by this class, with the same rules as the SetRange of the
// base class.
void CEditZOLTInt::SetIntRange(int a, int b) {
  m_intMin = std::min(a, b);
  m_intMax = std::max(a, b);
  const int clamped = Clamp(m_intValue, m_intMin, m_intMax);
  if (clamped == m_intValue) return;
  m_intValue = clamped;
  UpdateText();
}

void CEditZOLTInt::UpdateText() { SetWindowText(std::to_string(m_intValue)); }

int CEditZOLTInt::GetIntValue() const {
  return IsFocused() ? LiveValue(Text(), m_intMin, m_intMax, StringToInt) : m_intValue;
}

void CEditZOLTInt::CommitText() {
  CommitValue(Text(), m_savedText, m_intValue, m_intMin, m_intMax, StringToInt);
}

// Sends the number as an int, so another integer edit receives it without going through a double.
PartnerValueData CEditZOLTInt::PartnerValue() const {
  PartnerValueData data;
  data.kind = PartnerValueData::kInt;
  data.intValue = GetIntValue();
  return data;
}

void CEditZOLTInt::ApplyPartnerValue(const PartnerValueData& data) {
  switch (data.kind) {
    case PartnerValueData::kInt: SetIntValue(data.intValue); break;
    case PartnerValueData::kDouble: SetDoubleValue(data.doubleValue, -1); break;
    default: SetIntValue(CardAtoi(data.text)); break;
  }
}

// ---------------------------------------------------------------- CComboBoxZOLT

CComboBoxZOLT::CComboBoxZOLT(int id, std::string text, ControlRect rect, unsigned style)
    : CListControl(ControlKind::kComboBox, id, std::move(text), rect, style) {
  SetReportsMouseMoves(true);
}

// Starts from the control's own width, so the list never gets narrower than the control. With a
// width of 100, an item 90 wide, edges of 2 and a scroll bar of 17, it becomes 90 + 4 + 17 = 111.
// It is measured afresh on each call, so it shrinks again once long items are gone.
int CComboBoxZOLT::OnDropDown(int edgeWidth, int scrollBarWidth) {
  int width = Rect().width;
  for (const std::string& item : Items())
    width = std::max(width, GetTextMetrics().TextWidth(item, kFontWeightNormal) + 2 * edgeWidth +
                                scrollBarWidth);
  m_droppedWidth = width;
  return width;
}
