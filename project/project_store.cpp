#include "project/project_store.h"

#include <type_traits>

#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_map>

#include "foundation/settings/analysis_options.h"
#include "foundation/random_guid.h"
#include "foundation/text/text_helpers.h"

#include <boost/uuid/name_generator_sha1.hpp>
#include <boost/uuid/string_generator.hpp>
#include <boost/uuid/uuid_io.hpp>
#include "platform/desktop/main_frame_link.h"

std::vector<ECrossing> g_crossings;
int g_currentCrossing = -1;
int g_currentCulvert = -1;
unsigned char g_noItemSelected = 0;
std::string g_projectFileName;
std::vector<ECrossing> g_reversedCrossings;
std::vector<ECrossing> g_noOvertoppingCrossings;
std::vector<ECrossing> g_reversedNoOvertoppingCrossings;
ValidationOwnerLink* g_validationOwnerWnd = nullptr;
TreeBarLink* g_treeBarWnd = nullptr;

namespace {

std::vector<ReplacedCrossingGuid> g_replacedGuids;
// The serial of the last GUID derived from each taken text: the next duplicate of that text
// starts after it instead of trying every derived GUID again (a read of many copies of one
// crossing took time cubic in their number).
std::unordered_map<std::string, int> g_lastDuplicateSerial;

// Name-based (SHA-1) GUIDs of duplicates live in a namespace of their own.
constexpr const char* kDuplicateGuidNamespace = "3f6c1e2a-9b4d-4c8e-a7f1-0d5b6e8c2a91";

std::string DuplicateGuidText(const std::string& a_taken) {
  const boost::uuids::name_generator_sha1 generate(
      boost::uuids::string_generator()(kDuplicateGuidNamespace));
  int& last = g_lastDuplicateSerial[a_taken];
  for (int n = last + 1;; ++n) {
    const std::string text = boost::uuids::to_string(generate(a_taken + "#" + std::to_string(n)));
    if (!IsCrossingGuidUsed(text)) {
      last = n;
      return text;
    }
  }
}

// The links that exist, for IsValidationOwnerAlive.
std::vector<const ValidationOwnerLink*>& LiveValidationOwners() {
  static std::vector<const ValidationOwnerLink*> owners;
  return owners;
}
unsigned long g_nextValidationSerial = 1;

bool CrossingInRange(int index) {
  return index >= 0 && index < static_cast<int>(g_crossings.size());
}

void MarkNotComputed(ECrossing& crossing) { crossing.m_computed = false; }

GuidValue NewRandomGuid() {
  GuidValue guid;
  GenerateRandomGuid(guid);
  return guid;
}

}  // namespace

void ResetProjectStore() {
  g_crossings.clear();
  g_currentCrossing = -1;
  g_currentCulvert = -1;
  g_noItemSelected = 0;
  g_projectFileName.clear();
  g_reversedCrossings.clear();
  g_noOvertoppingCrossings.clear();
  g_reversedNoOvertoppingCrossings.clear();
  g_validationOwnerWnd = nullptr;
  g_treeBarWnd = nullptr;
  g_replacedGuids.clear();
  g_lastDuplicateSerial.clear();
}

const std::vector<ReplacedCrossingGuid>& ReplacedCrossingGuids() { return g_replacedGuids; }

int GetCrossingCount() { return static_cast<int>(g_crossings.size()); }

int GetCulvertCount(int crossing) {
  if (!CrossingInRange(crossing)) return 0;
  return static_cast<int>(g_crossings[static_cast<size_t>(crossing)].m_culverts.size());
}

int GetCurrentCulvertCount() { return GetCulvertCount(GetCurrentCrossingIndex()); }

ECrossing& GetCrossing(int index) { return g_crossings[static_cast<size_t>(index)]; }

ECrossing& GetCurrentCrossing() { return g_crossings[static_cast<size_t>(g_currentCrossing)]; }

int GetCurrentCrossingIndex() {
  if (!CrossingInRange(g_currentCrossing)) g_currentCrossing = -1;
  return g_currentCrossing;
}

int GetCurrentCulvertIndex() { return g_currentCulvert; }

