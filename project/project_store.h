// The process-wide project: the crossings, the current selection, the project path, the
// derived crossing lists of the host modes, and the links through which the store and the
// project reader tell the main frame, the project tree and the waiting input dialog.
// User-interface thread only; no locks.
#pragma once

#include <string>
#include <vector>

#include "engine/crossing/crossing.h"
#include "foundation/text/text_helpers.h"

// The project tree bar as the store sees it; a null link sends nothing.
class TreeBarLink {
 public:
  virtual ~TreeBarLink() = default;
  // WM_TREE_REBUILD.
  virtual void OnTreeRebuild() {}
  // WM_TREE_SELECT_CROSSING; the crossing index.
  virtual void OnTreeSelectCrossing(int index) { (void)index; }
};

// The input dialog that opened the modeless validation list; a null link sends nothing.
// Every link has a serial number of its own, so that a later link made at the same address is
// never taken for it; a link that goes away while registered clears the registration.
class ValidationOwnerLink {
 public:
  ValidationOwnerLink();
  ValidationOwnerLink(const ValidationOwnerLink&);  // a new link: a serial of its own
  ValidationOwnerLink& operator=(const ValidationOwnerLink&) { return *this; }
  virtual ~ValidationOwnerLink();
  // WM_IGNORE_INPUT_ERRORS: the dialog sets its ignore-errors flag and accepts its input.
  virtual void OnIgnoreInputErrors() {}
  unsigned long ValidationSerial() const { return m_serial; }

 private:
  unsigned long m_serial;
};

// True while the link with this address and serial exists.
bool IsValidationOwnerAlive(const ValidationOwnerLink* owner, unsigned long serial);

// An input dialog registered as validation owner for the life of this object; the previous
// registration comes back afterwards, when its owner still exists.
class ScopedValidationOwner {
 public:
  explicit ScopedValidationOwner(ValidationOwnerLink* owner);
  ~ScopedValidationOwner();
  ScopedValidationOwner(const ScopedValidationOwner&) = delete;
  ScopedValidationOwner& operator=(const ScopedValidationOwner&) = delete;

 private:
  ValidationOwnerLink* m_previous;
  unsigned long m_previousSerial;
};

extern std::vector<ECrossing> g_crossings;
extern int g_currentCrossing;
extern int g_currentCulvert;
extern unsigned char g_noItemSelected;
extern std::string g_projectFileName;
extern std::vector<ECrossing> g_reversedCrossings;
extern std::vector<ECrossing> g_noOvertoppingCrossings;
extern std::vector<ECrossing> g_reversedNoOvertoppingCrossings;
// Weak handles: the owner clears them before it goes away.
extern ValidationOwnerLink* g_validationOwnerWnd;
extern TreeBarLink* g_treeBarWnd;

// Empties the store and every derived list, clears the selection, the path and the links
// (test fixtures).
void ResetProjectStore();

// Counts, access and selection. GetCrossing and GetCurrentCrossing do not check the index.
int GetCrossingCount();
int GetCulvertCount(int crossing);
int GetCurrentCulvertCount();
ECrossing& GetCrossing(int index);
ECrossing& GetCurrentCrossing();
// -1 (and the current index cleared) when the list is empty or the index is out of range.
int GetCurrentCrossingIndex();
int GetCurrentCulvertIndex();
bool SelectCrossing(int index);
bool SelectCulvert(int index);
bool IsNoItemSelected();
bool SetNoItemSelected(bool value);
void SetCrossingComputed(int crossing, bool value);
void SetAllCrossingsComputed(bool value);
std::string GetProjectFileName();
void SetProjectFileName(const std::string& path);
void SetValidationOwnerWnd(ValidationOwnerLink* owner);
void SetTreeBarWnd(TreeBarLink* tree);

// Adding, duplicating, deleting. A crossing of more than kMaxCrossingCulverts culverts is not
// added, nor a culvert to a full crossing: both give -1.
int AddCrossing(const ECrossing& crossing, const std::string& guid);
// A GUID that another crossing of the project already has is replaced by one derived from
// it and the crossing's place among its namesakes, so that every read gives the same one.
void AddCrossingToProject(const ECrossing& crossing, const std::string& guid, bool rebuildTree);
struct ReplacedCrossingGuid {
  std::string crossing;  // the crossing's name
  std::string from, to;  // GUID texts
};
// The GUIDs replaced since the store was last reset.
const std::vector<ReplacedCrossingGuid>& ReplacedCrossingGuids();
int AddDefaultCrossing();
int AddCulvert(int crossing, const EQV7CulvertCalcs& culvert);
int AddDefaultCulvert(int crossing);
int AddDefaultCulvertToCurrent();
int DuplicateCrossing(int index);
int DuplicateCurrentCrossing();
int DuplicateCulvert(int crossing, int culvert);
int DuplicateCurrentCulvert();
bool DeleteCrossing(int index);
bool DeleteCurrentCrossing();
bool DeleteCulvert(int crossing, int culvert);
bool DeleteCurrentCulvert();
bool DeleteAllCrossings();

std::string MakeDefaultCrossingName();
std::string MakeDefaultCulvertName(const ECrossing& crossing);
std::string MakeDefaultCulvertName(int crossing);

// GUID look-ups: null or -1 when nothing matches.
ECrossing* FindCrossingByGuid(const GuidValue& guid);
int FindCrossingIndexByGuid(const GuidValue& guid);
const ECrossing* FindCrossingInListByGuid(const GuidValue& guid,
                                          const std::vector<ECrossing>& list);
ECrossing* FindCrossingByGuidText(const std::string& text);
int FindCrossingIndexByGuidText(const std::string& text);
bool IsCrossingGuidUsed(const std::string& text);
const ECrossing* FindCrossingVariantByGuid(const GuidValue& guid, const bool& reversed,
                                           const bool& noOvertopping);
int FindReversedCrossingIndexByGuid(const GuidValue& guid);
const ECrossing* FindReversedCrossingByGuid(const GuidValue& guid);

// Host-mode variants.
bool BuildCrossingVariants();
bool AppendReversedCopies(const std::vector<ECrossing>& source,
                          std::vector<ECrossing>& destination);
bool AppendNoOvertoppingCopies(const std::vector<ECrossing>& source,
                               std::vector<ECrossing>& destination);

// The analysis options, forwarded.
int GetExitLossOption();
int GetOutletControlOption();
void SetExitLossOption(const int& value);
void SetOutletControlOption(const int& value);
void SetUnitSystem(const bool& si);

// Notifications.
void NotifyUnitsLoaded(int value);
void NotifyOutletOptionLoaded(int value);
void NotifyProjectLoaded();
void NotifyExitLossLoaded(int value);
void RebuildProjectTree();
void SelectTreeCrossing(int index);
void NotifyIgnoreValidationErrors();
