// The shared-memory service: polling the host's region on one steady timer, reading
// requests, answering them in place.
#include "app/shared_memory_link.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iostream>
#include <limits>
#include <optional>
#include <thread>
#include <vector>

#include "app/input_check.h"
#include "engine/crossing/crossing.h"
#include "foundation/text/card_format.h"
#include "foundation/numbers/units.h"
#include "platform/system/shared_memory.h"
#include "project/project_store.h"

namespace {

long long g_idlePolls = 0;

// Poll intervals (ms): the first poll, right after a reply, and the idle back-off steps.
constexpr std::int64_t kFirstPollInterval = 50;
constexpr std::int64_t kReplyPollInterval = 1;
struct IdleStep {
  long long polls;        // more idle polls than this...
  std::int64_t interval;  // ...poll at this interval (ms)
};
constexpr IdleStep kIdleSteps[] = {{500000, 2500}, {250000, 1000}, {25000, 500}, {5000, 250}};

constexpr const char* kRequestDelimiters = ", ;\t/";
// Reads of a text that keeps changing before the poll gives up and the next one looks
// again: some 50 ms of pauses, far longer than any host takes to write a request.
constexpr int kWholeReadTries = 50;
// A poll reads no more of the region than this (bytes): a request of every keyword with
// values of a double's full width (some 330 characters each) and the tail of the longest
// reply fits several times over, while a host that leaves a large region without a NUL
// costs no more than a short text.
constexpr std::size_t kLongestRequest = 4096;
// The reply's status token is padded with blanks to this width.
constexpr std::size_t kStatusWidth = 76;
constexpr const char* kUnknownCrossingText =
    "Crossing was not found.  Please check your file and ZrUuid!";

// Answers that computed no flow, beside the flow computation's own codes.
constexpr double kCodeInputErrors = -7.0;
constexpr double kCodeValueNotANumber = -8.0;
constexpr double kCodeValueOutOfRange = -9.0;
constexpr double kCodeRequestCut = -10.0;

struct StatusRow {
  double code;  // the flow computation's code
  int status;
  const char* token;
};
constexpr StatusRow kStatusRows[] = {
    {-2.0, 2, "Iterations_never_converged"},
    {-3.0, 3, "Value_stopped_changing_(check_HW&TW)"},
    {-4.0, 4, "Value_stopped_changing_(ProbablyTooMuchFlow)"},
    {-6.0, 6, "Flow_too_small_for_QV7_To_Compute"},
    {kCodeInputErrors, 7, "Crossing_has_input_errors_(check_the_project)"},
    {kCodeValueNotANumber, 8, "HW_or_TW_is_not_a_finite_number"},
    {kCodeValueOutOfRange, 9, "HW_or_TW_is_out_of_range"},
    {kCodeRequestCut, 10, "Request_has_no_end_within_4096_bytes"},
};
constexpr const char* kSaturatedToken = "Flow_greater_than_QV-7_can_handle";
constexpr int kSaturatedStatus = 5;

// A request value that reads as no finite number is kept as NaN, so that neither this
// request nor a later one that leaves the value out is answered from it. A number beyond
// a double's range ("1e400") is kept as an infinity of its sign: it is out of range, not
// something other than a number.
double HostRequestNumber(const std::string& a_token) {
  constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  const char* first = a_token.data();
  const char* const last = first + a_token.size();
  // from_chars reads no plus sign; "+-1" stays no number.
  if (first != last && *first == '+' && last - first > 1 && first[1] != '-') ++first;
  double value = 0.0;
  const std::from_chars_result read = std::from_chars(first, last, value);
  // "105ft" is no number either.
  if (read.ptr != last) return kNaN;
  if (read.ec == std::errc::result_out_of_range) {
    // Too small a magnitude is out of range too: no elevation is written that way.
    return *first == '-' ? -std::numeric_limits<double>::infinity()
                         : std::numeric_limits<double>::infinity();
  }
  if (read.ec != std::errc() || !std::isfinite(value)) return kNaN;
  return value;
}

// True when the text's first token is "QV7IN" (an empty text is no request here, whatever
// the current command).
bool StartsWithRequest(const std::string& a_text) {
  std::vector<std::string> tokens;
  SplitString(a_text, tokens, kRequestDelimiters, true);
  return !tokens.empty() && IEquals(tokens[0], "QV7IN");
}

}  // namespace

long long GetHostIdlePollCount() { return g_idlePolls; }
void ResetHostIdlePollCount(long long a_count) { g_idlePolls = a_count; }