bool SelectCrossing(int index) {
  if (index == g_currentCrossing) return true;
  if (index < 0) {
    g_noItemSelected = 1;
    g_currentCrossing = -1;
    return false;
  }
  g_currentCrossing = index;
  g_noItemSelected = 0;
  return true;
}

bool SelectCulvert(int index) {
  g_currentCulvert = index;
  return true;
}

bool IsNoItemSelected() { return g_noItemSelected != 0; }

bool SetNoItemSelected(bool value) {
  g_noItemSelected = value ? 1 : 0;
  return true;
}

void SetCrossingComputed(int crossing, bool value) {
  if (CrossingInRange(crossing)) g_crossings[static_cast<size_t>(crossing)].m_computed = value;
}

void SetAllCrossingsComputed(bool value) {
  for (ECrossing& c : g_crossings) c.m_computed = value;
}

std::string GetProjectFileName() { return g_projectFileName; }
void SetProjectFileName(const std::string& path) { g_projectFileName = path; }
void SetValidationOwnerWnd(ValidationOwnerLink* owner) { g_validationOwnerWnd = owner; }
void SetTreeBarWnd(TreeBarLink* tree) { g_treeBarWnd = tree; }

static_assert(std::is_nothrow_move_constructible_v<ECrossing> &&
                  std::is_nothrow_move_constructible_v<EQV7CulvertCalcs> &&
                  std::is_nothrow_move_assignable_v<ECrossing>,
              "the project's list moves its crossings when it grows, never copies them");

int AddCrossing(const ECrossing& crossing, const std::string& guid) {
  // The engine's tables hold six culverts and the roadway: a larger crossing is never stored.
  if (crossing.m_culverts.size() > static_cast<size_t>(kMaxCrossingCulverts)) return -1;
  g_crossings.push_back(crossing);
  ECrossing& added = g_crossings.back();
  // A text that is no GUID keeps the crossing's own, as a crossing without one does.
  if (!guid.empty()) {
    GuidValue read;
    StringToGuid(read, guid);
    if (read.valid) added.SetCrossGuid(read);
  }
  g_currentCrossing = static_cast<int>(g_crossings.size()) - 1;
  g_currentCulvert = -1;
  return g_currentCrossing;
}

void AddCrossingToProject(const ECrossing& crossing, const std::string& guid, bool rebuildTree) {
  std::string text = guid;
  if (!text.empty() && IsCrossingGuidUsed(text)) {
    text = DuplicateGuidText(text);
    g_replacedGuids.push_back({crossing.m_name, guid, text});
  }
  AddCrossing(crossing, text);
  if (rebuildTree) RebuildProjectTree();
}

int AddDefaultCrossing() {
  ECrossing crossing(true);
  crossing.m_name = MakeDefaultCrossingName();
  return AddCrossing(crossing, std::string());
}

int AddCulvert(int crossing, const EQV7CulvertCalcs& culvert) {
  if (!CrossingInRange(crossing)) return -1;
  ECrossing& c = g_crossings[static_cast<size_t>(crossing)];
  if (c.m_culverts.size() >= static_cast<size_t>(kMaxCrossingCulverts)) return -1;
  c.m_culverts.push_back(culvert);
  MarkNotComputed(c);
  g_currentCulvert = static_cast<int>(c.m_culverts.size()) - 1;
  return g_currentCulvert;
}

int AddDefaultCulvert(int crossing) {
  if (!CrossingInRange(crossing)) return -1;
  EQV7CulvertCalcs culvert;
  culvert.m_name = MakeDefaultCulvertName(crossing);
  return AddCulvert(crossing, culvert);
}

int AddDefaultCulvertToCurrent() { return AddDefaultCulvert(g_currentCrossing); }

int DuplicateCrossing(int index) {
  if (!CrossingInRange(index)) return 0;
  ECrossing copy = g_crossings[static_cast<size_t>(index)];
  copy.m_name += " (Copy)";
  copy.SetCrossGuid(NewRandomGuid());
  copy.m_computed = false;
  g_crossings.push_back(copy);
  g_currentCrossing = static_cast<int>(g_crossings.size()) - 1;
  // The copy holds the source's culverts, so a culvert index valid there stays valid.
  if (g_currentCulvert >= static_cast<int>(copy.m_culverts.size())) g_currentCulvert = -1;
  return g_currentCrossing;
}

