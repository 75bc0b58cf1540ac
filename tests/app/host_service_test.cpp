// The shared-memory service in process, on a plain buffer and a fake steady clock: the
// request grammar, the reply layout byte for byte, the answers' rules, the poll intervals
// and the time-out.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iostream>
#include <memory>
#include <sstream>
#include <vector>

#include "foundation/numbers/units.h"
#include "host_fixture.h"
#include "platform/system/shared_memory.h"
#include "scripted_messages.h"
#include "test_host.h"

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

TEST(HostRequestParse, RequestsParseAlikeWhateverTheirDelimiters) {
  const char* const texts[] = {
      "QV7IN 6b1c2d3e-4f50-4a61-8b72-93a4b5c6d7e8 US ELEV HW 105.5 TW 101.2",
      "QV7IN,6b1c2d3e-4f50-4a61-8b72-93a4b5c6d7e8,US,ELEV,HW,105.5,TW,101.2",
      "QV7IN;6b1c2d3e-4f50-4a61-8b72-93a4b5c6d7e8;US;ELEV;HW;105.5;TW;101.2",
      "QV7IN/6b1c2d3e-4f50-4a61-8b72-93a4b5c6d7e8/US/ELEV/HW/105.5/TW/101.2",
      " \tQV7IN ,; 6b1c2d3e-4f50-4a61-8b72-93a4b5c6d7e8\t\tUS //ELEV;;HW , 105.5 TW 101.2 ",
      "qv7in 6b1c2d3e-4f50-4a61-8b72-93a4b5c6d7e8 TW 101.2 HW 105.5 US ELEV",
  };
  for (const char* text : texts) {
    HostRequest previous;
    previous.siUnits = true;
    previous.elevations = false;
    const HostRequest request = ParseHostRequest(text, previous);
    EXPECT_EQ(request.command, kCommandIn) << text;
    EXPECT_EQ(request.guidText, kGuid) << text;
    EXPECT_FALSE(request.siUnits) << text;
    EXPECT_TRUE(request.elevations) << text;
    EXPECT_EQ(request.headwater, 105.5) << text;
    EXPECT_EQ(request.tailwater, 101.2) << text;
    EXPECT_FALSE(request.noTailwater) << text;
  }
}

// Equal, NaN counting as equal to NaN.
bool SameValue(double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); }

TEST(HostRequestParse, GrammarEdges) {
  const double kNaN = std::nan("");
  const double kInf = HUGE_VAL;
  HostRequest request = ParseHostRequest("QV7IN g1 SI DEPTH HW 3 TW 1");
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
      {"QV7IN g1 HW abc", kCommandIn, false, kNaN, 2, true, "a value that is no number is none"},
      {"", kCommandIn, false, kNaN, 2, true, "no tokens: the command stays"},
      {"QV7STOPPED", kCommandOther, false, kNaN, 2, true, "an unknown word"},
      {"QV7IN g1 HW 104.5 TW 1e400", kCommandIn, false, 104.5, kInf, false, "out of range"},
      {"QV7IN g1 HW -1e400 TW 1e-400", kCommandIn, false, -kInf, kInf, false, "both ways"},
      {"QV7IN g1 HW nan TW 100", kCommandIn, false, kNaN, 100, false, "nan"},
      {"QV7IN g1 HW inf TW 100", kCommandIn, false, kNaN, 100, false, "inf"},
      {"QV7IN g1 HW 105ft TW 100", kCommandIn, false, kNaN, 100, false, "a number and more"},
      {"QV7IN g1 HW -1.5e2 TW +99", kCommandIn, false, -150, 99, false, "signs and exponents read"},
  };
  for (const auto& c : cases) {
    request = ParseHostRequest(c.text, request);
    EXPECT_EQ(request.command, c.command) << c.why;
    EXPECT_EQ(request.siUnits, c.si) << c.why;
    EXPECT_FALSE(request.elevations) << c.why;
    EXPECT_PRED2(SameValue, request.headwater, c.hw) << c.why;
    EXPECT_PRED2(SameValue, request.tailwater, c.tw) << c.why;
    EXPECT_EQ(request.noTailwater, c.noTailwater) << c.why;
    EXPECT_EQ(request.guidText, "g1") << c.why;
  }
}

