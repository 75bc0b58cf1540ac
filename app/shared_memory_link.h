// The host link: the shared-memory service that answers a host program's flow requests
// (by its flow search, with the crossing's own tailwater channel or a given tailwater),
// their request and reply values, and the settings value of the table and full-report modes.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <boost/asio/io_context.hpp>
#include <boost/asio/steady_timer.hpp>

#include "app/host_flow_search.h"
#include "foundation/text/text_helpers.h"
#include "project/validation.h"

class ECrossing;
class SharedRegion;

// Command words of the protocol, compared without regard to case.
enum HostCommand : int {
  kCommandIn = 0,    // "QV7IN"
  kCommandOut = 1,   // "QV7OUT"
  kCommandStop = 2,  // "QV7STOP"
  kCommandWait = 3,  // "QV7WAIT"
  kCommandOther = 4,
};

// Why the service ended.
enum class HostLinkEnd {
  Stopped,         // "QV7STOP"
  UnknownCommand,  // any other word, or an empty text before the first request
  TimedOut,
  NoView,
  OpenFailed,  // the host's object could not be opened, or its name was refused
  RegionLost,  // the host removed its object or made it smaller while it was served
};

// A host's request as its text gives it. What a text leaves out keeps the value of the
// request before it; only noTailwater is set afresh by every text.
struct HostRequest {
  int command = kCommandOther;
  std::string guidText;  // as the host wrote it
  bool siUnits = false;
  bool elevations = true;
  // ft or m, elevation or depth, as the text gave it: NaN when it gave no finite number, an
  // infinity of its sign for one beyond a double's range.
  double headwater = 0.0;
  double tailwater = 0.0;
  bool noTailwater = true;
};
// A text that holds no token leaves the previous request as it was, its command too.
HostRequest ParseHostRequest(const std::string& a_text,
                             const HostRequest& a_previous = HostRequest());

// The answer to a request, as its reply text gives it.
struct HostReply {
  std::string guidText;  // the request's, as the host wrote it
  bool siUnits = false;
  double flow = 0.0;       // cfs, or the computation's negative code; -1 for no such crossing
  bool saturated = false;  // the flow is the largest of a saturated curve
};
// The reply as it is written over the request: flow, status and its padded token.
std::string HostReplyText(const HostReply& a_reply);

// The settings of the table, grid and full-report modes, as their command lines give them.
struct TableModeSettings {
  bool siUnits = false;
  bool gridMode = false;
  double flowCoefficient = 2.0;
  double flowConstant = 0.25;            // cfs, or cms in SI
  double headwaterIncrement = 0.25;      // ft, or m in SI
  double tailwaterIncrement = 0.25;      // ft, or m in SI
  double minHeadwaterDepth = 0.0;        // ft
  double maxElevationForTable = -999.0;  // ft, or m in SI
  std::string projectFolder;
  std::string projectName;
  int reportType = 0;
  bool runReportProgram = false;
  // "NoFlattening": the headwaters as computed, not raised to rise with flow and tailwater.
  bool noFlattening = false;
  InputCheckSwitches checks;  // the input rules the command line leaves out
};

// The process-wide count of idle polls ("QV7OUT" or "QV7WAIT" seen), reset by every request.
long long GetHostIdlePollCount();
// Back to 0, or to a given count (test fixtures).
void ResetHostIdlePollCount(long long a_count = 0);

class ESharedMemoryLink {
 public:
  using Clock = std::function<std::chrono::steady_clock::time_point()>;

  ESharedMemoryLink();
  ~ESharedMemoryLink();
  ESharedMemoryLink(const ESharedMemoryLink&) = delete;
  ESharedMemoryLink& operator=(const ESharedMemoryLink&) = delete;

