// Text measurement as a replaceable service, used where a model sizes rows and columns to
// their text. The headless binding gives every character one fixed width, so sizes (and the
// dumps that show them) are the same on every machine; the Qt binding (gui/) measures with
// the real font.
#pragma once
#include <string>

constexpr int kFontWeightNormal = 400;
constexpr int kFontWeightBold = 700;

class TextMetricsService {
 public:
  virtual ~TextMetricsService() = default;
  // Width in pixels of one line of UTF-8 text at the weight (400 normal, 700 bold).
  virtual int TextWidth(const std::string& text, int weight) const = 0;
  // Height in pixels of one line, external leading included.
  virtual int LineHeight(int weight) const = 0;
};

class FixedTextMetrics : public TextMetricsService {
 public:
  static constexpr int kCharacterWidth = 7;  // px, any weight
  static constexpr int kLineHeight = 15;     // px

  // Counts characters, not bytes.
  int TextWidth(const std::string& text, int weight) const override;
  int LineHeight(int weight) const override;
};

// The headless binding when none is set.
const TextMetricsService& GetTextMetrics();
// Does not take ownership; nullptr restores the headless binding.
void SetTextMetricsService(const TextMetricsService* service);