// Every status of a reply, its flow in either unit system and the token padded to 76.
TEST(HostReplyText, StatusesTokensAndFlows) {
  const std::string g = "g1";
  const struct {
    HostReply reply;
    std::string text;
  } cases[] = {
      {{g, false, 25.2, false}, "QV7OUT g1 US FLOW 25.20000 \t0 \t" + Blanks(76)},
      {{g, true, 35.3146667, false}, "QV7OUT g1 SI FLOW 1.00000 \t0 \t" + Blanks(76)},
      {{g, false, 600.0, true},
       "QV7OUT g1 US FLOW 600.00000 \t5 \tFlow_greater_than_QV-7_can_handle" + Blanks(43)},
      {{g, false, -2.0, false},
       "QV7OUT g1 US FLOW 0.00000 \t2 \tIterations_never_converged" + Blanks(50)},
      {{g, false, -3.0, false},
       "QV7OUT g1 US FLOW 0.00000 \t3 \tValue_stopped_changing_(check_HW&TW)" + Blanks(40)},
      {{g, false, -4.0, false},
       "QV7OUT g1 US FLOW 0.00000 \t4 \tValue_stopped_changing_(ProbablyTooMuchFlow)" + Blanks(32)},
      {{g, false, -6.0, false},
       "QV7OUT g1 US FLOW 0.00000 \t6 \tFlow_too_small_for_QV7_To_Compute" + Blanks(43)},
      {{g, false, -7.0, false},
       "QV7OUT g1 US FLOW 0.00000 \t7 \tCrossing_has_input_errors_(check_the_project)" +
           Blanks(31)},
      {{g, false, -8.0, false},
       "QV7OUT g1 US FLOW 0.00000 \t8 \tHW_or_TW_is_not_a_finite_number" + Blanks(45)},
      {{g, false, -9.0, false},
       "QV7OUT g1 US FLOW 0.00000 \t9 \tHW_or_TW_is_out_of_range" + Blanks(52)},
      {{g, false, -10.0, false},
       "QV7OUT g1 US FLOW 0.00000 \t10 \tRequest_has_no_end_within_4096_bytes" + Blanks(40)},
      {{g, true, -1.0, false}, "QV7OUT g1 SI FLOW -1.00000 \t0 \t" + Blanks(76)},
      {{g, false, -5.0, false}, "QV7OUT g1 US FLOW 0.00000 \t0 \t" + Blanks(76)},
  };
  for (const auto& c : cases) EXPECT_EQ(HostReplyText(c.reply), c.text) << c.reply.flow;
}

TEST_F(HostService, ReplyLayoutByteForByte) {
  // HW 105.5 over TW 101.2 with the law's a = 0.5: Q = (4.3 / 0.5)^1.5 = 25.2 cfs.
  const std::string request = "QV7IN " + kGuid + " US ELEV HW 105.5 TW 101.2";
  ASSERT_TRUE(Poll(request));
  const double exact = std::pow(4.3 / 0.5, 1.5);
  EXPECT_NEAR(m_link.reply.flow, exact, 1.5 * std::sqrt(4.3) / std::pow(0.5, 1.5) * 0.005);
  const std::string reply = "QV7OUT " + kGuid + " US FLOW " +
                            DoubleToStringFixed(m_link.reply.flow, 5) + " \t0 \t" + Blanks(76);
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
                            DoubleToStringFixed(m_link.reply.flow, 5) + " \t0 \t" + Blanks(76);
  EXPECT_EQ(Reply(), again + tail.substr(tail.size() - (request.size() + 201 - again.size())));

  // Status 2: its token and 76 - 26 blanks. The channel's tailwater jumps above the
  // headwater at 10 cfs, below the 14.7 cfs the culvert carries without one: no flow balances.
  m_fake.channel = [](double q) { return q < 10.0 ? -1e300 : 1e300; };
  ESharedMemoryLink fresh;
  fresh.view = &m_buffer.region();
  m_buffer.Put("QV7IN " + kGuid + " HW 103");
  ASSERT_TRUE(fresh.PollOnce());
  EXPECT_EQ(Reply(),
            "QV7OUT " + kGuid + " US FLOW 0.00000 \t2 \tIterations_never_converged" + Blanks(50));
}

TEST_F(HostService, ATornRequestIsReadAgainAfterThePause) {
  int pauses = 0;
  m_link.requestPause = [&] {
    ++pauses;
    m_buffer.Put("QV7IN " + kGuid + " US ELEV HW 105.5 TW 101.2");
  };
  ASSERT_TRUE(Poll("QV7IN " + kGuid + " US ELEV HW 1"));
  EXPECT_EQ(pauses, 2) << "read again until two reads agree";
  EXPECT_EQ(m_link.request.headwater, 105.5);
  EXPECT_GT(m_link.reply.flow, 20.0);
}