  // ---- Service ----
  // Opens memoryName and serves it until it ends; error texts go to standard output.
  HostLinkEnd Run();
  HostLinkEnd ServeMapping();
  // Serves an open region on this thread's event loop until the service ends.
  HostLinkEnd ServeRegion(SharedRegion& a_region);
  void ArmTimer();
  void CancelTimer();
  void OnTimer(const boost::system::error_code& a_error);
  // One poll of the region; false when the service ends without a pending wait.
  bool PollOnce();
  // Right after a reply: a request already waiting is answered at once, without the pause;
  // otherwise the timer waits pollInterval as after any reply. No idle poll is counted.
  bool CheckForWaitingRequest();
  bool Poll(bool a_afterReply);
  // A wait that ends at once, completed by CheckForWaitingRequest.
  void ArmWaitingCheck();
  enum class WholeRead { Whole, StillWritten, Lost };
  // Reads the region again (after a pause unless a_pauseFirst is false the first time)
  // until two reads in a row agree; a_text holds the first read and then the last.
  WholeRead ReadWhole(std::string& a_text, bool a_pauseFirst);
  static int CommandCode(const std::string& a_word);
  // The command of a text's first token without parsing the rest; the current command
  // when the text has no token.
  int LeadingCommand(const std::string& a_text) const;
  // True (the reason on standard output, the service ended) when the region can no longer
  // be used.
  bool RegionLost();
  // Answers the request a_text holds; false when no reply was written (the region was lost,
  // or no longer holds a_text).
  bool ProcessRequest(const std::string& a_text, const GuidValue& a_guid);
  // Writes `reply` over the start, only while the region still holds a_answered, the text
  // it answers (unless none is given: read just now); true when written.
  bool WriteReply(const std::optional<std::string>& a_answered);
  // True when the crossing fails the input check that every other mode makes before it
  // computes; checked once per crossing (the project does not change while it is served),
  // its problems on standard error.
  bool CrossingHasInputErrors(const GuidValue& a_guid);
  void CheckTimeout(bool& a_stop);

  // ---- Depths of a request (feet) ----
  // The lowest culvert inlet (a culvert given by its inverts: its inlet invert; any other:
  // its upstream toe) plus a depth; -1 when no crossing has the GUID.
  double HeadwaterFromDepth(const GuidValue& a_guid, double a_depth) const;
  // The tailwater channel invert plus a depth; -1 when no crossing has the GUID.
  double TailwaterFromDepth(const GuidValue& a_guid, double a_depth) const;
  // The project's crossing of a GUID, else its mirrored variant; null when none has it.
  static const ECrossing* HostRecord(const GuidValue& a_guid);

  // ---- Table modes (flow_tables.cpp) ----
  // Before anything is computed or written: the input check of every crossing (those that
  // fail get no table, their problems on standard error) and the size of every table or grid
  // of the others. The first table too large to compute, empty when all fit.
  std::string SelectTableCrossings();
  bool BuildFlowTables();
  bool TablesForCrossing(const ECrossing& a_crossing, std::ostream& a_file);
  bool TablesForCrossingNoOvertopping(const ECrossing& a_crossing, std::ostream& a_file);
  bool WriteCrossingTables(const GuidValue& a_guid, std::ostream& a_file, bool a_noOvertopping);
  // True when the grid file was up to date, false when it was written (or could not be).
  bool WriteFlowGrid(const GuidValue& a_guid, bool a_noOvertopping);
  // The grid file of a crossing, and whether it was written after the project's last change.
  std::string GridFilePath(const GuidValue& a_guid) const;
  bool GridIsUpToDate(const std::string& a_grid) const;

  // ---- Fields ----
  // Answers the service's requests and the grid's cells.
  HostFlowSearch search;
  SharedRegion* view = nullptr;
  std::string memoryName;
  // The latest request and its answer.
  HostRequest request;
  HostReply reply;
  std::chrono::steady_clock::time_point clockStart;
  int currentTimeout = 21600;               // seconds
  int initialTimeout = 21600;               // seconds
  int laterTimeout = 7200;                  // seconds
  std::map<std::string, bool> inputErrors;  // by GUID text: the input check's verdict
  TableModeSettings settings;
  // ft: the grid's steps, from the settings' increments.
  double headwaterStep = 0.25;
  double tailwaterStep = 0.25;
  boost::asio::io_context ioContext;
  boost::asio::steady_timer timer;
  bool waitPending = false;
  std::int64_t pollInterval = 50;  // ms

  HostLinkEnd ended = HostLinkEnd::Stopped;
  // Test seams: the steady-clock source of the time-outs, and the pause that lets the
  // host finish writing a request before it is read again (1 ms).
  Clock clock;
  std::function<void()> requestPause;
  // Files the table modes could not write (exit status 3).
  std::vector<std::string> unwrittenFiles;
  // By project index: crossings with input errors, which get no table (exit status 6).
  std::vector<bool> crossingsWithoutTables;
};