int DuplicateCurrentCrossing() { return DuplicateCrossing(g_currentCrossing); }

int DuplicateCulvert(int crossing, int culvert) {
  if (!CrossingInRange(crossing)) return 0;
  ECrossing& c = g_crossings[static_cast<size_t>(crossing)];
  if (culvert < 0 || culvert >= static_cast<int>(c.m_culverts.size())) return 0;
  MarkNotComputed(c);
  g_currentCulvert = c.DuplicateCulvertAt(culvert, "(Copy)");
  return crossing;
}

int DuplicateCurrentCulvert() { return DuplicateCulvert(g_currentCrossing, g_currentCulvert); }

bool DeleteCrossing(int index) {
  if (!CrossingInRange(index)) return false;
  g_crossings.erase(g_crossings.begin() + index);
  g_currentCulvert = -1;
  g_currentCrossing = index - 1;
  return true;
}

bool DeleteCurrentCrossing() { return DeleteCrossing(g_currentCrossing); }

bool DeleteCulvert(int crossing, int culvert) {
  if (!CrossingInRange(crossing)) return false;
  ECrossing& c = g_crossings[static_cast<size_t>(crossing)];
  if (!c.RemoveCulvertAt(culvert)) return false;
  MarkNotComputed(c);
  g_currentCulvert = culvert - 1;
  return true;
}

bool DeleteCurrentCulvert() { return DeleteCulvert(g_currentCrossing, g_currentCulvert); }

bool DeleteAllCrossings() {
  g_crossings.clear();
  return true;
}

std::string MakeDefaultCrossingName() {
  long long k = static_cast<long long>(g_crossings.size()) + 1;
  // Each pass either ends or moves k up; there are only so many names to pass.
  for (size_t guard = 0; guard <= g_crossings.size(); ++guard) {
    const std::string candidate = "Crossing " + std::to_string(k);
    bool taken = false;
    for (const ECrossing& c : g_crossings) {
      if (c.m_name == candidate) {
        taken = true;
        break;
      }
    }
    if (!taken) return candidate;
    ++k;
  }
  return "Crossing " + std::to_string(k);
}

std::string MakeDefaultCulvertName(const ECrossing& crossing) {
  long long k = static_cast<long long>(crossing.m_culverts.size());
  for (size_t guard = 0; guard <= crossing.m_culverts.size(); ++guard) {
    const std::string candidate = "Culvert " + std::to_string(k);
    bool taken = false;
    for (const EQV7CulvertCalcs& c : crossing.m_culverts) {
      if (c.m_name == candidate) {
        taken = true;
        break;
      }
    }
    if (!taken) return candidate;
    ++k;
  }
  return "Culvert " + std::to_string(k);
}

std::string MakeDefaultCulvertName(int crossing) {
  if (!CrossingInRange(crossing)) return "Culvert 0";
  return MakeDefaultCulvertName(g_crossings[static_cast<size_t>(crossing)]);
}

const ECrossing* FindCrossingInListByGuid(const GuidValue& guid,
                                          const std::vector<ECrossing>& list) {
  for (const ECrossing& c : list) {
    if (c.m_crossGuid.bytes == guid.bytes) return &c;
  }
  return nullptr;
}

ECrossing* FindCrossingByGuid(const GuidValue& guid) {
  const int i = FindCrossingIndexByGuid(guid);
  return i < 0 ? nullptr : &g_crossings[static_cast<size_t>(i)];
}

int FindCrossingIndexByGuid(const GuidValue& guid) {
  for (size_t i = 0; i < g_crossings.size(); ++i) {
    if (g_crossings[i].m_crossGuid.bytes == guid.bytes) return static_cast<int>(i);
  }
  return -1;
}

int FindCrossingIndexByGuidText(const std::string& text) {
  for (size_t i = 0; i < g_crossings.size(); ++i) {
    char buffer[37] = {0};
    if (!g_crossings[i].m_crossGuid.valid) continue;
    if (!g_crossings[i].GetCrossGuidText(buffer)) continue;
    if (IEquals(buffer, text)) return static_cast<int>(i);
  }
  return -1;
}

