// The shared-memory mode as a host sees it: this test process creates the named object
// and drives a qv7 child through the protocol; the flows it answers are checked by giving
// them back to the forward crossing analysis.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <thread>
#include <cmath>
#include <sstream>
#include <string>

#include "crossing_fixtures.h"
#include "engine/crossing/analyze_crossing.h"
#include "project/project_file.h"
#include "project/project_store.h"
#include "qv7_process.h"
#include "test_host.h"
#include "test_support.h"

namespace host_process_test_file {

namespace {

using namespace std::chrono_literals;
using qv7test::Qv7Process;
using qv7test::TestHost;

const std::string kExample =
    std::string(QV7_SOURCE_DIR) + "/examples/open_run_save/two_crossings.qv7";
const std::string kMillCreek = "5d1c2f6a-8e3b-4a7c-9d2e-1f0a3b4c5d6e";
const std::string kUnknown = "00000000-0000-4000-8000-00000000abcd";
// Long enough for a first request on the real engine, which builds a curve to 500000 cfs.
constexpr auto kReplyWait = 180s;

class HostProcess : public ::testing::Test {
 protected:
  void SetUp() override {
    m_project = m_dir.path() + "two_crossings.qv7";
    qv7test::WriteFileBytes(m_project, qv7test::ReadFileBytes(kExample));
  }
  void TearDown() override { ResetProjectStore(); }
  std::vector<std::string> Args(const std::string& name, const std::string& timeout) const {
    return {"-runsharedmemory", "memoryname", name, "initialTimeout", timeout, m_project};
  }
  qv7test::ScopedTempDir m_dir;
  std::string m_project;
};

// The flow of a status-0 reply in its exact layout; NaN when the layout differs.
double FlowOfReply(const std::string& reply, const std::string& guid, const std::string& units) {
  const std::string head = "QV7OUT " + guid + " " + units + " FLOW ";
  const std::string tail = " \t0 \t" + std::string(76, ' ');
  if (reply.rfind(head, 0) != 0 || reply.size() < head.size() + tail.size() ||
      reply.compare(reply.size() - tail.size(), tail.size(), tail) != 0) {
    return std::nan("");
  }
  const std::string number = reply.substr(head.size(), reply.size() - head.size() - tail.size());
  if (number.find('.') == std::string::npos || number.size() - number.find('.') != 6)
    return std::nan("");
  return std::stod(number);
}

// The headwater of Mill Creek at the flow by the forward analysis, with a constant tailwater
// elevation over the channel's own invert, or with its own channel (tailwater < 0).
double ForwardHeadwater(const std::string& project, double flow, double tailwater) {
  ResetProjectStore();
  EXPECT_TRUE(daReadQV7ProjectFile(project, true));
  ECrossing x = GetCrossing(0);
  qv7test::SetUserFlows(x, {flow, 2.0 * flow});
  if (tailwater >= 0) {
    x.m_tailwaterChannel.m_channelType = kTailwaterConstantElevation;
    x.m_output.m_TWELEV.assign(1, tailwater);
  }
  x.m_computed = false;
  EXPECT_TRUE(AnalyzeCrossing(x, false));
  ResetProjectStore();
  return x.m_output.m_headwaterElev.at(0);
}

TEST_F(HostProcess, AnswersWithATailwaterUntilStopped) {
  TestHost host(qv7test::UniqueMemoryName("qv7host"), 4096);
  host.Write("QV7IN " + kMillCreek + " US ELEV HW 102.5 TW 99.6");
  Qv7Process qv7(Args(host.name(), "30"), m_dir.path());
  ASSERT_TRUE(qv7.Started());

  ASSERT_TRUE(host.WaitForPrefix("QV7OUT", kReplyWait)) << host.Read();
  const double first = FlowOfReply(host.Read(), kMillCreek, "US");
  ASSERT_GT(first, 0.0) << '"' << host.Read() << '"';

  // Any case for the command word; the units carry over. The same headwater again is
  // answered from the curve the first request left.
  host.Write("qv7in " + kMillCreek + " HW 102.5 TW 99.6");
  ASSERT_TRUE(host.WaitForPrefix("QV7OUT", kReplyWait)) << host.Read();
  const double second = FlowOfReply(host.Read(), kMillCreek, "US");
  EXPECT_NEAR(second, first, 0.01 * first) << '"' << host.Read() << '"';

  // An unknown crossing gets -1, and the service goes on.
  host.Write("QV7IN " + kUnknown + " US ELEV HW 103 TW 99");
  ASSERT_TRUE(host.WaitForPrefix("QV7OUT", kReplyWait)) << host.Read();
  EXPECT_EQ(FlowOfReply(host.Read(), kUnknown, "US"), -1.0) << host.Read();
  EXPECT_NE(host.Read().find(" FLOW -1.00000 "), std::string::npos);

  host.Write("QV7STOP");
  const qv7test::Qv7Result r = qv7.Wait(60s);
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_NE(r.out.find("Crossing was not found.  Please check your file and ZrUuid!\n"),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.err.find("QV7STOP"), std::string::npos) << r.err;
  EXPECT_EQ(qv7test::ReadFileBytes(m_project), qv7test::ReadFileBytes(kExample))
      << "the host mode never saves";

  // The answer, given back to the forward analysis with that constant tailwater, gives the
  // asked headwater.
  EXPECT_NEAR(ForwardHeadwater(m_project, second, 99.6), 102.5, 0.01) << second;
}

TEST_F(HostProcess, WithoutATailwaterTheCrossingsOwnChannelApplies) {
  TestHost host(qv7test::UniqueMemoryName("qv7own"), 4096);
  // 31.2 m, then 31.4 m (103.02 ft): the second request keeps SI and elevations.
  host.Write("QV7IN " + kMillCreek + " SI ELEV HW 31.2");
  Qv7Process qv7(Args(host.name(), "30"), m_dir.path());
  ASSERT_TRUE(host.WaitForPrefix("QV7OUT", kReplyWait)) << host.Read();
  host.Write("QV7IN " + kMillCreek + " HW 31.4");
  ASSERT_TRUE(host.WaitForPrefix("QV7OUT", kReplyWait)) << host.Read();
  const double cms = FlowOfReply(host.Read(), kMillCreek, "SI");
  ASSERT_GT(cms, 0.0) << '"' << host.Read() << '"';
  host.Write("QV7STOP");
  EXPECT_EQ(qv7.Wait(60s).status, 0);

  EXPECT_NEAR(ForwardHeadwater(m_project, cms / 0.3048 / 0.3048 / 0.3048, -1.0), 31.4 / 0.3048,
              0.01);
}

TEST_F(HostProcess, EndingsAndTheirStatuses) {
  {
    // Idle from the start with a one-second time-out: whole seconds elapsed must pass 1.
    TestHost host(qv7test::UniqueMemoryName("qv7wait"), 256);
    host.Write("QV7WAIT");
    const auto start = std::chrono::steady_clock::now();
    Qv7Process qv7(Args(host.name(), "1"), m_dir.path());
    const qv7test::Qv7Result r = qv7.Wait(60s);
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_GE(std::chrono::steady_clock::now() - start, 2s);
    EXPECT_NE(r.err.find("time-out"), std::string::npos) << r.err;
  }
  {
    // An empty text at the first poll.
    TestHost host(qv7test::UniqueMemoryName("qv7empty"), 256);
    Qv7Process qv7(Args(host.name(), "30"), m_dir.path());
    const qv7test::Qv7Result r = qv7.Wait(60s);
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_NE(r.err.find("no command word"), std::string::npos) << r.err;
  }
  const struct {
    std::string name;
    std::string project;
    int status;
    std::string text;  // on standard output for 5, standard error for 2
  } failures[] = {
      {qv7test::UniqueMemoryName("qv7none"), m_project, 5, "could not be opened"},
      {"qv7/sub", m_project, 5, "must not be empty or hold '/'"},
      {qv7test::UniqueMemoryName("qv7none"), m_dir.path() + "absent.qv7", 2, "absent.qv7"},
  };
  for (const auto& f : failures) {
    const qv7test::Qv7Result r = qv7test::RunQv7(
        {"-runsharedmemory", "memoryname", f.name, "initialTimeout", "30", f.project},
        m_dir.path());
    EXPECT_EQ(r.status, f.status) << f.name << r.out << r.err;
    EXPECT_NE((f.status == 5 ? r.out : r.err).find(f.text), std::string::npos) << r.out << r.err;
  }
}

// A host that shrinks or removes its object while the service runs: the service ends at once
// with the reason on standard output and status 5, never by a fault.
TEST_F(HostProcess, AHostThatShrinksOrRemovesItsObjectEndsTheServiceWithItsStatus) {
  const struct {
    const char* why;
    std::function<void(TestHost&)> misbehave;
    const char* reason;
  } cases[] = {
      {"shrunk to nothing", [](TestHost& h) { h.Resize(0); }, "from 8192 to 0 bytes"},
      {"shrunk to a few bytes", [](TestHost& h) { h.Resize(16); }, "from 8192 to 16 bytes"},
      {"removed", [](TestHost& h) { h.Remove(); }, "removed"},
  };
  for (const auto& c : cases) {
    TestHost host(qv7test::UniqueMemoryName("qv7lost"), 8192);
    // A crossing that does not exist is answered at once: the service is then polling.
    host.Write("QV7IN " + kUnknown + " US ELEV HW 103 TW 99");
    Qv7Process qv7({"-runsharedmemory", "memoryname", host.name(), "initialTimeout", "30",
                    "timeout", "30", m_project},
                   m_dir.path());
    ASSERT_TRUE(host.WaitForPrefix("QV7OUT", kReplyWait)) << c.why << ": " << host.Read();
    const auto lost = std::chrono::steady_clock::now();
    c.misbehave(host);
    const qv7test::Qv7Result r = qv7.Wait(60s);
    EXPECT_EQ(r.status, 5) << c.why << r.out << r.err;
    EXPECT_LT(std::chrono::steady_clock::now() - lost, 20s)
        << c.why << ": at once, not at the time-out";
    EXPECT_NE(r.out.find(c.reason), std::string::npos) << c.why << r.out;
    EXPECT_NE(r.err.find("The host link ended"), std::string::npos) << c.why << r.err;
  }
}

// The reply once the service has written it whole and the host has stopped writing.
std::string SettledReply(const TestHost& host) {
  std::string reply;
  for (int tries = 0; tries < 100; ++tries) {
    if (!host.WaitForPrefix("QV7OUT", kReplyWait)) return host.Read();
    std::this_thread::sleep_for(5ms);
    reply = host.Read();
    std::this_thread::sleep_for(5ms);
    if (reply.rfind("QV7OUT", 0) == 0 && host.Read() == reply) return reply;
  }
  return reply;
}

// A host that rewrites its request right after writing it, while the service may be between
// its two reads of it: every reply carries the flow of the crossing it names.
TEST_F(HostProcess, AHostThatRewritesItsPendingRequestGetsRepliesThatBelongTogether) {
  TestHost host(qv7test::UniqueMemoryName("qv7rewrite"), 4096);
  const std::string mill = "QV7IN " + kMillCreek + " US ELEV HW 102.5 TW 99.6";
  const std::string none = "QV7IN " + kUnknown + " US ELEV HW 102.5 TW 99.6";
  host.Write(mill);
  Qv7Process qv7(Args(host.name(), "30"), m_dir.path());
  const double millFlow = FlowOfReply(SettledReply(host), kMillCreek, "US");
  ASSERT_GT(millFlow, 0.0) << host.Read();

  int mill_replies = 0, none_replies = 0;
  for (int k = 0; k < 40; ++k) {
    host.Write(k % 2 ? mill : none);
    std::this_thread::sleep_for(300us);
    host.Write(k % 2 ? none : mill);
    const std::string reply = SettledReply(host);
    if (reply.rfind("QV7OUT " + kMillCreek, 0) == 0) {
      ++mill_replies;
      EXPECT_NEAR(FlowOfReply(reply, kMillCreek, "US"), millFlow, 0.01 * millFlow)
          << k << ": " << reply;
    } else {
      ++none_replies;
      EXPECT_EQ(FlowOfReply(reply, kUnknown, "US"), -1.0) << k << ": " << reply;
    }
  }
  std::printf("%d replies for Mill Creek, %d for no crossing\n", mill_replies, none_replies);
  host.Write("QV7STOP");
  EXPECT_EQ(qv7.Wait(60s).status, 0);
}

}  // namespace

}  // namespace host_process_test_file
