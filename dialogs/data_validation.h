#pragma once
// The data-validation window: the one modeless list through which every input dialog shows
// the problems of its input, with "Go Back and Fix Errors" (close the list) and "Ignore Errors
// and Continue" (the owning dialog accepts its input as it is). At most one exists; it has no
// parent, so it stays usable beside a modal input dialog, and it stands in the window registry.

#include <memory>
#include <string>
#include <vector>

#include "engine/crossing/crossing.h"
#include "project/project_store.h"
#include "ui/color_ref.h"
#include "ui/dialog/dialog_base.h"
#include "ui/window_registry.h"

// One list of input problems as a dialog hands it over.
struct EDataErrorList {
  const ECrossing* m_crossing = nullptr;  // its name titles the window
  std::vector<std::string> m_categories;  // one per problem, parallel to the messages
  std::vector<std::string> m_messages;
  bool m_hideIgnore = false;  // the window does not offer "Ignore Errors and Continue"
};

// The registry kind of the validation window.
inline constexpr char kWindowKindValidation[] = "validation";

namespace DataErrors {

class CDlgDataValidate : public CDialogZOLT,
                         public ModelessWindow,
                         public std::enable_shared_from_this<CDlgDataValidate> {
 public:
  static constexpr int kTemplateId = 193;
  static constexpr int kCountTextId = 1081;
  static constexpr int kGridId = 1019;
  static constexpr int kSizeGripId = 17300;
  static constexpr int kGoBackId = IDOK;      // "Go Back and Fix Errors", the default button
  static constexpr int kIgnoreId = IDCANCEL;  // "Ignore Errors and Continue"
  static constexpr ColorRef kHeaderColor = RgbColor(200, 5, 5);

  CDlgDataValidate();
  ~CDlgDataValidate() override;

  // Copies the lists, keeps the flag, and makes the count and title texts. The owner to notify
  // on "Ignore" is the validation owner registered now.
  void SetErrors(const ECrossing* crossing, const std::vector<std::string>& categories,
                 const std::vector<std::string>& messages, bool hideIgnore);
  // The count text into its control, the title, the Ignore button shown unless hide-ignore is
  // set, and the grid filled.
  void UpdateTexts();
  virtual void FillErrorGrid();

  const std::string& CountText() const { return m_countText; }
  const std::string& TitleText() const { return m_titleText; }
  bool HideIgnore() const { return m_hideIgnore; }
  CSpreadSheetZOLT& ErrorGrid();

  bool OnInitDialog() override;
  // "Go Back and Fix Errors": the window is destroyed.
  void OnOK() override;
  // "Ignore Errors and Continue": unless hide-ignore is set, the owner registered when the list
  // was shown accepts its input, if it still exists and is still the registered owner; then the
  // window is destroyed.
  void OnCancel() override;
  // Esc and the close box go back to fix the errors: they never accept erroneous input.
  void OnEscape() override;
  int OnCommand(int id, int code) override;
  void ResizeControls(int dx, int dy) override;

  // ---- ModelessWindow ----
  void ShowWindow() override;
  void HideWindow() override;
  void CloseWindow() override;  // as by the close box
  void BringWindowToTop() override;
  bool IsWindowVisible() const override;

 private:
  friend void ShowErrorList(const ECrossing*, const std::vector<std::string>&,
                            const std::vector<std::string>&, bool);
  void DestroyWindow();

  std::vector<std::string> m_categories;
  std::vector<std::string> m_messages;
  std::string m_countText;
  std::string m_titleText;
  bool m_hideIgnore = false;
  ValidationOwnerLink* m_owner = nullptr;
  unsigned long m_ownerSerial = 0;
  bool m_registered = false;
};

}  // namespace DataErrors

// The open window, or null.
extern DataErrors::CDlgDataValidate* g_pDataValidateDlg;

// Shows the list: the open window takes the new lists and texts and comes to the top, else a
// new window opens. The list's hide-ignore flag decides about the Ignore button.
void ShowDataValidateDialog(const EDataErrorList& list);
// The same with the Ignore button always offered.
void ShowDataValidateDialogIgnorable(const EDataErrorList& list);
// The same from separate arguments (the crossing input dialog).
void ShowCrossingDataErrors(const ECrossing* crossing, const std::vector<std::string>& categories,
                            const std::vector<std::string>& messages, bool hideIgnore);
// Destroys the open window, if any.
void CloseDataValidateDialog();