ECrossing* FindCrossingByGuidText(const std::string& text) {
  const int i = FindCrossingIndexByGuidText(text);
  return i < 0 ? nullptr : &g_crossings[static_cast<size_t>(i)];
}

bool IsCrossingGuidUsed(const std::string& text) {
  // A crossing's GUID text is always the 36 lower-case characters of its bytes: a text of
  // another form names none, one of that form the crossings with its bytes. Comparing bytes
  // spares a text per crossing at every crossing a read adds.
  GuidValue wanted;
  StringToGuid(wanted, text);
  if (GuidToString(wanted) != text) return false;
  for (const ECrossing& c : g_crossings) {
    if (c.m_crossGuid.bytes == wanted.bytes) return true;
  }
  return false;
}

const ECrossing* FindCrossingVariantByGuid(const GuidValue& guid, const bool& reversed,
                                           const bool& noOvertopping) {
  if (!reversed && !noOvertopping) return FindCrossingByGuid(guid);
  if (reversed && !noOvertopping) return FindCrossingInListByGuid(guid, g_reversedCrossings);
  if (!reversed) return FindCrossingInListByGuid(guid, g_noOvertoppingCrossings);
  return FindCrossingInListByGuid(guid, g_reversedNoOvertoppingCrossings);
}

int FindReversedCrossingIndexByGuid(const GuidValue& guid) {
  const int i = FindCrossingIndexByGuid(guid);
  if (i >= 0) return i;
  for (size_t k = 0; k < g_reversedCrossings.size(); ++k) {
    if (g_reversedCrossings[k].m_crossGuid.bytes == guid.bytes) return static_cast<int>(k);
  }
  return -1;
}

const ECrossing* FindReversedCrossingByGuid(const GuidValue& guid) {
  const int i = FindReversedCrossingIndexByGuid(guid);
  if (i < 0 || i >= static_cast<int>(g_reversedCrossings.size())) return nullptr;
  return &g_reversedCrossings[static_cast<size_t>(i)];
}

bool AppendReversedCopies(const std::vector<ECrossing>& source,
                          std::vector<ECrossing>& destination) {
  if (destination.size() >= source.size() || source.empty()) return true;
  for (const ECrossing& original : source) {
    destination.push_back(original);
    ECrossing& copy = destination.back();
    for (size_t k = 0; k < copy.m_culverts.size(); ++k) {
      const SiteData& from = original.m_culverts[k].m_siteData;
      SiteData& to = copy.m_culverts[k].m_siteData;
      // The copy is the same barrel turned round, its stations running downstream as the run
      // reads them: toe data keep their span, mirrored in it; invert data start at the old
      // outlet. The break points, in the frame of their option, are mirrored with the ends.
      const bool toeData = from.m_siteDataOption == 1;
      const auto mirrored = [&from, toeData](double station) {
        return toeData ? from.m_upstreamStation + from.m_downstreamStation - station
                       : std::fabs(from.m_outletStation - station);
      };
      to.m_upstreamStation = toeData ? from.m_upstreamStation : from.m_downstreamStation;
      to.m_upstreamElevation = from.m_downstreamElevation;
      to.m_upstreamEmbankmentSlope = from.m_downstreamEmbankmentSlope;
      to.m_downstreamStation = toeData ? from.m_downstreamStation : from.m_upstreamStation;
      to.m_downstreamElevation = from.m_upstreamElevation;
      to.m_downstreamEmbankmentSlope = from.m_upstreamEmbankmentSlope;
      to.m_inletStation = 0.0;
      to.m_inletElevation = from.m_outletElevation;
      to.m_outletStation = std::fabs(from.m_inletStation - from.m_outletStation);
      to.m_outletElevation = from.m_inletElevation;
      to.m_breakStation = mirrored(from.m_breakStation);
      // The lower break of the old flow is the upper one of the new.
      to.m_upperBreakStation = mirrored(from.m_lowerBreakStation);
      to.m_upperBreakElevation = from.m_lowerBreakElevation;
      to.m_lowerBreakStation = mirrored(from.m_upperBreakStation);
      to.m_lowerBreakElevation = from.m_upperBreakElevation;
      // A depression is dug at the old inlet: the old outlet, the copy's inlet, has none.
      copy.m_culverts[k].m_inletDepression = false;
      copy.m_tailwaterChannel.m_invertElevation += from.m_inletElevation - from.m_outletElevation;
    }
  }
  return true;
}

