// The shared-memory service in process, on a plain buffer and a fake steady clock: the
// request grammar, the reply layout byte for byte, the answers' rules, the poll intervals
// and the time-out.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <iostream>
#include <memory>
#include <sstream>
#include <vector>

#include "foundation/units.h"
#include "host_fixture.h"
#include "platform/shared_memory.h"
#include "scripted_messages.h"

namespace host_service_test_file {

namespace {

using qv7test::kHostGuid;
using qv7test::kHostInlet;

const std::string kGuid = kHostGuid;

// A buffer of exactly the given size on the heap, so the sanitizer sees any byte past it.
class Buffer {
 public:
  explicit Buffer(std::size_t size, const std::string& text = std::string())
      : m_bytes(new char[size]()), m_region(m_bytes.get(), size) {
    Put(text);
  }
  void Put(const std::string& text) {
    std::memset(m_bytes.get(), 0, m_region.Size());
    std::memcpy(m_bytes.get(), text.data(), std::min(text.size(), m_region.Size()));
  }
  std::string Bytes() const { return std::string(m_bytes.get(), m_region.Size()); }
  SharedRegion& region() { return m_region; }

 private:
  std::unique_ptr<char[]> m_bytes;
  BufferRegion m_region;
};

class HostService : public qv7test::HostLinkTest {
 protected:
  void SetUp() override {
    HostLinkTest::SetUp();
    m_link.clock = [this] { return m_now; };
    m_link.view = &m_buffer.region();
    m_link.clockStart = m_now;
    m_link.currentTimeout = m_link.initialTimeout;
  }
  // One poll of the text.
  bool Poll(const std::string& text) {
    m_buffer.Put(text);
    return m_link.PollOnce();
  }
  std::string Reply() const {
    const std::string bytes = m_buffer.Bytes();
    return bytes.substr(0, bytes.find('\0'));
  }
  std::chrono::steady_clock::time_point m_now{std::chrono::hours(1000)};
  Buffer m_buffer{512};
  ESharedMemoryLink m_link;
};

std::string Blanks(std::size_t n) { return std::string(n, ' '); }

TEST_F(HostService, RequestsParseAlikeWhateverTheirDelimiters) {
  const char* const texts[] = {
      "QV7IN 6b1c2d3e-4f50-4a61-8b72-93a4b5c6d7e8 US ELEV HW 105.5 TW 101.2",
      "QV7IN,6b1c2d3e-4f50-4a61-8b72-93a4b5c6d7e8,US,ELEV,HW,105.5,TW,101.2",
      "QV7IN;6b1c2d3e-4f50-4a61-8b72-93a4b5c6d7e8;US;ELEV;HW;105.5;TW;101.2",
      "QV7IN/6b1c2d3e-4f50-4a61-8b72-93a4b5c6d7e8/US/ELEV/HW/105.5/TW/101.2",
      " \tQV7IN ,; 6b1c2d3e-4f50-4a61-8b72-93a4b5c6d7e8\t\tUS //ELEV;;HW , 105.5 TW 101.2 ",
      "qv7in 6b1c2d3e-4f50-4a61-8b72-93a4b5c6d7e8 TW 101.2 HW 105.5 US ELEV",
  };
  for (const char* text : texts) {
    ESharedMemoryLink link;
    link.siUnits = true;
    link.elevations = false;
    link.ParseRequest(text);
    EXPECT_EQ(link.command, kCommandIn) << text;
    EXPECT_EQ(link.guidText, kGuid) << text;
    EXPECT_FALSE(link.siUnits) << text;
    EXPECT_TRUE(link.elevations) << text;
    EXPECT_EQ(link.headwater, 105.5) << text;
    EXPECT_EQ(link.tailwater, 101.2) << text;
    EXPECT_FALSE(link.noTailwater) << text;
  }
}

TEST_F(HostService, GrammarEdges) {
  ESharedMemoryLink link;
  link.ParseRequest("QV7IN g1 SI DEPTH HW 3 TW 1");
  const struct {
    const char* text;
    int command;
    bool si;
    double hw, tw;
    bool noTailwater;
    const char* why;
  } cases[] = {
      {"qv7wait", kCommandWait, true, 3, 1, true, "any case; values persist"},
      {"QV7IN g1 hw 7 si", kCommandIn, true, 3, 1, true, "keywords are exact: hw and si ignored"},
      {"QV7IN g1 US HW 4 TW", kCommandIn, false, 4, 1, true, "TW without a value: no tailwater"},
      {"QV7IN g1 TW 2 HW", kCommandIn, false, 4, 2, false, "HW as the last token ends the parse"},
      {"QV7IN g1 HW abc", kCommandIn, false, 0, 2, true, "a value that is no number counts 0"},
      {"", kCommandIn, false, 0, 2, true, "no tokens: the command stays"},
      {"QV7STOPPED", kCommandOther, false, 0, 2, true, "an unknown word"},
  };
  for (const auto& c : cases) {
    link.ParseRequest(c.text);
    EXPECT_EQ(link.command, c.command) << c.why;
    EXPECT_EQ(link.siUnits, c.si) << c.why;
    EXPECT_FALSE(link.elevations) << c.why;
    EXPECT_EQ(link.headwater, c.hw) << c.why;
    EXPECT_EQ(link.tailwater, c.tw) << c.why;
    EXPECT_EQ(link.noTailwater, c.noTailwater) << c.why;
    EXPECT_EQ(link.guidText, "g1") << c.why;
  }
}

TEST_F(HostService, ReplyLayoutByteForByte) {
  // HW 105.5 over TW 101.2 with the law's a = 0.5: Q = (4.3 / 0.5)^1.5 = 25.2 cfs.
  const std::string request = "QV7IN " + kGuid + " US ELEV HW 105.5 TW 101.2";
  ASSERT_TRUE(Poll(request));
  const double exact = std::pow(4.3 / 0.5, 1.5);
  EXPECT_NEAR(m_link.resultFlow, exact, 1.5 * std::sqrt(4.3) / std::pow(0.5, 1.5) * 0.005);
  const std::string reply = "QV7OUT " + kGuid + " US FLOW " +
                            DoubleToStringFixed(m_link.resultFlow, 5) + " \t0 \t" + Blanks(76);
  const std::string bytes = m_buffer.Bytes();
  EXPECT_EQ(bytes.substr(0, reply.size()), reply);
  EXPECT_EQ(bytes[reply.size()], '\0') << "no NUL of its own; the buffer was zero";
  EXPECT_EQ(m_link.pollInterval, 1);
  EXPECT_TRUE(m_link.waitPending);
  EXPECT_EQ(m_link.currentTimeout, m_link.laterTimeout);

  // A longer request than its reply keeps its tail behind the reply.
  const std::string tail(200, 'x');
  ASSERT_TRUE(Poll(request + " " + tail));
  const std::string again = "QV7OUT " + kGuid + " US FLOW " +
                            DoubleToStringFixed(m_link.resultFlow, 5) + " \t0 \t" + Blanks(76);
  EXPECT_EQ(Reply(), again + tail.substr(tail.size() - (request.size() + 201 - again.size())));

  // Status 2: its token and 76 - 26 blanks.
  int call = 0;
  m_fake.law = [&](double q, double inlet, double) {
    return inlet + 0.5 * std::pow(q, 2.0 / 3.0) + (++call % 2 ? 0.3 : -0.3);
  };
  ESharedMemoryLink fresh;
  fresh.view = &m_buffer.region();
  m_buffer.Put("QV7IN " + kGuid + " HW 103");
  ASSERT_TRUE(fresh.PollOnce());
  EXPECT_EQ(Reply(), "QV7OUT " + kGuid + " US FLOW 0.00000 \t2 \tIterations_never_converged" +
                         Blanks(50));
}

TEST_F(HostService, ATornRequestIsReadAgainAfterThePause) {
  int pauses = 0;
  m_link.requestPause = [&] {
    ++pauses;
    m_buffer.Put("QV7IN " + kGuid + " US ELEV HW 105.5 TW 101.2");
  };
  ASSERT_TRUE(Poll("QV7IN " + kGuid + " US ELEV HW 1"));
  EXPECT_EQ(pauses, 1);
  EXPECT_EQ(m_link.headwater, 105.5);
  EXPECT_GT(m_link.resultFlow, 20.0);
}

TEST_F(HostService, AnswersRules) {
  const double f = ConvertUnits("cm", "ft", 1.5);   // ft of water that count as none
  auto ft = [](double m) { return ConvertUnits("m", "ft", m); };
  const double none = -1e300;   // no tailwater: the crossing's own channel
  const struct {
    std::string request;
    const char* units;
    double hw, tw;   // ft, as the answer must see them; hw 0: no flow is the answer
    const char* why;
  } cases[] = {
      {"QV7IN " + kGuid + " US ELEV HW 101.203 TW 101.2051", " US", 0, 0,
       "TW rounds to 101.21, above HW: no flow"},
      {"QV7IN " + kGuid + " ELEV HW 101.2 TW 101.2", " US", 0, 0, "TW equal to HW: no flow"},
      {"QV7IN " + kGuid + " HW " + DoubleToStringFixed(kHostInlet + f + 0.0009, 6) + " TW 99", " US",
       0, 0, "less than 1.5 cm + 0.001 ft over the inlet: no flow"},
      {"QV7IN " + kGuid + " HW " + DoubleToStringFixed(kHostInlet + f + 0.002, 6) + " TW 99", " US",
       kHostInlet + f + 0.002, 99.0, "just enough water"},
      {"QV7IN " + kGuid + " DEPTH HW 3 TW 1", " US", 103.0, 100.0,
       "depths over the inlet invert and the channel invert"},
      {"QV7IN " + kGuid + " SI ELEV HW 31.5 TW 30.3", " SI", ft(31.5),
       std::floor(ft(30.3) * 100 + 0.5) / 100, "metres in, cms out"},
      {"QV7IN " + kGuid + " ELEV HW 31.4", " SI", ft(31.4), none,
       "SI carries over; without TW the crossing's own channel"},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(Poll(c.request)) << c.why;
    const std::string reply = Reply();
    const std::string mark = std::string(c.units) + " FLOW ";
    ASSERT_NE(reply.find(mark), std::string::npos) << c.why << ": " << reply;
    std::istringstream in(reply.substr(reply.find(mark) + mark.size()));
    double written = -1;
    in >> written;
    if (c.hw == 0) {
      EXPECT_EQ(written, 0.0) << c.why << ": " << reply;
      continue;
    }
    // The law gives back the asked headwater for the written flow, within the search's
    // 0.005 ft (and the reply's five decimals).
    const double q = std::string(c.units) == " SI" ? ConvertUnits("cms", "cfs", written) : written;
    EXPECT_NEAR(m_fake.Headwater(q, kHostInlet, c.tw), c.hw, 0.0051) << c.why << ": " << reply;
  }
}

TEST_F(HostService, UnknownCrossingAnswersMinusOneOnStandardOutputOnly) {
  qv7test::ScriptedMessages messages;   // expects no message box at all
  for (const char* units : {"US", "SI"}) {
    std::ostringstream out;
    std::streambuf* old = std::cout.rdbuf(out.rdbuf());
    const bool polled = Poll(std::string("QV7IN 00000000-0000-4000-8000-000000000009 ") + units +
                             " HW 104 TW 100");
    std::cout.rdbuf(old);
    ASSERT_TRUE(polled);
    EXPECT_EQ(out.str(), "Crossing was not found.  Please check your file and ZrUuid!\n");
    EXPECT_EQ(Reply(), std::string("QV7OUT 00000000-0000-4000-8000-000000000009 ") + units +
                           " FLOW -1.00000 \t0 \t" + Blanks(76));
  }
  EXPECT_TRUE(messages.calls().empty());
}

TEST_F(HostService, PollIntervalsAndTimeOut) {
  // An empty first text ends the service at once.
  {
    ESharedMemoryLink link;
    Buffer empty(64);
    link.view = &empty.region();
    EXPECT_FALSE(link.PollOnce());
    EXPECT_EQ(link.ended, HostLinkEnd::UnknownCommand);
    EXPECT_FALSE(link.waitPending);
  }
  ASSERT_TRUE(Poll("QV7IN " + kGuid + " HW 104 TW 100"));
  EXPECT_EQ(GetHostIdlePollCount(), 0);
  m_buffer.Put("QV7OUT reply");
  for (int i = 0; i < 5000; ++i) ASSERT_TRUE(m_link.PollOnce());
  EXPECT_EQ(m_link.pollInterval, 1) << "5000 idle polls keep 1 ms";
  ASSERT_TRUE(m_link.PollOnce());
  EXPECT_EQ(m_link.pollInterval, 250);

  // 7200 s after the reply the service goes on; one second more ends it.
  m_now = m_link.clockStart + std::chrono::seconds(7200) + std::chrono::milliseconds(999);
  EXPECT_TRUE(m_link.PollOnce());
  m_now = m_link.clockStart + std::chrono::seconds(7201);
  EXPECT_FALSE(m_link.PollOnce());
  EXPECT_EQ(m_link.ended, HostLinkEnd::TimedOut);
  EXPECT_FALSE(m_link.waitPending);

  // A stop ends it with no new wait.
  Poll("QV7IN " + kGuid + " HW 104 TW 100");
  EXPECT_TRUE(Poll("QV7STOP"));
  EXPECT_EQ(m_link.ended, HostLinkEnd::Stopped);
  EXPECT_FALSE(m_link.waitPending);
}

TEST_F(HostService, IdleBackOffSteps) {
  // The count after the poll, and the interval it sets.
  const struct {
    long long polls;
    std::int64_t interval;
  } steps[] = {{5001, 250}, {25000, 250}, {25001, 500}, {250000, 500}, {250001, 1000},
               {500000, 1000}, {500001, 2500}, {9000000, 2500}};
  m_buffer.Put("QV7WAIT");
  for (const auto& s : steps) {
    ResetHostIdlePollCount(s.polls - 1);
    ASSERT_TRUE(m_link.PollOnce());
    EXPECT_EQ(GetHostIdlePollCount(), s.polls);
    EXPECT_EQ(m_link.pollInterval, s.interval) << s.polls;
  }
}

TEST_F(HostService, AReplyLongerThanTheRegionIsCutAtItsEnd) {
  const std::string request = "QV7IN " + kGuid + " HW 104 TW 100";
  Buffer small(request.size() + 4, request);
  m_link.view = &small.region();
  std::ostringstream err;
  std::streambuf* old = std::cerr.rdbuf(err.rdbuf());
  const bool polled = m_link.PollOnce();
  std::cerr.rdbuf(old);
  ASSERT_TRUE(polled);
  // (104 - 100) / 0.5 = 8 ft per a: Q = 8^1.5 = 22.6 cfs.
  EXPECT_NEAR(m_link.resultFlow, std::pow(8.0, 1.5), 0.1);
  const std::string reply = "QV7OUT " + kGuid + " US FLOW " + DoubleToStringFixed(m_link.resultFlow, 5);
  EXPECT_EQ(small.Bytes(), reply.substr(0, request.size() + 4));
  EXPECT_NE(err.str().find("cut"), std::string::npos) << err.str();
}

}  // namespace

}  // namespace host_service_test_file