ESharedMemoryLink::ESharedMemoryLink()
    : timer(ioContext),
      clock([] { return std::chrono::steady_clock::now(); }),
      requestPause([] { std::this_thread::sleep_for(std::chrono::milliseconds(1)); }) {}

ESharedMemoryLink::~ESharedMemoryLink() { CancelTimer(); }

HostLinkEnd ESharedMemoryLink::Run() { return ServeMapping(); }

HostLinkEnd ESharedMemoryLink::ServeMapping() {
  std::string error;
  const std::unique_ptr<SharedRegion> region = OpenNamedRegion(memoryName, error);
  // One service per object: a second one would answer the first one's requests.
  if (region && !region->ClaimExclusively(error)) {
    std::cout << error << std::endl;
    ended = HostLinkEnd::OpenFailed;
    return ended;
  }
  if (!region) {
    std::cout << error << std::endl;
    ended = HostLinkEnd::OpenFailed;
    return ended;
  }
  return ServeRegion(*region);
}

HostLinkEnd ESharedMemoryLink::ServeRegion(SharedRegion& a_region) {
  view = &a_region;
  clockStart = clock();
  currentTimeout = initialTimeout;
  pollInterval = kFirstPollInterval;
  ended = HostLinkEnd::Stopped;
  ioContext.restart();
  ArmTimer();
  ioContext.run();
  view = nullptr;
  return ended;
}

void ESharedMemoryLink::ArmTimer() {
  timer.expires_after(std::chrono::milliseconds(pollInterval));
  waitPending = true;
  timer.async_wait([this](const boost::system::error_code& error) { OnTimer(error); });
}

void ESharedMemoryLink::CancelTimer() {
  timer.cancel();
  waitPending = false;
}

void ESharedMemoryLink::OnTimer(const boost::system::error_code& a_error) {
  if (a_error) return;  // cancelled, or replaced by a newer wait
  waitPending = false;
  PollOnce();
}

void ESharedMemoryLink::ArmWaitingCheck() {
  timer.expires_after(std::chrono::milliseconds(0));
  waitPending = true;
  timer.async_wait([this](const boost::system::error_code& error) {
    if (error) return;
    waitPending = false;
    CheckForWaitingRequest();
  });
}

bool ESharedMemoryLink::PollOnce() { return Poll(false); }

bool ESharedMemoryLink::CheckForWaitingRequest() { return Poll(true); }

bool ESharedMemoryLink::Poll(bool a_afterReply) {
  if (!view) {
    ended = HostLinkEnd::NoView;
    return false;
  }
  if (RegionLost()) return false;
  std::string text = view->ReadText(kLongestRequest);
  if (a_afterReply && !StartsWithRequest(text)) {
    // Nothing waiting: the 1 ms wait after a reply, and no idle poll counted.
    ArmTimer();
    return true;
  }
  const int leading = LeadingCommand(text);
  if (leading == kCommandIn) g_idlePolls = 0;
  // A request, or a word that may be one half written, is taken only as two reads agree on
  // it: a host still writing would otherwise be answered for values it never sent. The
  // timer's poll first gives the host a pause to finish; a request already there right
  // after a reply was written during the computation and is read again at once.
  if (leading == kCommandIn || leading == kCommandOther) {
    switch (ReadWhole(text, leading == kCommandIn && !a_afterReply)) {
      case WholeRead::Whole: break;
      case WholeRead::StillWritten: ArmTimer(); return true;
      case WholeRead::Lost: return false;
    }
  }
  // A request whose end lies beyond what a poll reads may have lost a value's last digits,
  // or a whole value, at the cut: it is refused, and none of its values is kept.
  if (leading == kCommandIn && text.size() >= kLongestRequest && view->Size() > text.size()) {
    const HostRequest cut = ParseHostRequest(text, request);
    reply = HostReply{cut.guidText, cut.siUnits, kCodeRequestCut, false};
    // Nothing was computed since the read that agreed with the one before it.
    WriteReply(std::nullopt);
    if (ended == HostLinkEnd::RegionLost) return false;
    pollInterval = kReplyPollInterval;
    ArmWaitingCheck();
    return true;
  }
  request = ParseHostRequest(text, request);
  GuidValue guid;
  StringToGuid(guid, request.guidText);

  switch (request.command) {
    case kCommandIn: {
      // A reply dropped because the host wrote meanwhile: what it wrote is looked at at once.
      ProcessRequest(text, guid);
      if (ended == HostLinkEnd::RegionLost) return false;
      pollInterval = kReplyPollInterval;
      ArmWaitingCheck();
      return true;
    }
    case kCommandOut:
    case kCommandWait: {
      ++g_idlePolls;
      bool stop = false;
      CheckTimeout(stop);
      for (const IdleStep& step : kIdleSteps) {
        if (g_idlePolls > step.polls) {
          pollInterval = step.interval;
          break;
        }
      }
      if (stop) {
        CancelTimer();
        ended = HostLinkEnd::TimedOut;
        return false;
      }
      ArmTimer();
      return true;
    }
    case kCommandStop:
      CancelTimer();
      ended = HostLinkEnd::Stopped;
      return true;
    default:
      CancelTimer();
      ended = HostLinkEnd::UnknownCommand;
      return false;
  }
}