bool AppendNoOvertoppingCopies(const std::vector<ECrossing>& source,
                               std::vector<ECrossing>& destination) {
  if (destination.size() >= source.size() || source.empty()) return true;
  for (const ECrossing& original : source) {
    destination.push_back(original);
    destination.back().m_roadway.m_roadwayType = 1;
    destination.back().m_roadway.m_crestLength = 0.0000001;
  }
  return true;
}

bool BuildCrossingVariants() {
  AppendReversedCopies(g_crossings, g_reversedCrossings);
  AppendNoOvertoppingCopies(g_crossings, g_noOvertoppingCrossings);
  AppendReversedCopies(g_noOvertoppingCrossings, g_reversedNoOvertoppingCrossings);
  return true;
}

int GetExitLossOption() { return GetExitLossOptionValue(); }
int GetOutletControlOption() { return GetOutletControlOptionValue(); }
void SetExitLossOption(const int& value) { SetExitLossOptionValue(value); }
void SetOutletControlOption(const int& value) { SetOutletControlOptionValue(value); }
void SetUnitSystem(const bool& si) { SetUnitSystemFlag(si ? 1 : 0); }

void NotifyUnitsLoaded(int value) {
  if (MainFrameLink* frame = GetMainFrameLink()) frame->OnProjectUnitsLoaded(value);
}

void NotifyOutletOptionLoaded(int value) {
  if (MainFrameLink* frame = GetMainFrameLink()) frame->OnProjectOutletOptionLoaded(value);
}

void NotifyProjectLoaded() {
  if (MainFrameLink* frame = GetMainFrameLink()) frame->OnProjectLoaded();
}

void NotifyExitLossLoaded(int value) {
  if (MainFrameLink* frame = GetMainFrameLink()) frame->OnProjectExitLossLoaded(value);
}

void RebuildProjectTree() {
  if (g_treeBarWnd) g_treeBarWnd->OnTreeRebuild();
}

void SelectTreeCrossing(int index) {
  if (g_treeBarWnd) g_treeBarWnd->OnTreeSelectCrossing(index);
}

ValidationOwnerLink::ValidationOwnerLink() : m_serial(g_nextValidationSerial++) {
  LiveValidationOwners().push_back(this);
}

ValidationOwnerLink::ValidationOwnerLink(const ValidationOwnerLink&) : ValidationOwnerLink() {}

ValidationOwnerLink::~ValidationOwnerLink() {
  auto& owners = LiveValidationOwners();
  owners.erase(std::remove(owners.begin(), owners.end(), this), owners.end());
  if (g_validationOwnerWnd == this) g_validationOwnerWnd = nullptr;
}

bool IsValidationOwnerAlive(const ValidationOwnerLink* owner, unsigned long serial) {
  const auto& owners = LiveValidationOwners();
  // Only a listed address may be read: the serial tells a new link at an old address apart.
  return owner != nullptr && std::find(owners.begin(), owners.end(), owner) != owners.end() &&
         owner->ValidationSerial() == serial;
}

ScopedValidationOwner::ScopedValidationOwner(ValidationOwnerLink* owner)
    : m_previous(g_validationOwnerWnd),
      m_previousSerial(m_previous ? m_previous->ValidationSerial() : 0) {
  SetValidationOwnerWnd(owner);
}

ScopedValidationOwner::~ScopedValidationOwner() {
  SetValidationOwnerWnd(IsValidationOwnerAlive(m_previous, m_previousSerial) ? m_previous
                                                                             : nullptr);
}

void NotifyIgnoreValidationErrors() {
  if (g_validationOwnerWnd) g_validationOwnerWnd->OnIgnoreInputErrors();
}
