// The scripted AOP editors for tests: each series or irregular-channel edit answers from
// its script (an edit applied to a copy, then OK or Cancel), the validation window and the
// beep are recorded. Installs itself while it lives. Header-only: the AOP test suites link the
// AOP libraries, the shared test support does not.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "aop_data/aop_editors.h"
#include "channel/channel_section.h"
#include "foundation/numbers/xy_series.h"

namespace qv7test {

class ScriptedAopEditors : public AOP::AopEditors {
 public:
  using SeriesEdit = std::function<void(XYSeries::EXYSeries&)>;

  ScriptedAopEditors() { AOP::SetAopEditors(this); }
  ~ScriptedAopEditors() override {
    AOP::SetAopEditors(nullptr);
    EXPECT_TRUE(m_script.empty()) << m_script.size() << " scripted series edits never came";
    EXPECT_TRUE(m_channelScript.empty())
        << m_channelScript.size() << " scripted channel edits never came";
  }
  ScriptedAopEditors(const ScriptedAopEditors&) = delete;
  ScriptedAopEditors& operator=(const ScriptedAopEditors&) = delete;

  // The next series edit applies the edit to a copy and presses OK.
  ScriptedAopEditors& ExpectSeriesOk(SeriesEdit edit) {
    m_script.push_back({std::move(edit), true});
    return *this;
  }
  // The next series edit applies the edit to a copy and presses Cancel.
  ScriptedAopEditors& ExpectSeriesCancel(SeriesEdit edit = nullptr) {
    m_script.push_back({std::move(edit), false});
    return *this;
  }

  using ChannelEdit = std::function<void(TailwaterChannelData&)>;
  // What the irregular-channel editor was opened with.
  struct ChannelCall {
    const TailwaterChannelData* channel;
    bool lastSection;
    bool perStationN;
  };

  // The next irregular-channel edit applies the edit to a copy and presses OK or Cancel.
  ScriptedAopEditors& ExpectChannel(bool ok, ChannelEdit edit = nullptr) {
    m_channelScript.push_back({std::move(edit), ok});
    return *this;
  }

  bool EditIrregularTailwaterChannel(TailwaterChannelData& channel, bool lastSection,
                                     bool perStationN) override {
    m_channelCalls.push_back({&channel, lastSection, perStationN});
    if (m_channelScript.empty()) {
      ADD_FAILURE() << "unexpected irregular-channel editor";
      return false;
    }
    ChannelStep step = m_channelScript.front();
    m_channelScript.pop_front();
    TailwaterChannelData copy = channel;
    if (step.edit) step.edit(copy);
    if (step.ok) channel = copy;
    return step.ok;
  }
  const std::vector<ChannelCall>& channelCalls() const { return m_channelCalls; }

  bool EditXYSeries(XYSeries::EXYSeries& series) override {
    m_seriesShown.push_back(series);
    if (m_script.empty()) {
      ADD_FAILURE() << "unexpected series editor: " << series.GetSeriesName();
      return false;
    }
    Step step = m_script.front();
    m_script.pop_front();
    XYSeries::EXYSeries copy = series;
    if (step.edit) step.edit(copy);
    if (step.ok) series = copy;
    return step.ok;
  }
  void ShowDataValidateDialog(const AOP::EDataErrorList& list) override {
    m_shown.push_back(list);
    m_events.push_back("show");
  }
  void CloseDataValidateDialog() override { m_events.push_back("close"); }
  void Beep() override { m_events.push_back("beep"); }

  const std::vector<XYSeries::EXYSeries>& seriesShown() const { return m_seriesShown; }
  const std::vector<AOP::EDataErrorList>& validationShown() const { return m_shown; }
  // "beep", "show" and "close" in the order they happened.
  const std::vector<std::string>& events() const { return m_events; }

 private:
  struct Step {
    SeriesEdit edit;
    bool ok;
  };
  struct ChannelStep {
    ChannelEdit edit;
    bool ok;
  };
  std::deque<Step> m_script;
  std::deque<ChannelStep> m_channelScript;
  std::vector<ChannelCall> m_channelCalls;
  std::vector<XYSeries::EXYSeries> m_seriesShown;
  std::vector<AOP::EDataErrorList> m_shown;
  std::vector<std::string> m_events;
};

}  // namespace qv7test