ESharedMemoryLink::WholeRead ESharedMemoryLink::ReadWhole(std::string& a_text, bool a_pauseFirst) {
  bool pause = a_pauseFirst;
  for (int read = 0; read < kWholeReadTries; ++read) {
    if (pause) {
      requestPause();
      if (RegionLost()) return WholeRead::Lost;
    }
    std::string again = view->ReadText(kLongestRequest);
    if (again == a_text) return WholeRead::Whole;
    a_text = std::move(again);
    pause = true;
  }
  return WholeRead::StillWritten;
}

int ESharedMemoryLink::LeadingCommand(const std::string& a_text) const {
  std::vector<std::string> tokens;
  SplitString(a_text, tokens, kRequestDelimiters, true);
  return tokens.empty() ? request.command : CommandCode(tokens[0]);
}

bool ESharedMemoryLink::RegionLost() {
  const std::string problem = view->Problem();
  if (problem.empty()) return false;
  std::cout << problem << std::endl;
  CancelTimer();
  ended = HostLinkEnd::RegionLost;
  return true;
}

int ESharedMemoryLink::CommandCode(const std::string& a_word) {
  const char* const words[] = {"QV7IN", "QV7OUT", "QV7STOP", "QV7WAIT"};
  for (int i = 0; i < 4; ++i) {
    if (IEquals(a_word, words[i])) return i;
  }
  return kCommandOther;
}

HostRequest ParseHostRequest(const std::string& a_text, const HostRequest& a_previous) {
  std::vector<std::string> tokens;
  SplitString(a_text, tokens, kRequestDelimiters, true);
  HostRequest request = a_previous;
  request.noTailwater = true;
  if (tokens.empty()) return request;
  request.command = ESharedMemoryLink::CommandCode(tokens[0]);
  if (tokens.size() > 1) request.guidText = tokens[1];
  for (std::size_t i = 2; i < tokens.size(); ++i) {
    const std::string& t = tokens[i];
    if (t == "SI") {
      request.siUnits = true;
    } else if (t == "US") {
      request.siUnits = false;
    } else if (t == "ELEV") {
      request.elevations = true;
    } else if (t == "DEPTH") {
      request.elevations = false;
    } else if (t == "HW" || t == "TW") {
      if (i + 1 >= tokens.size()) break;
      const double value = HostRequestNumber(tokens[++i]);
      if (t == "HW") {
        request.headwater = value;
      } else {
        request.tailwater = value;
        request.noTailwater = false;
      }
    }
  }
  return request;
}

bool ESharedMemoryLink::CrossingHasInputErrors(const GuidValue& a_guid) {
  const std::string key = GuidToString(a_guid);
  const auto known = inputErrors.find(key);
  if (known != inputErrors.end()) return known->second;
  const ECrossing* crossing = HostRecord(a_guid);
  bool errors = false;
  if (crossing) {
    // On a copy: the check may analyse, and the flows are computed from the record as read.
    ECrossing checked = *crossing;
    errors = !CrossingPassesInputCheck(checked, "no flow is computed for it", settings.checks);
  }
  inputErrors[key] = errors;
  return errors;
}

