// A seed's checks in a forked child that reports through a pipe, line by line, so that what
// it found before a hang or a crash still reaches the parent.
#include "seed_run.h"

#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <sstream>

namespace invariants {

namespace {

// One line per record: no line breaks inside a text.
std::string OneLine(std::string text) {
  for (char& ch : text)
    if (ch == '\n' || ch == '\r' || ch == '\t') ch = ' ';
  return text;
}

void Emit(FILE* out, const std::string& line) {
  std::fputs(line.c_str(), out);
  std::fputc('\n', out);
  std::fflush(out);
}

void ChildRun(const SeedRequest& q, FILE* out) {
  const std::filesystem::path scratch(q.scratchFolder);
  CheckedCrossing c;
  std::string refusal;
  if (!DrawChecked(q.seed, (scratch / "crossing.qv7").string(), c, refusal)) {
    Emit(out, "refused\t" + OneLine(refusal));
    Emit(out, "end");
    return;
  }
  Emit(out, "accepted");
  for (const std::string& f : c.generated.features) Emit(out, "feature\t" + f);
  bool any = false;
  const auto report = [&](const std::vector<Violation>& list) {
    for (const Violation& v : list)
      Emit(out, "violation\t" + std::to_string(v.invariant) + "\t" + v.kind + "\t" +
                    OneLine(v.cause) + "\t" + std::to_string(v.size) + "\t" + OneLine(v.observed));
    any = any || !list.empty();
  };
  report(CheckUnits(c));
  report(CheckOneAnswer(c));
  report(CheckOneAnswerFiles(c, q.scratchFolder));
  report(CheckConservation(c));
  Emit(out, "notconverged\t" + std::to_string(CountNotConvergedRows(c)));
  report(CheckPhysics(c));
  report(CheckSections(c));
  report(CheckOrder(c));
  report(CheckState(c, *q.previous, (scratch / "again.qv7").string()));
  if (q.inverse) report(CheckInverse(c));
  report(CheckMonotone(c));
  if (any && !q.outFolder.empty()) {
    std::filesystem::create_directories(q.outFolder);
    SaveProject(
        (std::filesystem::path(q.outFolder) / ("seed" + std::to_string(q.seed) + ".qv7")).string(),
        c.generated.crossing, c.generated.options);
  }
  Emit(out, "end");
}

// Reads the child's lines until it closes the pipe or the deadline passes; false on the
// deadline.
bool ReadUntil(int fd, std::chrono::steady_clock::time_point deadline, std::string& text) {
  char buffer[4096];
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    pollfd p{fd, POLLIN, 0};
    const int ready = ::poll(&p, 1, static_cast<int>(std::min<long long>(left.count(), 1000)));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) continue;
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return true;
    text.append(buffer, static_cast<size_t>(n));
  }
}

}  // namespace

bool DrawChecked(std::uint64_t seed, const std::string& path, CheckedCrossing& out,
                 std::string& refusal) {
  const GeneratedCrossing g = GenerateCrossing(seed);
  out.generated.seed = seed;
  out.generated.features = g.features;
  if (!SaveProject(path, g.crossing, g.options) ||
      !ReopenProject(path, out.generated.crossing, out.generated.options)) {
    refusal = "not read back";
    return false;
  }
  ECrossing probe = out.generated.crossing;
  ApplyOptions(out.generated.options);
  if (!PassesInputCheck(probe, &refusal)) return false;
  out.base = Compute(out.generated.crossing, out.generated.options);
  if (!out.base.computed) {
    refusal = "analysis declined";
    return false;
  }
  out.tables = ParseTables(out.base.rst);
  // Where the tailwater stood, whichever way it was given.
  const ECrossing& x = out.generated.crossing;
  double lowestOutlet = INFINITY;
  for (const EQV7CulvertCalcs& k : x.m_culverts) {
    const SiteData& site = k.m_siteData;
    lowestOutlet = std::min(lowestOutlet, site.m_siteDataOption == 1 ? site.m_downstreamElevation
                                                                     : site.m_outletElevation);
  }
  const double crest = x.m_roadway.GetMinCrestElevation();
  for (const double tw : out.base.tailwater) {
    if (!std::isfinite(tw) || tw <= kUndefinedValue + 1.0) continue;
    if (tw < lowestOutlet) out.generated.features.insert("tailwater:below-outlet");
    if (tw > crest) out.generated.features.insert("tailwater:above-crest");
  }
  return true;
}

