/*
 * Measures text through an unowned service, or by fixed sizes when none is set.
 */
#include "platform/desktop/text_metrics.h"

namespace {
const TextMetricsService* g_textMetrics = nullptr;
}

int FixedTextMetrics::TextWidth(const std::string& text, int) const {
  int characters = 0;
  // Counts each UTF-8 lead byte: "é" is C3 A9, only C3 counts, so its width is 7.
  for (unsigned char byte : text)
    if ((byte & 0xC0) != 0x80) ++characters;  // continuation bytes belong to the character before
  return characters * kCharacterWidth;
}

int FixedTextMetrics::LineHeight(int) const { return kLineHeight; }

const TextMetricsService& GetTextMetrics() {
  static const FixedTextMetrics headless;
  return g_textMetrics != nullptr ? *g_textMetrics : headless;
}

void SetTextMetricsService(const TextMetricsService* service) { g_textMetrics = service; }