bool ESharedMemoryLink::ProcessRequest(const std::string& a_text, const GuidValue& a_guid) {
  HostFlowSearch::Answer answer{0.0, false};
  double& flow = answer.flow;
  if (!HostRecord(a_guid)) {
    // Unattended: the text goes to standard output only, never to a message box.
    std::cout << kUnknownCrossingText << std::endl;
    flow = -1.0;
  } else if (CrossingHasInputErrors(a_guid)) {
    flow = kCodeInputErrors;
  } else {
    const bool withoutTailwater = request.noTailwater;
    double hw = request.headwater;
    double tw = request.tailwater;
    if (request.siUnits) {
      hw = ConvertUnits("m", "ft", hw);
      tw = ConvertUnits("m", "ft", tw);
    }
    if (!request.elevations) {
      hw = HeadwaterFromDepth(a_guid, hw);
      if (!withoutTailwater) tw = TailwaterFromDepth(a_guid, tw);
    }
    if (!withoutTailwater) tw = RoundTailwater(tw);
    // Checked in feet and as elevations: a value near the largest double overflows on the
    // way, which is out of range as a value beyond a double is.
    if (std::isnan(hw) || (!withoutTailwater && std::isnan(tw))) {
      flow = kCodeValueNotANumber;
    } else if (!std::isfinite(hw) || (!withoutTailwater && !std::isfinite(tw))) {
      flow = kCodeValueOutOfRange;
    } else if (withoutTailwater) {
      // The crossing's own tailwater channel applies.
      answer = search.HostAnswer(a_guid, hw, std::nullopt);
    } else {
      // Less than 1.5 cm of water over the lowest inlet counts as no flow.
      const double minimumDepth = ConvertUnits("cm", "ft", 1.5) + 0.001;  // ft
      if (hw - search.LowestInletInvert(a_guid, tw) >= minimumDepth && hw - tw > 0.0) {
        answer = search.HostAnswer(a_guid, hw, tw);
      }
    }
  }

  reply = HostReply{request.guidText, request.siUnits, answer.flow, answer.saturated};
  return WriteReply(a_text);
}

bool ESharedMemoryLink::WriteReply(const std::optional<std::string>& a_answered) {
  const std::string text = HostReplyText(reply);
  // The computation may have taken long: the region is looked at again before the write.
  if (RegionLost()) return false;
  // A host that wrote meanwhile (a stop, or its next request) must find its own text, not
  // an answer to the one before it. One byte past a shorter text shows its NUL still there.
  if (a_answered &&
      view->ReadText(std::min(kLongestRequest, a_answered->size() + 1)) != *a_answered) {
    return false;
  }
  if (!view->WriteAtStart(text)) {
    std::cerr << "The reply was cut at the end of the shared memory (" << view->Size() << " of "
              << text.size() << " bytes written)" << std::endl;
  }
  clockStart = clock();
  currentTimeout = laterTimeout;
  return true;
}

std::string HostReplyText(const HostReply& a_reply) {
  int status = 0;
  std::string token;
  double q = 0.0;
  if (a_reply.flow >= 0.0) {
    q = a_reply.flow;
    if (a_reply.saturated) {
      status = kSaturatedStatus;
      token = kSaturatedToken;
    }
  } else {
    for (const StatusRow& row : kStatusRows) {
      if (a_reply.flow == row.code) {
        status = row.status;
        token = row.token;
      }
    }
  }
  if (a_reply.siUnits) q = ConvertUnits("cfs", "cms", q);
  // -1 is the answer for a crossing that does not exist, in either unit system.
  if (std::fabs(a_reply.flow + 1.0) < 0.001) q = -1.0;

  std::string text = "QV7OUT " + a_reply.guidText + (a_reply.siUnits ? " SI" : " US") + " FLOW " +
                     DoubleToStringFixed(q, 5) + " \t" + IntToString(status) + " \t" + token;
  if (token.size() < kStatusWidth) text.append(kStatusWidth - token.size(), ' ');
  return text;
}

const ECrossing* ESharedMemoryLink::HostRecord(const GuidValue& a_guid) {
  if (const ECrossing* x = FindCrossingByGuid(a_guid)) return x;
  return FindReversedCrossingByGuid(a_guid);
}

double ESharedMemoryLink::HeadwaterFromDepth(const GuidValue& a_guid, double a_depth) const {
  const ECrossing* crossing = HostRecord(a_guid);
  if (!crossing) return -1.0;
  double lowest = std::numeric_limits<double>::max();
  for (const EQV7CulvertCalcs& c : crossing->m_culverts) {
    const SiteData& site = c.m_siteData;
    lowest = std::min(
        lowest, site.m_siteDataOption == 2 ? site.m_inletElevation : site.m_upstreamElevation);
  }
  return lowest + a_depth;
}

double ESharedMemoryLink::TailwaterFromDepth(const GuidValue& a_guid, double a_depth) const {
  const ECrossing* crossing = HostRecord(a_guid);
  if (!crossing) return -1.0;
  return crossing->m_tailwaterChannel.m_invertElevation + a_depth;
}

void ESharedMemoryLink::CheckTimeout(bool& a_stop) {
  const long long elapsed =
      std::chrono::duration_cast<std::chrono::seconds>(clock() - clockStart).count();
  if (elapsed > currentTimeout) a_stop = true;
}