SeedResult RunSeed(const SeedRequest& q) {
  SeedResult r;
  r.seed = q.seed;
  const auto start = std::chrono::steady_clock::now();
  std::cout.flush();
  std::cerr.flush();
  std::fflush(nullptr);
  int fds[2];
  if (::pipe(fds) != 0) {
    r.accepted = true;
    r.violations.push_back({kRuntime, "runtime/crash", "no pipe to a child process", "", 0.0});
    return r;
  }
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(fds[0]);
    // Processor time, not wall time: a busy machine slows a crossing, it does not hang it.
    const rlim_t cpu = static_cast<rlim_t>(std::max(1.0, std::ceil(q.limitSeconds)));
    const rlimit limit{cpu, cpu + 5};  // then SIGXCPU, and SIGKILL if that is not the end
    ::setrlimit(RLIMIT_CPU, &limit);
    FILE* out = ::fdopen(fds[1], "w");
    if (out) ChildRun(q, out);
    ::_exit(0);
  }
  ::close(fds[1]);
  std::string text;
  // A child that waits instead of computing is ended after ten times the limit.
  const auto wall = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
      std::chrono::duration<double>(kWallLimitFactor * q.limitSeconds));
  const bool ended = pid > 0 && ReadUntil(fds[0], start + wall, text);
  if (pid > 0 && !ended) ::kill(pid, SIGKILL);
  ::close(fds[0]);
  int status = 0;
  if (pid > 0) ::waitpid(pid, &status, 0);
  r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

  bool complete = false;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream fields(line);
    std::string tag;
    std::getline(fields, tag, '\t');
    if (tag == "refused")
      std::getline(fields, r.refusal);
    else if (tag == "accepted")
      r.accepted = true;
    else if (tag == "feature") {
      std::string f;
      std::getline(fields, f);
      r.features.insert(f);
    } else if (tag == "violation") {
      Violation v;
      std::string invariant;
      std::getline(fields, invariant, '\t');
      std::getline(fields, v.kind, '\t');
      std::getline(fields, v.cause, '\t');
      std::string size;
      std::getline(fields, size, '\t');
      v.size = std::atof(size.c_str());
      std::getline(fields, v.observed);
      v.invariant = std::atoi(invariant.c_str());
      r.violations.push_back(v);
    } else if (tag == "notconverged") {
      std::string n;
      std::getline(fields, n);
      r.notConvergedRows = std::atoi(n.c_str());
    } else if (tag == "end")
      complete = true;
  }
  if (complete) return r;

  // Counted as a checked crossing, whatever it had reached.
  const GeneratedCrossing g = GenerateCrossing(q.seed);
  if (!r.accepted) r.features = g.features;
  r.accepted = true;
  r.refusal.clear();
  char what[160];
  const bool outran =
      ended && WIFSIGNALED(status) && (WTERMSIG(status) == SIGXCPU || WTERMSIG(status) == SIGKILL);
  if (!ended) {
    std::snprintf(what, sizeof what, "checks not done after %.0f s of wall time",
                  kWallLimitFactor * q.limitSeconds);
    r.violations.push_back({kRuntime, "runtime/time-limit", what, "", 0.0});
  } else if (outran) {
    std::snprintf(what, sizeof what, "checks not done within the limit of %.0f s of processor time",
                  q.limitSeconds);
    r.violations.push_back({kRuntime, "runtime/time-limit", what, "", 0.0});
  } else {
    if (WIFSIGNALED(status))
      std::snprintf(what, sizeof what, "checks ended by signal %d", WTERMSIG(status));
    else
      std::snprintf(what, sizeof what, "checks ended early, exit status %d", WEXITSTATUS(status));
    r.violations.push_back({kRuntime, "runtime/crash", what, "", 0.0});
  }
  if (!q.outFolder.empty()) {
    std::filesystem::create_directories(q.outFolder);
    SaveProject(
        (std::filesystem::path(q.outFolder) / ("seed" + std::to_string(q.seed) + ".qv7")).string(),
        g.crossing, g.options);
  }
  return r;
}

void PrintProgress(const SeedResult& r, std::ostream& out) {
  if (!r.accepted) {
    out << "refused " << r.seed << " | " << r.refusal << "\n";
    out.flush();
    return;
  }
  std::set<std::string> kinds;
  for (const Violation& v : r.violations) {
    if (!kinds.insert(v.kind).second) continue;
    out << "violation " << r.seed << " " << v.kind << " | ";
    if (!v.cause.empty()) {
      char size[32];
      std::snprintf(size, sizeof size, "%.3f", v.size);
      out << "cause " << v.cause << " | size " << size << " ft | ";
    }
    out << v.observed << "\n";
  }
  if (r.notConvergedRows > 0)
    out << "not-converged " << r.seed << " " << r.notConvergedRows << " rows\n";
  char seconds[32];
  std::snprintf(seconds, sizeof seconds, "%.2f", r.seconds);
  out << "crossing " << r.seed << " " << seconds << " s | ";
  if (kinds.empty()) out << "none";
  bool first = true;
  for (const std::string& k : kinds) out << (first ? "" : " ") << k, first = false;
  out << " |";
  for (const std::string& f : r.features) out << "\t" << f;
  out << "\n";
  out.flush();
}

}  // namespace invariants