TEST_F(HostService, AnswersRules) {
  const double f = ConvertUnits("cm", "ft", 1.5);  // ft of water that count as none
  auto ft = [](double m) { return ConvertUnits("m", "ft", m); };
  const double none = -1e300;  // no tailwater: the crossing's own channel
  const struct {
    std::string request;
    const char* units;
    double hw, tw;  // ft, as the answer must see them; hw 0: no flow is the answer
    const char* why;
  } cases[] = {
      {"QV7IN " + kGuid + " US ELEV HW 101.203 TW 101.2051", " US", 0, 0,
       "TW rounds to 101.21, above HW: no flow"},
      {"QV7IN " + kGuid + " ELEV HW 101.2 TW 101.2", " US", 0, 0, "TW equal to HW: no flow"},
      {"QV7IN " + kGuid + " HW " + DoubleToStringFixed(kHostInlet + f + 0.0009, 6) + " TW 99",
       " US", 0, 0, "less than 1.5 cm + 0.001 ft over the inlet: no flow"},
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

TEST_F(HostService, AValueThatIsNoFiniteNumberOrOutOfRangeGetsItsOwnStatusAndNoFlow) {
  const auto reply = [](const char* units, int status, const std::string& token) {
    return "QV7OUT " + kGuid + units + " FLOW 0.00000 \t" + std::to_string(status) + " \t" + token +
           Blanks(76 - token.size());
  };
  const std::string refused = reply(" US", 8, "HW_or_TW_is_not_a_finite_number");
  const std::string outOfRange = reply(" US", 9, "HW_or_TW_is_out_of_range");
  const std::string outOfRangeSi = reply(" SI", 9, "HW_or_TW_is_out_of_range");
  const struct {
    std::string request;
    const std::string& reply;
    const char* why;
  } cases[] = {
      {"QV7IN " + kGuid + " US HW nan", refused, "nan, without a tailwater"},
      {"QV7IN " + kGuid + " HW inf TW 99", refused, "inf"},
      {"QV7IN " + kGuid + " HW 105 TW nan", refused, "the tailwater"},
      {"QV7IN " + kGuid + " HW 105 TW abc", refused, "a tailwater that is no number"},
      {"QV7IN " + kGuid + " US HW abc", refused, "no number"},
      {"QV7IN " + kGuid + " TW 99", refused, "a later request that leaves the headwater out"},
      {"QV7IN " + kGuid + " HW 1e400 TW abc", refused, "no number goes before out of range"},
      {"QV7IN " + kGuid + " HW 1e400 TW 99", outOfRange, "beyond the largest double"},
      {"QV7IN " + kGuid + " HW -1e400 TW 99", outOfRange, "below the lowest double"},
      {"QV7IN " + kGuid + " HW 105 TW 1e308", outOfRange, "overflows when rounded to 0.01 ft"},
      {"QV7IN " + kGuid + " HW 105 TW 1e307", outOfRange, "overflows when rounded to 0.01 ft"},
      {"QV7IN " + kGuid + " SI ELEV HW 1.7e308", outOfRangeSi, "overflows when converted to feet"},
      {"QV7IN " + kGuid + " US HW 1e-400 TW 99", outOfRange, "too small for a double"},
  };
  // (104 - 100) / 0.5 = 8 ft per a: Q = 8^1.5 cfs, before and after the refusals.
  ASSERT_TRUE(Poll("QV7IN " + kGuid + " HW 104 TW 100"));
  EXPECT_NEAR(m_link.reply.flow, std::pow(8.0, 1.5), 0.1);
  for (const auto& c : cases) {
    const int callsBefore = m_fake.calls;
    ASSERT_TRUE(Poll(c.request)) << c.why;
    EXPECT_EQ(Reply(), c.reply) << c.why;
    EXPECT_EQ(m_fake.calls, callsBefore) << c.why << ": nothing computed";
  }
  ASSERT_TRUE(Poll("QV7IN " + kGuid + " HW 104 TW 100"));
  EXPECT_NEAR(m_link.reply.flow, std::pow(8.0, 1.5), 0.1);
  EXPECT_NE(Reply().find(" \t0 \t"), std::string::npos) << Reply();
}

TEST_F(HostService, ACrossingWithInputErrorsIsAnsweredWithItsStatusAndNoFlow) {
  const char* const badGuid = "6b1c2d3e-4f50-4a61-8b72-93a4b5c6d7e9";
  ECrossing bad = qv7test::MakeHostCrossing();
  bad.m_name = "No Diameter";
  bad.m_culverts[0].m_rise = 0.0;  // the pipe's diameter
  AddCrossing(bad, badGuid);
  const std::string token = "Crossing_has_input_errors_(check_the_project)";
  std::ostringstream err;
  std::streambuf* old = std::cerr.rdbuf(err.rdbuf());
  const int callsBefore = m_fake.calls;
  for (const char* request : {" HW 104 TW 100", " HW 104", " HW 105 TW 100"}) {
    const bool polled = Poll(std::string("QV7IN ") + badGuid + " US" + request);
    std::cerr.rdbuf(old);
    ASSERT_TRUE(polled) << request;
    EXPECT_EQ(Reply(), std::string("QV7OUT ") + badGuid + " US FLOW 0.00000 \t7 \t" + token +
                           Blanks(76 - token.size()))
        << request;
    std::cerr.rdbuf(err.rdbuf());
  }
  std::cerr.rdbuf(old);
  EXPECT_EQ(m_fake.calls, callsBefore) << "no flow was computed for it";
  // Its problems once, under its name.
  const std::string text = err.str();
  ASSERT_NE(text.find("The crossing No Diameter has input errors; no flow is computed for it:"),
            std::string::npos)
      << text;
  EXPECT_EQ(
      text.find("No Diameter has input errors", text.find("No Diameter has input errors") + 1),
      std::string::npos)
      << text;

  // The sound crossing beside it is answered as before.
  ASSERT_TRUE(Poll("QV7IN " + kGuid + " HW 104 TW 100"));
  EXPECT_NEAR(m_link.reply.flow, std::pow(8.0, 1.5), 0.1);
}

TEST_F(HostService, UnknownCrossingAnswersMinusOneOnStandardOutputOnly) {
  qv7test::ScriptedMessages messages;  // expects no message box at all
  for (const char* units : {"US", "SI"}) {
    std::ostringstream out;
    std::streambuf* old = std::cout.rdbuf(out.rdbuf());
    const bool polled =
        Poll(std::string("QV7IN 00000000-0000-4000-8000-000000000009 ") + units + " HW 104 TW 100");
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
  } steps[] = {{5001, 250},    {25000, 250},   {25001, 500},   {250000, 500},
               {250001, 1000}, {500000, 1000}, {500001, 2500}, {9000000, 2500}};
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
  EXPECT_NEAR(m_link.reply.flow, std::pow(8.0, 1.5), 0.1);
  const std::string reply =
      "QV7OUT " + kGuid + " US FLOW " + DoubleToStringFixed(m_link.reply.flow, 5);
  EXPECT_EQ(small.Bytes(), reply.substr(0, request.size() + 4));
  EXPECT_NE(err.str().find("cut"), std::string::npos) << err.str();
}

}  // namespace

namespace {

// A second crossing like the first, 2 ft higher: inlet 102 ft, outlet and channel 101 ft.
constexpr const char* kHigherGuid = "6b1c2d3e-4f50-4a61-8b72-93a4b5c6d7e9";
constexpr double kHigherInlet = 102.0;  // ft

ECrossing MakeHigherCrossing() {
  ECrossing x(false);
  x.m_name = "Higher Creek";
  x.m_culverts.push_back(qv7test::CircularCulvert("Pipe", 3.0, kHigherInlet, kHigherInlet - 1.0));
  qv7test::SetUserFlows(x, {10.0, 50.0, 100.0});
  qv7test::SetRectangularChannel(x.m_tailwaterChannel, 10.0, 0.01, 0.035, kHigherInlet - 1.0);
  qv7test::SetPavedRoadway(x.m_roadway, 108.0);
  return x;
}

// The flow a reply gives after "FLOW "; NaN without one.
double ReplyFlow(const std::string& reply) {
  const std::size_t at = reply.find(" FLOW ");
  if (at == std::string::npos) return std::nan("");
  return std::stod(reply.substr(at + 6));
}

// A host that rewrites its request while the service waits for it to finish writing: the
// answer is the one copy read after the pause, its GUID, units and values together.
TEST_F(HostService, ARequestRewrittenDuringThePauseIsAnsweredFromTheCopyAfterIt) {
  AddCrossing(MakeHigherCrossing(), kHigherGuid);
  const std::string unknown = "00000000-0000-4000-8000-000000000009";
  const struct {
    std::string first, second;
    std::string guid;  // of the reply; empty: no reply
    const char* units;
    double inlet, hw, tw;  // ft; hw 0: the flow is -1
    const char* why;
  } cases[] = {
      {"QV7IN " + kGuid + " US ELEV HW 105 TW 99.6",
       "QV7IN " + std::string(kHigherGuid) + " HW 104 TW 99.6", kHigherGuid, " US", kHigherInlet,
       104.0, 99.6, "another crossing's request: its GUID and its flow"},
      {"QV7IN " + kGuid + " US ELEV HW 105 TW 99.6", "QV7IN " + unknown + " HW 104 TW 99.6",
       unknown, " US", 0, 0, 0, "a crossing that does not exist: -1 under its GUID"},
      {"QV7IN " + kGuid + " SI ELEV HW 1", "QV7IN " + kGuid + " HW 105 TW 99.6", kGuid, " US",
       kHostInlet, 105.0, 99.6, "units only the torn copy gave are not taken"},
      {"QV7IN " + kGuid + " US ELEV HW 105 TW 99.6", "QV7STOP", "", "", 0, 0, 0,
       "a request withdrawn during the pause is not answered"},
  };
  for (const auto& c : cases) {
    ESharedMemoryLink link;
    link.view = &m_buffer.region();
    link.requestPause = [&] { m_buffer.Put(c.second); };
    m_buffer.Put(c.first);
    link.PollOnce();
    const std::string reply = Reply();
    if (c.guid.empty()) {
      EXPECT_EQ(reply, c.second) << c.why;
      EXPECT_EQ(link.ended, HostLinkEnd::Stopped) << c.why;
      EXPECT_FALSE(link.waitPending) << c.why;
      continue;
    }
    ASSERT_EQ(reply.rfind("QV7OUT " + c.guid + c.units + " FLOW ", 0), 0u)
        << c.why << ": " << reply;
    const double q = ReplyFlow(reply);
    if (c.hw == 0) {
      EXPECT_EQ(q, -1.0) << c.why << ": " << reply;
    } else {
      // The law gives back the asked headwater for the written flow (search within 0.005 ft).
      EXPECT_NEAR(m_fake.Headwater(q, c.inlet, c.tw), c.hw, 0.0051) << c.why << ": " << reply;
    }
  }
}

// A region of any size that holds a text and then blanks, no NUL, and counts what is read.
class EndlessTextRegion : public SharedRegion {
 public:
  EndlessTextRegion(const std::string& text, std::size_t size) : m_text(text), m_size(size) {}
  std::size_t Size() const override { return m_size; }
  mutable std::size_t bytesRead = 0;
  const std::string& text() const { return m_text; }

 protected:
  std::size_t ReadBytes(char* out, std::size_t count) const override {
    count = std::min(count, m_size);
    const std::size_t head = std::min(count, m_text.size());
    std::memcpy(out, m_text.data(), head);
    std::memset(out + head, ' ', count - head);
    bytesRead += count;
    return count;
  }
  std::size_t WriteBytes(const char* bytes, std::size_t count) override {
    if (m_text.size() < count) m_text.resize(count, ' ');
    m_text.replace(0, count, bytes, count);
    return count;
  }

 private:
  std::string m_text;
  std::size_t m_size;
};

TEST_F(HostService, APollReadsNoMoreThanARequestWhateverTheRegionsSize) {
  const std::size_t large = std::size_t(64) << 20;  // 64 MB without a NUL
  // Two copies of a request of a few kilobytes at most, whatever the region holds.
  const std::size_t mostPerPoll = 8192;
  {
    EndlessTextRegion region("QV7WAIT", large);
    m_link.view = &region;
    for (int poll = 0; poll < 3; ++poll) {
      region.bytesRead = 0;
      ASSERT_TRUE(m_link.PollOnce());
      EXPECT_LE(region.bytesRead, mostPerPoll);
    }
  }
  // A request the blanks run on after has no end within what a poll reads: what follows
  // the cut might be another value, so it is refused, and still no more is read.
  EndlessTextRegion region("QV7IN " + kGuid + " US ELEV HW 104 TW 100", large);
  m_link.view = &region;
  ASSERT_TRUE(m_link.PollOnce());
  EXPECT_LE(region.bytesRead, mostPerPoll);
  EXPECT_EQ(region.text().rfind("QV7OUT " + kGuid + " US FLOW 0.00000 \t10 \t", 0), 0u)
      << region.text().substr(0, 200);
}

// A poll reads 4096 bytes: a request whose NUL lies beyond them may be cut inside a value
// ("HW 103.5" read as "HW 103") and is refused with its own status, its values not kept; one
// whose NUL is within them is answered.
TEST_F(HostService, ARequestAcrossThePollSizeIsRefusedNotAnsweredFromItsCutText) {
  constexpr std::size_t kPollBytes = 4096;
  const std::string head = "QV7IN " + kGuid + " US ELEV TW 100 ";
  const std::string value = "HW 103.5";
  const struct {
    std::size_t dotAt;  // where the headwater's '.' stands
    bool answered;
    const char* why;
  } cases[] = {
      {kPollBytes - 3, true, "the NUL is the 4096th byte read"},
      {kPollBytes - 2, false, "the text fills the bytes read: its end is not seen"},
      {kPollBytes, false, "the cut falls between 103 and .5"},
      {kPollBytes + 40, false, "the headwater lies wholly beyond the cut"},
  };
  for (const auto& c : cases) {
    Buffer buffer(3 * kPollBytes);
    ESharedMemoryLink link;
    link.view = &buffer.region();
    link.requestPause = [] {};
    // An earlier request whose values a refused one must not replace.
    buffer.Put("QV7IN " + kGuid + " US ELEV HW 104.25 TW 100");
    ASSERT_TRUE(link.PollOnce());
    const std::size_t blanks = c.dotAt - head.size() - value.find('.');
    const std::string text = head + Blanks(blanks) + value;
    ASSERT_EQ(text.find('.', head.size()), c.dotAt);
    buffer.Put(text);
    ASSERT_TRUE(link.PollOnce()) << c.why;
    const std::string bytes = buffer.Bytes();
    const std::string reply = bytes.substr(0, bytes.find('\0'));
    if (c.answered) {
      EXPECT_EQ(reply.rfind("QV7OUT " + kGuid + " US FLOW ", 0), 0u) << c.why;
      EXPECT_NEAR(m_fake.Headwater(ReplyFlow(reply), kHostInlet, 100.0), 103.5, 0.0051) << c.why;
      continue;
    }
    const std::string refusal = "QV7OUT " + kGuid + " US FLOW 0.00000 \t10 \t" +
                                "Request_has_no_end_within_4096_bytes" + Blanks(40);
    EXPECT_EQ(reply.substr(0, refusal.size()), refusal) << c.why;
    EXPECT_EQ(link.request.headwater, 104.25) << c.why;
    EXPECT_EQ(link.pollInterval, 1) << c.why << ": served as a reply";
  }
}

// A buffer whose host can declare it lost (shrunk or removed) at any moment.
class LosableRegion : public BufferRegion {
 public:
  using BufferRegion::BufferRegion;
  std::string Problem() const override { return problem; }
  std::string problem;
};

TEST_F(HostService, ARegionLostAtAnyMomentEndsTheServiceWithoutAReply) {
  const std::string request = "QV7IN " + kGuid + " US ELEV HW 104 TW 100";
  const std::string lost = "The host shrank the shared memory \"x\" from 512 to 0 bytes";
  enum Moment { kBeforeThePoll, kDuringThePause, kDuringTheComputation };
  for (const Moment moment : {kBeforeThePoll, kDuringThePause, kDuringTheComputation}) {
    std::string bytes(512, '\0');
    bytes.replace(0, request.size(), request);
    LosableRegion region(&bytes[0], bytes.size());
    ESharedMemoryLink link;
    link.clock = [this] { return m_now; };
    link.view = &region;
    link.ArmTimer();  // the wait the poll came from is still pending in a running service
    if (moment == kBeforeThePoll) region.problem = lost;
    link.requestPause = [&] {
      if (moment == kDuringThePause) region.problem = lost;
    };
    m_fake.law = [&](double q, double inlet, double tw) {
      if (moment == kDuringTheComputation) region.problem = lost;
      return std::max(inlet, tw) + 0.5 * std::pow(q, 2.0 / 3.0);
    };
    std::ostringstream out;
    std::streambuf* old = std::cout.rdbuf(out.rdbuf());
    const bool goesOn = link.PollOnce();
    std::cout.rdbuf(old);
    EXPECT_FALSE(goesOn) << moment;
    EXPECT_EQ(link.ended, HostLinkEnd::RegionLost) << moment;
    EXPECT_FALSE(link.waitPending) << moment;
    EXPECT_EQ(bytes.substr(0, request.size()), request) << moment << ": nothing written";
    EXPECT_NE(out.str().find(lost), std::string::npos) << moment << ": " << out.str();
  }
}

// A host that writes its next request as soon as a reply arrives, before the service
// looks at the region again.
class EagerHostRegion : public BufferRegion {
 public:
  EagerHostRegion(char* a_bytes, std::size_t a_size, std::vector<std::string> a_script)
      : BufferRegion(a_bytes, a_size),
        m_bytes(a_bytes),
        m_size(a_size),
        m_script(std::move(a_script)) {}
  std::vector<std::string> replies;

 protected:
  std::size_t WriteBytes(const char* a_bytes, std::size_t a_count) override {
    const std::size_t written = BufferRegion::WriteBytes(a_bytes, a_count);
    std::string text(m_bytes, m_size);
    replies.push_back(text.substr(0, text.find('\0')));
    std::memset(m_bytes, 0, m_size);
    const std::string next = m_next < m_script.size() ? m_script[m_next++] : "QV7STOP";
    std::memcpy(m_bytes, next.data(), std::min(next.size(), m_size));
    return written;
  }

 private:
  char* m_bytes;
  std::size_t m_size;
  std::vector<std::string> m_script;
  std::size_t m_next = 0;
};

TEST_F(HostService, ARequestAlreadyWaitingAfterAReplyIsTakenWithoutThePause) {
  const std::vector<std::string> headwaters = {"104", "105", "103.5"};
  std::vector<std::string> script;
  for (std::size_t i = 1; i < headwaters.size(); ++i) {
    script.push_back("QV7IN " + kGuid + " US ELEV HW " + headwaters[i] + " TW 100");
  }
  std::string bytes(512, '\0');
  const std::string first = "QV7IN " + kGuid + " US ELEV HW " + headwaters[0] + " TW 100";
  bytes.replace(0, first.size(), first);
  EagerHostRegion region(&bytes[0], bytes.size(), script);
  ESharedMemoryLink link;
  link.clock = [this] { return m_now; };
  int pauses = 0;
  link.requestPause = [&] { ++pauses; };
  // The last reply is followed by a stop, which the timer's poll 1 ms later finds.
  EXPECT_EQ(link.ServeRegion(region), HostLinkEnd::Stopped);
  EXPECT_EQ(pauses, 1) << "only the request the timer's poll found waits for the host";
  EXPECT_EQ(GetHostIdlePollCount(), 0) << "the looks right after a reply are no idle polls";
  ASSERT_EQ(region.replies.size(), headwaters.size());
  for (std::size_t i = 0; i < headwaters.size(); ++i) {
    ASSERT_EQ(region.replies[i].rfind("QV7OUT " + kGuid + " US FLOW ", 0), 0u) << region.replies[i];
    // Each answer is the power law's flow at its own headwater over the 100 ft tailwater.
    EXPECT_NEAR(m_fake.Headwater(ReplyFlow(region.replies[i]), kHostInlet, 100.0),
                std::stod(headwaters[i]), 0.0051)
        << i;
  }
}

// A host that writes while a request is computed: the reply to it would replace the host's
// newer text, a stop (which the service would then never see) or its next request (whose
// answer the host would take it for). The reply is dropped and the newer text served.
TEST_F(HostService, AHostWritingWhileTheServiceComputesKeepsWhatItWrote) {
  const std::string older = "QV7IN " + kGuid + " US ELEV HW 104 TW 100";
  const struct {
    std::string during;
    std::vector<double> answered;  // headwaters (ft) of the replies written, in order
    const char* why;
  } cases[] = {
      {"QV7STOP", {}, "a stop ends the service and stays as written"},
      {"QV7IN " + kGuid + " US ELEV HW 105.5 TW 100", {105.5}, "only the newer request's reply"},
  };
  for (const auto& c : cases) {
    std::string bytes(512, '\0');
    bytes.replace(0, older.size(), older);
    // After each reply the host stops the service.
    EagerHostRegion region(&bytes[0], bytes.size(), {});
    bool written = false;
    m_fake.law = [&](double q, double inlet, double tw) {
      if (!written) {
        written = true;
        std::fill(bytes.begin(), bytes.end(), '\0');
        bytes.replace(0, c.during.size(), c.during);
      }
      return std::max(inlet, tw) + m_fake.a * std::pow(q, 2.0 / 3.0);
    };
    ESharedMemoryLink link;
    int ticks = 0;
    // Time runs on an hour per look, so a service that lost the stop times out.
    link.clock = [&] { return m_now + std::chrono::hours(ticks++); };
    link.requestPause = [] {};
    EXPECT_EQ(link.ServeRegion(region), HostLinkEnd::Stopped) << c.why;
    EXPECT_TRUE(written) << c.why;
    EXPECT_EQ(region.replies.size(), c.answered.size()) << c.why;
    for (std::size_t i = 0; i < c.answered.size() && i < region.replies.size(); ++i) {
      EXPECT_EQ(region.replies[i].rfind("QV7OUT " + kGuid + " US FLOW ", 0), 0u) << c.why;
      EXPECT_NEAR(m_fake.Headwater(ReplyFlow(region.replies[i]), kHostInlet, 100.0), c.answered[i],
                  0.0051)
          << c.why << ": " << region.replies[i];
    }
    if (c.answered.empty()) {
      EXPECT_EQ(bytes.substr(0, bytes.find('\0')), c.during) << c.why;
    }
  }
}

// A host that writes its requests a few characters at a time over the reply before them,
// its writing moving on between any two reads of the service.
class TypingHostRegion : public BufferRegion {
 public:
  TypingHostRegion(char* a_bytes, std::size_t a_size, std::vector<std::string> a_script)
      : BufferRegion(a_bytes, a_size),
        m_bytes(a_bytes),
        m_size(a_size),
        m_script(std::move(a_script)) {}
  std::vector<std::string> replies;

 protected:
  std::size_t ReadBytes(char* a_out, std::size_t a_count) const override {
    // The request with its NUL; what it has not reached yet still holds the reply.
    const std::string& request = m_script[std::min(m_next, m_script.size() - 1)];
    const std::size_t upTo = std::min(m_typed + kCharsPerRead, request.size() + 1);
    std::memcpy(m_bytes + m_typed, request.c_str() + m_typed, upTo - m_typed);
    m_typed = upTo;
    return BufferRegion::ReadBytes(a_out, a_count);
  }
  std::size_t WriteBytes(const char* a_bytes, std::size_t a_count) override {
    const std::size_t written = BufferRegion::WriteBytes(a_bytes, a_count);
    replies.emplace_back(a_bytes, a_count);
    ++m_next;
    m_typed = 0;
    return written;
  }

 private:
  static constexpr std::size_t kCharsPerRead = 5;
  char* m_bytes;
  std::size_t m_size;
  std::vector<std::string> m_script;
  mutable std::size_t m_next = 0;
  mutable std::size_t m_typed = 0;
};

TEST_F(HostService, AHostWritingWhileTheServiceReadsIsAnsweredForWhatItWrote) {
  // The headwater last: any part of it read alone is another headwater, or a GUID cut short.
  const std::vector<std::string> headwaters = {"104.75", "105.25", "103.5"};
  std::vector<std::string> script;
  for (const std::string& hw : headwaters)
    script.push_back("QV7IN " + kGuid + " US ELEV TW 100 HW " + hw);
  script.push_back("QV7STOP");
  std::string bytes(512, '\0');
  TypingHostRegion region(&bytes[0], bytes.size(), script);
  ESharedMemoryLink link;
  link.clock = [this] { return m_now; };
  link.requestPause = [] {};
  EXPECT_EQ(link.ServeRegion(region), HostLinkEnd::Stopped) << "no word half written was taken";
  ASSERT_EQ(region.replies.size(), headwaters.size());
  for (std::size_t i = 0; i < headwaters.size(); ++i) {
    ASSERT_EQ(region.replies[i].rfind("QV7OUT " + kGuid + " US FLOW ", 0), 0u) << region.replies[i];
    EXPECT_NEAR(m_fake.Headwater(ReplyFlow(region.replies[i]), kHostInlet, 100.0),
                std::stod(headwaters[i]), 0.0051)
        << region.replies[i];
  }
}

// Two services on one object would each answer some of the host's requests: the second
// one is refused, and the object may be served again once the first has closed it.
TEST(HostServiceClaim, ASecondServiceOnTheSameObjectIsRefused) {
  qv7test::TestHost host(qv7test::UniqueMemoryName("qv7claim"), 256);
  std::string error;
  std::unique_ptr<SharedRegion> first = OpenNamedRegion(host.name(), error);
  ASSERT_TRUE(first) << error;
  ASSERT_TRUE(first->ClaimExclusively(error)) << error;
  host.Write("QV7STOP");
  {
    ESharedMemoryLink second;
    second.memoryName = host.name();
    std::ostringstream out;
    std::streambuf* old = std::cout.rdbuf(out.rdbuf());
    const HostLinkEnd end = second.ServeMapping();
    std::cout.rdbuf(old);
    EXPECT_EQ(end, HostLinkEnd::OpenFailed);
    EXPECT_NE(out.str().find("is already served by another process"), std::string::npos)
        << out.str();
    EXPECT_EQ(host.Read(), "QV7STOP") << "the refused service wrote nothing";
  }
  first.reset();
  ESharedMemoryLink third;
  third.memoryName = host.name();
  EXPECT_EQ(third.ServeMapping(), HostLinkEnd::Stopped);
}

}  // namespace

}  // namespace host_service_test_file
