#pragma once
// The settings dialog ("Settings", template 273): a page tree with the one item "User
// Settings" and a grid of the start-up defaults (units, outlet control, exit loss) and the
// icon size. The dialog edits a working copy of the four settings; OK stores them in the
// settings database, Cancel leaves the database as it was.

#include <memory>
#include <string>
#include <vector>

#include "channel/settings_profile.h"
#include "ui/dialog/dialog_base.h"
#include "ui/dialog/tree_control.h"

namespace ProfileDlgQV {

// The data of one tree item.
class EProfileTreeItem {
 public:
  EProfileTreeItem(int type, std::string name, int image)
      : m_type(type), m_name(std::move(name)), m_image(image) {}
  virtual ~EProfileTreeItem() = default;
  virtual std::string GetName() const { return m_name; }
  virtual void SetName(const std::string& name) { m_name = name; }
  virtual bool HasChildren() const { return false; }
  virtual int GetImage() const { return m_image; }
  virtual void SetImage(int image) { m_image = image; }
  virtual int GetMenuId() const { return m_menuId; }
  virtual void Select() {}
  virtual void OnExpanded() {}
  virtual int GetExpandState() const { return 0; }
  virtual void SetIndex(long long index) { m_index = index; }
  virtual long long GetIndex() const { return m_index; }
  int GetType() const { return m_type; }
  TreeItem m_handle = 0;

 private:
  int m_type;
  std::string m_name;
  int m_image;
  long long m_index = 0;
  int m_menuId = -1;
};

constexpr int kTreeItemUserSettings = 1;
constexpr int kTreeItemSystemSettings = 2;

class ETreeItemUserSettingRoot : public EProfileTreeItem {
 public:
  ETreeItemUserSettingRoot() : EProfileTreeItem(kTreeItemUserSettings, "User Settings", 1) {}
  int GetExpandState() const override { return 1; }  // collapsed
};

class ETreeItemRoot : public EProfileTreeItem {
 public:
  ETreeItemRoot() : EProfileTreeItem(kTreeItemSystemSettings, "System Settings", 2) {}
  int GetExpandState() const override { return m_expanded ? 2 : 1; }
  void OnExpanded() override { m_expanded = !m_expanded; }

 private:
  bool m_expanded = true;
};

// The settings the dialog edits, applied to the database on OK only.
struct ProfileSettings {
  bool defaultUnitsSI = false;
  bool defaultOutletProfiles = true;
  bool defaultExitLossStandard = true;
  int iconSizePreference = 0;
};

class CDlgFWProfile : public CDialogZOLT, public TreeControlOwner {
 public:
  static constexpr int kTemplateId = 273;
  static constexpr int kTreeId = 2194;
  static constexpr int kGridId = 1014;
  static constexpr int kSizeGripId = 17300;
  static constexpr int kBitmapSmallIcons = 284;
  static constexpr int kBitmapLargeIcons = 285;
  // The buttons of profile editing, hidden: nothing here uses them.
  static constexpr int kHiddenButtons[6] = {1087, 1088, 1013, 4, 1091, 1015};

  explicit CDlgFWProfile(const std::string& gradationUnits, CDialogZOLT* parent = nullptr);
  ~CDlgFWProfile() override;

  bool OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  int OnGridNotify(int id, int code, int row, int col) override;
  void ResizeControls(int dx, int dy) override;
  virtual TreeItem InsertTreeItem(EProfileTreeItem* item, TreeItem parent, bool select);

  // ---- TreeControlOwner ----
  void OnTreeSelChanged(CTreeCtrlFW& tree, TreeItem item) override;
  void OnTreeLabelEdited(CTreeCtrlFW& tree, const std::string& oldText, TreeItem item) override;
  void OnTreeItemExpanded(CTreeCtrlFW& tree, TreeItem item) override;

  const ProfileSettings& WorkingSettings() const { return m_settings; }
  const SettingsProfile& WorkingProfile() const { return m_profile; }
  CTreeCtrlFW& Tree() { return *m_tree; }

 private:
  void SetupTreeImages();
  void BuildTree();
  void FillGrid();
  void FillSettingsPage();
  // Notes take the grid's width beyond the first three columns.
  void FitNotesColumn();

  CTreeCtrlFW* m_tree = nullptr;
  SettingsProfile m_profile;
  ProfileSettings m_settings;
  bool m_busy = false;
  bool m_selectFirst = false;
  std::unique_ptr<ETreeItemRoot> m_systemItem;
  std::unique_ptr<ETreeItemUserSettingRoot> m_userItem;
  std::vector<std::unique_ptr<EProfileTreeItem>> m_items;
};

}  // namespace ProfileDlgQV

// The Settings command: the dialog on the settings database; true when it ended with OK.
bool ShowProfileDialog();
