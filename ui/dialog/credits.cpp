#include "ui/dialog/credits.h"

#include "platform/system/timer_service.h"

const char* const kCreditsResourceIdPrefix = "__RC_ID__";

namespace {
constexpr int kHeadingHeight = 21;
constexpr int kTitleHeight = 19;
constexpr int kSubtitleHeight = 17;
constexpr int kBodyHeight = 15;  // also the gap of an empty line
constexpr int kBoldWeight = 700;
constexpr int kThinWeight = 100;
}  // namespace

CCredits::CCredits(int id, std::string text, ControlRect rect, unsigned style)
    : DialogControl(ControlKind::kCredits, id, std::move(text), rect, style) {}

CCredits::~CCredits() {
  if (m_timerRunning) StopTimer(this, kTimerId);
}

void CCredits::AddLine(const std::string& textWithStyle) { m_lines.push_back(textWithStyle); }

void CCredits::AddBlankLine() { m_lines.emplace_back(); }

void CCredits::AddBitmapLine(int resourceId) {
  m_lines.push_back(kCreditsResourceIdPrefix + std::to_string(resourceId) + kCreditsBitmap);
}

CreditsLine CCredits::StyleOf(const std::string& line, const CCredits& c) {
  CreditsLine out;
  if (line.empty()) {
    out.kind = CreditsLineKind::kGap;
    out.height = kBodyHeight;
    return out;
  }
  const char last = line.back();
  const std::string stripped = line.substr(0, line.size() - 1);
  auto text = [&](CreditsLineKind kind, int height, ColorRef color, int weight, bool underline) {
    out.kind = kind;
    out.text = stripped;
    out.height = height;
    out.color = color;
    out.weight = weight;
    out.underline = underline;
  };
  switch (last) {
    case kCreditsHeading:
      text(CreditsLineKind::kHeading, kHeadingHeight, c.m_headingColor, kBoldWeight, true);
      break;
    case kCreditsTitle:
      text(CreditsLineKind::kTitle, kTitleHeight, c.m_titleColor, kBoldWeight, false);
      break;
    case kCreditsSubtitle:
      text(CreditsLineKind::kSubtitle, kSubtitleHeight, c.m_subtitleColor, kBoldWeight, false);
      break;
    case kCreditsBody:
      text(CreditsLineKind::kBody, kBodyHeight, c.m_bodyColor, kThinWeight, false);
      break;
    case kCreditsBitmap:
      out.kind = CreditsLineKind::kBitmap;
      out.bitmap = stripped;
      break;
    default:
      // No style character: body text, drawn whole.
      text(CreditsLineKind::kBody, kBodyHeight, c.m_bodyColor, kThinWeight, false);
      out.text = line;
      break;
  }
  return out;
}

void CCredits::LoadNextLine() {
  // A bitmap that cannot be found has no rows: the next line follows without a gap. Every
  // line is tried once at most, so credits of missing bitmaps alone come to rest.
  for (size_t attempt = 0; attempt <= m_lines.size(); ++attempt) {
    const std::string line =
        m_lines.empty() ? std::string() : m_lines[static_cast<size_t>(m_nextIndex)];
    m_currentIndex = m_lines.empty() ? -1 : m_nextIndex;
    ++m_nextIndex;
    m_current = StyleOf(line, *this);
    if (m_current.kind == CreditsLineKind::kBitmap) {
      int width = 0, height = 0;
      if (!m_lookup || !m_lookup(m_current.bitmap, width, height)) width = height = 0;
      m_current.bitmapWidth = width;
      m_current.height = height;
    }
    if (m_nextIndex >= static_cast<int>(m_lines.size())) m_nextIndex = 0;
    m_rowsFed = 0;
    if (m_current.height > 0 || m_lines.empty()) return;
  }
}

bool CCredits::OnPaint() {
  if (m_initialised) return true;
  if (!IsVisible() || !m_windowShown) return false;
  if (m_timerRunning) StopTimer(this, kTimerId);
  m_timerRunning = false;
  if (!m_lines.empty()) {
    StartTimer(this, kTimerId, kIntervalMs, [this] { OnTimer(); });
    m_timerRunning = true;
  }
  m_nextIndex = 0;
  LoadNextLine();
  m_initialised = true;
  return true;
}

void CCredits::OnTimer() {
  if (!IsVisible() || !m_windowShown) return;  // the scrolling pauses
  ++m_rowsFed;
  if (m_tickHook) m_tickHook(CreditsTick{&m_current, m_rowsFed});
  if (m_rowsFed >= m_current.height) LoadNextLine();
  Changed();
}

void CCredits::OnDestroy() {
  m_lines.clear();
  if (m_timerRunning) StopTimer(this, kTimerId);
  m_timerRunning = false;
}
