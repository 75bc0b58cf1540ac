// The data-validation window, headless: its texts, its grid, the one instance, the two ways on
// (and Esc and the close box, which never accept erroneous input), and which owner "Ignore"
// reaches.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "dialogs/data_validation.h"
#include "project/project_store.h"
#include "support/crossing_sheet.h"
#include "ui/dialog/dialog_driver.h"
#include "ui/dialog/modeless_dialogs.h"
#include "ui/grid/sheet_rows.h"

namespace data_validation_test_file {

namespace {

using DataErrors::CDlgDataValidate;

// Counts the callbacks instead of setting a flag, so a test can tell one notice from none and also
// from an unwanted second one.
class RecordingOwner : public ValidationOwnerLink {
 public:
  void OnIgnoreInputErrors() override { ++ignored; }
  int ignored = 0;
};

// Sets nothing but the name, the part of a crossing that the window's title shows.
ECrossing Named(const std::string& name) {
  ECrossing x(false);
  x.m_name = name;
  return x;
}

// Runs parallel to kThreeMessages: entry i of both describes one problem and lands in grid row i +
// 1. Keep the two the same length, because the tests index and slice them together.
const std::vector<std::string> kThreeCategories = {"Discharge Data", "Tailwater Data",
                                                   "Culvert Data (Pipe)"};
const std::vector<std::string> kThreeMessages = {"The design flow must be greater than 0.",
                                                 "The bottom width must be greater than 0.",
                                                 "The culvert rise must be greater than 0."};

class DataValidationTest : public qv7test::SheetSettingsTest {
 protected:
  // The project store is reset once the base fixture is ready, and again in TearDown, so a test
  // neither inherits project data nor leaves any behind.
  void SetUp() override {
    SheetSettingsTest::SetUp();
    ResetProjectStore();
  }
  // The window hangs on a global pointer and would outlive the test, so it is closed first, while
  // the fixture's crossing still exists. The base fixture is torn down last, the reverse of SetUp.
  void TearDown() override {
    CloseDataValidateDialog();
    ResetProjectStore();
    SheetSettingsTest::TearDown();
  }
  // Looks up the global instance at each call, so a list must have been shown before. The
  // reference it returns dies with the window: after a click that closes it, use only the global
  // pointer and the registry.
  CDlgDataValidate& Open() {
    EXPECT_NE(g_pDataValidateDlg, nullptr);
    return *g_pDataValidateDlg;
  }
  // A member rather than a local: it lives until after TearDown, so the address given to the show
  // calls outlasts the window.
  ECrossing mill = Named("Mill Creek");
};

TEST_F(DataValidationTest, CountTextAndTitleFollowTheProblems) {
  {
    CDlgDataValidate fresh;  // before the first update: the template's text and title
    EXPECT_EQ(
        fresh.GetItemText(CDlgDataValidate::kCountTextId),
        "There were 7 errors found in the input data. Fix the errors listed below before continuing.");
    EXPECT_EQ(fresh.GetTitle(), "Data Validation");
  }
  struct Case {
    size_t count;
    const char* text;
  };
  // Only a count of 1 takes the singular "was" and "error"; 0 takes the plural like 3. The window
  // stays open between the cases, so the order also makes the list grow and then shrink.
  const Case cases[] = {
      {1,
       "There was 1 error found in the input data. Fix the error listed below before continuing."},
      {3,
       "There were 3 errors found in the input data. Fix the errors listed below before continuing."},
      {0,
       "There were 0 errors found in the input data. Fix the errors listed below before continuing."},
  };
  for (const Case& c : cases) {
    // Takes the first c.count entries, so a count of 0 gives two empty lists. The count must not
    // exceed the three entries available.
    const std::vector<std::string> categories(kThreeCategories.begin(),
                                              kThreeCategories.begin() + c.count);
    const std::vector<std::string> messages(kThreeMessages.begin(),
                                            kThreeMessages.begin() + c.count);
    ShowCrossingDataErrors(&mill, categories, messages, false);
    EXPECT_EQ(Open().GetItemText(CDlgDataValidate::kCountTextId), c.text) << c.count;
    EXPECT_EQ(Open().GetTitle(), "Data Validation for Crossing: Mill Creek");
    // The extra row is the header: the grid goes from 2 rows to 4 and then to 1, which shows that
    // rows of the longer list do not linger.
    EXPECT_EQ(Open().ErrorGrid().GetRowCount(), static_cast<int>(c.count) + 1);
  }
  // A list handed over without its crossing (the irregular roadway and channel dialogs).
  EDataErrorList list;
  list.m_categories = {"Roadway Data"};
  list.m_messages = {"The stations must increase."};
  // The same window still carries the Mill Creek title here, so this show has to take the
  // crossing's name away again.
  ShowDataValidateDialog(list);
  EXPECT_EQ(Open().GetTitle(), "Data Validation");
}

TEST_F(DataValidationTest, GridListsTheProblemsUnderARedHeaderReadOnlyAndStriped) {
  ShowCrossingDataErrors(&mill, kThreeCategories, kThreeMessages, false);
  CSpreadSheetZOLT& grid = Open().ErrorGrid();
  // These two are ASSERTs because the loops below dereference the cells of rows 0 to 3 and columns
  // 0 and 1.
  ASSERT_EQ(grid.GetRowCount(), 4);
  ASSERT_EQ(grid.GetColumnCount(), 2);
  EXPECT_EQ(grid.GetFixedRowCount(), 1);
  EXPECT_EQ(grid.GetFixedColumnCount(), 0);
  EXPECT_EQ(grid.GetText(0, 0), "Category");
  EXPECT_EQ(grid.GetText(0, 1), "Description");
  for (int c = 0; c < 2; ++c) {
    EXPECT_EQ(grid.GetCell(0, c)->GetBackColor(), RgbColor(200, 5, 5));
    EXPECT_EQ(grid.GetCell(0, c)->GetTextColor(), RgbColor(255, 255, 255));
    EXPECT_EQ(grid.GetCell(0, c)->GetFontWeight(), 700);
  }
  for (int r = 1; r <= 3; ++r) {
    EXPECT_EQ(grid.GetText(r, 0), kThreeCategories[r - 1]);
    EXPECT_EQ(grid.GetText(r, 1), kThreeMessages[r - 1]);
    for (int c = 0; c < 2; ++c) {
      EXPECT_TRUE(grid.IsCellReadOnly(r, c)) << r << c;
      // Striping goes by grid row: rows 1 and 3 are white, row 2 is the light grey.
      EXPECT_EQ(grid.GetCell(r, c)->GetBackColor(),
                r % 2 ? RgbColor(255, 255, 255) : RgbColor(240, 240, 240));
    }
  }
  // The columns fill the grid's width.
  EXPECT_EQ(grid.GetColumnWidth(0) + grid.GetColumnWidth(1), grid.GetClientWidth());
  EXPECT_FALSE(grid.GetTrackFocusCell());
  EXPECT_FALSE(grid.GetFrameFocusCell());
}

TEST_F(DataValidationTest, ASecondShowReusesTheWindowAndRaisesIt) {
  std::vector<WindowRegistry::Event> events;
  // Keeps only this window kind's events. The lambda holds a reference to the local vector, so the
  // observer must be taken off before the test returns.
  GetWindowRegistry().SetObserver([&](WindowRegistry::Event e, const std::string& kind, WindowRef) {
    if (kind == kWindowKindValidation) events.push_back(e);
  });
  ShowCrossingDataErrors(&mill, {"Discharge Data"}, {"The design flow must be greater than 0."},
                         false);
  CDlgDataValidate* first = g_pDataValidateDlg;
  ASSERT_NE(first, nullptr);
  // Hidden, not closed: the instance survives, and the second show has to make it visible again as
  // well as refill it.
  GetWindowRegistry().Hide(GetWindowRegistry().Find(kWindowKindValidation));
  ECrossing other = Named("Hillside Drop");
  ShowCrossingDataErrors(&other, kThreeCategories, kThreeMessages, false);
  // Taken off before TearDown closes the window, as an event from that close would otherwise be
  // pushed into a vector that no longer exists.
  GetWindowRegistry().SetObserver(nullptr);
  EXPECT_EQ(g_pDataValidateDlg, first);
  // The registry is asked too, since a second window could exist while the global pointer still
  // named the first.
  EXPECT_EQ(GetWindowRegistry().FindAll(kWindowKindValidation).size(), 1u);
  EXPECT_TRUE(first->IsWindowVisible());
  EXPECT_EQ(GetHeadlessModelessPresenter().RaiseCount(*first), 1);
  EXPECT_EQ(first->GetTitle(), "Data Validation for Crossing: Hillside Drop");
  EXPECT_EQ(first->ErrorGrid().GetRowCount(), 4);
  using E = WindowRegistry::Event;
  // The single kRegistered comes from the first show and kHidden from the explicit Hide. The
  // second show adds kShown and then kBroughtToTop; a new window would have added another
  // kRegistered.
  EXPECT_EQ(events, (std::vector<E>{E::kRegistered, E::kHidden, E::kShown, E::kBroughtToTop}));
}

// How the window is left, with and without hide-ignore: only a click on "Ignore Errors and
// Continue" tells the owner; Esc and the close box go back to fix the errors.
TEST_F(DataValidationTest, OnlyTheIgnoreButtonTellsTheOwner) {
  enum Way { kGoBack, kIgnore, kEscape, kCloseBox, kRegistryClose };
  struct Case {
    Way way;
    bool hideIgnore;
    int ignored;
  };
  // Only the visible Ignore button expects a notice. Ignore with the button hidden has no case
  // here, because the driver throws on such a click; the next test covers that.
  const Case cases[] = {{kGoBack, false, 0},   {kIgnore, false, 1},        {kEscape, false, 0},
                        {kCloseBox, false, 0}, {kRegistryClose, false, 0}, {kGoBack, true, 0},
                        {kEscape, true, 0},    {kCloseBox, true, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "way " << c.way << " hide " << c.hideIgnore);
    // A new owner for each case starts the count at 0. It is registered before the list is shown,
    // because the owner that showed the list is the one Ignore may reach.
    RecordingOwner owner;
    ScopedValidationOwner registration(&owner);
    ShowCrossingDataErrors(&mill, kThreeCategories, kThreeMessages, c.hideIgnore);
    CDlgDataValidate& dlg = Open();
    EXPECT_EQ(dlg.GetControl(CDlgDataValidate::kIgnoreId)->IsVisible(), !c.hideIgnore);
    DialogDriver driver(dlg);
    switch (c.way) {
      case kGoBack: driver.click(CDlgDataValidate::kGoBackId); break;
      case kIgnore: driver.click(CDlgDataValidate::kIgnoreId); break;
      case kEscape: driver.pressEscape(); break;
      case kCloseBox: driver.closeBox(); break;
      case kRegistryClose:
        GetWindowRegistry().Close(GetWindowRegistry().Find(kWindowKindValidation));
        break;
    }
    // Each of the five ways destroys the window, so dlg and driver are dangling from here on and
    // the checks leave them alone.
    EXPECT_EQ(owner.ignored, c.ignored);
    EXPECT_EQ(g_pDataValidateDlg, nullptr);
    EXPECT_EQ(GetWindowRegistry().FindAll(kWindowKindValidation).size(), 0u);
  }
}

TEST_F(DataValidationTest, EveryShowSetsTheIgnoreButtonFromItsList) {
  EDataErrorList list;
  list.m_crossing = &mill;
  list.m_categories = {"Discharge Data"};
  list.m_messages = {"The design flow must be greater than 0."};
  list.m_hideIgnore = true;
  ShowDataValidateDialog(list);
  // This reference stays valid through the later shows because none of them closes the window;
  // they refill the same instance.
  CDlgDataValidate& dlg = Open();
  EXPECT_FALSE(dlg.GetControl(CDlgDataValidate::kIgnoreId)->IsVisible());
  DialogDriver driver(dlg);
  EXPECT_THROW(driver.click(CDlgDataValidate::kIgnoreId),
               DialogDriverError);        // hidden: no one can click it
  ShowDataValidateDialogIgnorable(list);  // the flag of the list is not used
  EXPECT_TRUE(dlg.GetControl(CDlgDataValidate::kIgnoreId)->IsVisible());
  // The same list again, its flag still true: the button hides once more, so the ignorable show
  // neither changed the flag nor left a lasting setting in the window.
  ShowDataValidateDialog(list);
  EXPECT_FALSE(dlg.GetControl(CDlgDataValidate::kIgnoreId)->IsVisible());
  list.m_hideIgnore = false;
  ShowDataValidateDialog(list);
  EXPECT_TRUE(dlg.GetControl(CDlgDataValidate::kIgnoreId)->IsVisible());
}

TEST_F(DataValidationTest, IgnoreReachesOnlyTheLivingOwnerThatShowedTheList) {
  // The owner that showed the list was cancelled: Ignore only closes the window.
  {
    auto gone = std::make_unique<RecordingOwner>();
    {
      ScopedValidationOwner registration(gone.get());
      // The registration ends with this inner scope, before the owner is destroyed, while the
      // window stays open with its list.
      ShowCrossingDataErrors(&mill, kThreeCategories, kThreeMessages, false);
    }
    gone.reset();
    RecordingOwner later;  // may take the freed address; it registers, but did not show the list
    // This owner is registered at the moment of the click. If Ignore simply told whoever is
    // registered then, the count below would be 1.
    ScopedValidationOwner registration(&later);
    DialogDriver(Open()).click(CDlgDataValidate::kIgnoreId);
    EXPECT_EQ(later.ignored, 0);
    EXPECT_EQ(g_pDataValidateDlg, nullptr);
  }
  // A sub-dialog registered itself after the crossing's list was shown: Ignore on that list
  // reaches neither the sub-dialog nor, while the sub-dialog is registered, the crossing dialog.
  {
    RecordingOwner crossingDialog;
    ScopedValidationOwner crossingRegistration(&crossingDialog);
    ShowCrossingDataErrors(&mill, kThreeCategories, kThreeMessages, false);
    RecordingOwner subDialog;
    {
      ScopedValidationOwner subRegistration(&subDialog);
      // Ignore needs one owner to be both the one that showed the list and the one registered now.
      // Here those are two different dialogs, so neither count moves, yet the window still closes.
      DialogDriver(Open()).click(CDlgDataValidate::kIgnoreId);
      EXPECT_EQ(subDialog.ignored, 0);
      EXPECT_EQ(crossingDialog.ignored, 0);
      EXPECT_EQ(g_pDataValidateDlg, nullptr);
    }
    // The sub-dialog closed and gave the registration back: the crossing's next list works.
    EXPECT_EQ(g_validationOwnerWnd, &crossingDialog);
    ShowCrossingDataErrors(&mill, kThreeCategories, kThreeMessages, false);
    DialogDriver(Open()).click(CDlgDataValidate::kIgnoreId);
    // Exactly 1 after two clicks on Ignore: the first, made under the sub-dialog's registration,
    // was dropped and not delivered late.
    EXPECT_EQ(crossingDialog.ignored, 1);
  }
  EXPECT_EQ(g_validationOwnerWnd, nullptr);
}

TEST_F(DataValidationTest, RegistrationsComeBackInTurnAndDieWithTheirOwners) {
  RecordingOwner a;
  {
    ScopedValidationOwner ra(&a);
    EXPECT_EQ(g_validationOwnerWnd, &a);
    auto b = std::make_unique<RecordingOwner>();
    {
      ScopedValidationOwner rb(b.get());
      EXPECT_EQ(g_validationOwnerWnd, b.get());
    }
    // The end of rb puts back the owner that was registered before it, not null.
    EXPECT_EQ(g_validationOwnerWnd, &a);
    // An owner that goes away while registered leaves no dangling registration.
    SetValidationOwnerWnd(b.get());
    b.reset();
    EXPECT_EQ(g_validationOwnerWnd, nullptr);
  }
  // ra ends while the registration is already null, and a must not come back through it.
  EXPECT_EQ(g_validationOwnerWnd, nullptr);
}

TEST_F(DataValidationTest, ResizingGrowsTheGridAndMovesTheButtons) {
  ShowCrossingDataErrors(&mill, kThreeCategories, kThreeMessages, false);
  CDlgDataValidate& dlg = Open();
  // The three rectangles are copies taken before the resize; the expectations below are offsets
  // from them.
  const ControlRect grid = dlg.GetControl(CDlgDataValidate::kGridId)->Rect();
  const ControlRect ignore = dlg.GetControl(CDlgDataValidate::kIgnoreId)->Rect();
  const ControlRect back = dlg.GetControl(CDlgDataValidate::kGoBackId)->Rect();
  EXPECT_TRUE(dlg.IsResizable());
  EXPECT_EQ(dlg.DesignedWidth(), DialogUnitsToPixelsX(401));
  EXPECT_EQ(dlg.DesignedHeight(), DialogUnitsToPixelsY(275));
  DialogDriver(dlg).resizeBy(60, 40);
  // The grid keeps its top left corner and takes up all the growth, 60 wide and 40 high. The
  // buttons keep their size and move by the same amounts, so they stay at the same distance from
  // the lower right corner.
  EXPECT_EQ(dlg.GetControl(CDlgDataValidate::kGridId)->Rect(),
            (ControlRect{grid.left, grid.top, grid.width + 60, grid.height + 40}));
  EXPECT_EQ(dlg.GetControl(CDlgDataValidate::kIgnoreId)->Rect(),
            (ControlRect{ignore.left + 60, ignore.top + 40, ignore.width, ignore.height}));
  EXPECT_EQ(dlg.GetControl(CDlgDataValidate::kGoBackId)->Rect(),
            (ControlRect{back.left + 60, back.top + 40, back.width, back.height}));
}

}  // namespace

}  // namespace data_validation_test_file
