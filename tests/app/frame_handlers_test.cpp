// The main frame's commands, views and map messages without a window: the enabled rules by
// selection, the analysis guard's refusals, the validation cache, the views on the real plot
// model, the map messages, the map viewer through a stub program, the help documents and About.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <string>

#include "app/frame/main_frame_controller.h"
#include "crossing_fixtures.h"
#include "dialogs/project_tree.h"
#include "dialogs/startup_dialogs.h"
#include "dialogs/points/stations_dialog.h"
#include "dialogs/input/row_commands.h"
#include "engine/crossing/crossing.h"
#include "foundation/files/files_folders.h"
#include "main_frame_state.h"
#include "platform/desktop/document_opener.h"
#include "project/project_file.h"
#include "project/project_store.h"
#include "scripted_file_dialogs.h"
#include "scripted_messages.h"
#include "test_support.h"
#include "ui/dialog/credits.h"
#include "ui/dialog/dialog_entries.h"
#include "ui/plot/image_window.h"
#include "ui/menu_resources.h"
#include "ui/plot/plot.h"
#include "ui/plot/plot_properties.h"
#include "ui/scripted_dialogs.h"

namespace frame_handlers_test_file {

namespace {

const std::string kGolden =
    std::string(QV7_SOURCE_DIR) + "/tests/project/data/golden_two_crossings.qv7";
constexpr int kAnalyze = 32937, kEnergy = 32949, kAop = 32953, kLowFlow = 32958;

class FrameHandlersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    qv7test::ResetMainFrameState();
    ResetPlotState();
    m_programFolder = GetProgramFolder();
  }
  void TearDown() override {
    qv7test::ResetMainFrameState();
    SetProgramFolder(m_programFolder);
  }
  // Two crossings: 0 valid, 1 with a negative minimum flow.
  void TwoCrossings() {
    qv7test::EnsureShapeDatabase();
    ECrossing good = qv7test::StandardTwoPipeCrossing();
    good.m_name = "Good Road";
    ECrossing bad = qv7test::StandardTwoPipeCrossing();
    bad.m_name = "Bad Road";
    bad.m_output.m_crossingFlow.m_minimumFlow = -5.0;
    AddCrossing(good, std::string());
    AddCrossing(bad, std::string());
    Select(-1, -1);
  }
  static void Select(int crossing, int culvert) {
    SelectCrossing(crossing);
    SelectCulvert(culvert);
  }

  qv7test::ScopedTempDir m_dir;
  qv7test::ScopedEnv m_home{"HOME", m_dir.path().c_str()};
  qv7test::ScriptedMessages m_messages;
  std::string m_programFolder;
};

TEST_F(FrameHandlersTest, EnabledRulesFollowTheSelection) {
  TwoCrossings();
  MainFrameController frame;
  ProjectTreeModel tree;
  tree.Create();
  frame.AttachTree(&tree);
  tree.OnTreeRebuild();
  const struct {
    const char* name;
    int crossing, culvert;
    bool analysis, data, culvertDelete, side, front;
  } cases[] = {
      {"none", -1, -1, false, false, false, false, false},
      {"valid crossing", 0, -1, true, true, false, false, true},
      {"invalid crossing", 1, -1, false, true, false, false, true},
      {"culvert of the valid crossing", 0, 1, true, true, true, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    tree.SelectNode(c.crossing < 0 ? 0 : tree.Find(c.crossing, c.culvert));
    Select(c.crossing, c.culvert);
    frame.SetViewType(c.culvert >= 0 ? 3 : 4);
    for (int id : {kAnalyze, kEnergy, kAop, kLowFlow})
      EXPECT_EQ(frame.Commands().IsEnabled(id), c.analysis) << id;
    EXPECT_EQ(frame.Commands().IsEnabled(ID_CULVERT_CROSSING_DATA), c.data);
    EXPECT_EQ(frame.Commands().IsEnabled(ID_CULVERT_DELETE), c.culvertDelete);
    EXPECT_TRUE(frame.Commands().IsEnabled(ID_TREE_DELETE));  // the tree's own Delete always works
    EXPECT_EQ(frame.Commands().IsEnabled(32901), c.side);
    EXPECT_EQ(frame.Commands().IsEnabled(32902), c.front);
    EXPECT_TRUE(frame.Commands().IsEnabled(ID_DELETE_ALL_CROSSINGS));
    // Contact Us and Check for Updates have no handler.
    EXPECT_FALSE(frame.Commands().IsEnabled(32807));
    EXPECT_FALSE(frame.Commands().IsEnabled(32812));
  }
  // The view ticks, the map ticks, and the toolbar's Remove Image without an image window.
  frame.ChooseViewType(1);
  EXPECT_TRUE(frame.Commands().IsTicked(32902));
  EXPECT_TRUE(frame.Commands().IsTicked(32833));
  EXPECT_FALSE(frame.Commands().IsTicked(32901));
  EXPECT_TRUE(frame.Commands().IsTicked(32984));
  frame.OnCommand(32914);
  EXPECT_TRUE(frame.Commands().IsTicked(32985));
  EXPECT_FALSE(frame.Commands().IsTicked(32924));
  int mode = -1;
  frame.QueryMapMode(mode);
  EXPECT_EQ(mode, 0);
  EXPECT_TRUE(frame.Commands().IsEnabled(32970));
  EXPECT_FALSE(frame.Commands().IsEnabled(ID_MAP_REMOVE_IMAGE));
  EXPECT_TRUE(frame.Commands().Run(32970));  // enabled, and does nothing without an image window
  EXPECT_EQ(frame.ImageWindow(), nullptr);

  // Tree Delete on a crossing after its question, then Delete All only while crossings remain;
  // it asks nothing.
  tree.SelectNode(tree.Find(1, -1));
  Select(1, -1);
  m_messages.Expect("Delete the crossing \"Bad Road\" and its 2 culverts?", kAnswerYes);
  frame.OnCommand(ID_TREE_DELETE);
  EXPECT_EQ(GetCrossingCount(), 1);
  frame.OnCommand(ID_DELETE_ALL_CROSSINGS);
  EXPECT_EQ(GetCrossingCount(), 0);
  EXPECT_FALSE(frame.Commands().IsEnabled(ID_DELETE_ALL_CROSSINGS));
  frame.AttachTree(nullptr);
}

TEST_F(FrameHandlersTest,
       AnalysisCommandsRefuseAnInvalidCrossingWithTheirOwnTextAndOpenTheirDialogOtherwise) {
  TwoCrossings();
  MainFrameController frame;
  std::vector<std::string> opened;
  DialogEntries& entries = GetDialogEntries();
  entries.crossingOutput = [&](int flag) {
    opened.push_back("output " + std::to_string(flag));
    return 1;
  };
  entries.energyDissipation = [&] {
    opened.push_back("energy");
    return 1;
  };
  entries.aop = [&] { opened.push_back("aop"); };
  entries.lowFlow = [&] { opened.push_back("low flow"); };
  entries.projectNotes = [&](std::string&, std::string&, ProjectDate&, std::string&) {
    opened.push_back("project notes");
  };
  entries.itemNotes = [&](int crossing, int culvert) {
    opened.push_back("notes " + std::to_string(crossing) + " " + std::to_string(culvert));
    return true;
  };

  // Nothing current: the analysis commands do nothing, Notes edits the project's notes.
  for (int id : {kAnalyze, kEnergy, kAop, kLowFlow, ID_NOTES}) frame.OnCommand(id);
  EXPECT_EQ(opened, std::vector<std::string>{"project notes"});

  Select(1, -1);
  const struct {
    int id;
    const char* text;
  } refusals[] = {
      {kAnalyze, "Correct errors in the input data before running analysis"},
      {kEnergy, "Correct errors in the input data before designing energy dissipation"},
      {kAop,
       "Correct errors in the input data before designing Aquatic Organism Passage by Stream Simulation"},
      {kLowFlow, "Correct errors in the input data before analyzing Low Flow Hydraulics"},
  };
  // As the tree's context menu sends them: through the link, whatever the enabled rule says.
  MainFrameLink& link = frame;
  for (const auto& r : refusals) {
    m_messages.Expect(r.text);
    link.OnCommand(r.id);
  }
  EXPECT_TRUE(m_messages.AllConsumed());
  EXPECT_EQ(opened.size(), 1u);

  Select(0, 1);
  for (int id : {kAnalyze, kEnergy, kAop, kLowFlow, ID_NOTES}) link.OnCommand(id);
  EXPECT_EQ(opened, (std::vector<std::string>{"project notes", "output 2", "energy", "aop",
                                              "low flow", "notes 0 1"}));
}

TEST_F(FrameHandlersTest, OneValidationPerCrossingBetweenChanges) {
  TwoCrossings();
  MainFrameController frame;
  int validations = 0;
  frame.Validation() = CrossingValidationCache([&](ECrossing& crossing) {
    ++validations;
    return CrossingHasInputProblems(crossing);
  });
  Select(0, 0);
  for (int pass = 0; pass < 40; ++pass) {
    PopupMenuItem item = PopupMenuItem::Command(kAnalyze, "Analy&ze Crossing");
    frame.UpdateMenuItem(item);
    EXPECT_TRUE(item.enabled);
    EXPECT_TRUE(frame.Commands().IsEnabled(kEnergy));
  }
  EXPECT_EQ(validations, 1);
  // Each kind of change drops the answer once.
  frame.OnProjectLoaded();
  EXPECT_TRUE(frame.Commands().IsEnabled(kAop));
  EXPECT_TRUE(frame.Commands().IsEnabled(kAop));
  EXPECT_EQ(validations, 2);
  frame.OnExitLossOptionChanged(1);
  EXPECT_TRUE(frame.Commands().IsEnabled(kAop));
  EXPECT_EQ(validations, 3);
  GetDialogEntries().crossingInput = [](int, int, int) { return IDCANCEL; };
  frame.OnCommand(ID_CULVERT_CROSSING_DATA);  // a dialog came back
  EXPECT_TRUE(frame.Commands().IsEnabled(kAop));
  EXPECT_EQ(validations, 4);
}

TEST_F(FrameHandlersTest, ViewsOnThePlotModel) {
  TwoCrossings();
  RegisterRowCommandEntries();
  qv7test::ScriptedDialogs dialogs;
  // Before the frame: its destructor closes the window through the hook.
  std::vector<std::string> imageTitles;
  std::unique_ptr<CImageWnd> image;
  MainFrameController frame;
  ScopedMainFrameLink link(&frame);
  frame.createImageWindow = [&](const std::string& title) {
    imageTitles.push_back(title);
    image = std::make_unique<CImageWnd>();
    return image.get();
  };
  frame.closeImageWindow = [&](CImageWnd*) { image.reset(); };

  // No crossing: the input-error plot; side and front unavailable after the view message.
  frame.SetViewType(0);
  ASSERT_NE(frame.ViewPlot(), nullptr);
  EXPECT_EQ(frame.ViewPlot()->GetTitle(), "Error");
  EXPECT_EQ(frame.ViewPlot()->m_menuId, kMenuInputErrorPlot);
  std::string text;
  ASSERT_TRUE(frame.ViewPlot()->GetStringProperty(PlotProp::kMessageText, text));
  EXPECT_EQ(
      text,
      "Plots don't display if input data errors exist.\tRight-click in this window to correct errors.\t \t \t");
  EXPECT_FALSE(frame.Commands().IsEnabled(32901));
  EXPECT_FALSE(frame.Commands().IsEnabled(32902));
  EXPECT_EQ(LoadPopupMenu(kMenuInputErrorPlot).at(0).text,
            "&Fix Errors in Culvert Crossing Data...");

  // A culvert: the side view draws its profile into the view plot.
  Select(0, 1);
  frame.SetViewType(0);
  ASSERT_NE(frame.ViewPlot(), nullptr);
  int subsets = 0;
  ASSERT_TRUE(frame.ViewPlot()->GetIntProperty(PlotProp::kSubsetCount, subsets));
  EXPECT_GT(subsets, 1);
  EXPECT_TRUE(GetCrossing(0).m_computed);

  // The front view without stations: the stations plot; the stations dialog's OK draws the front view.
  frame.ChooseViewType(1);
  ASSERT_TRUE(frame.ViewPlot()->GetStringProperty(PlotProp::kMessageText, text));
  EXPECT_EQ(
      text,
      "Front view of crossing will not be displayed\t until lateral culvert stations are defined. "
      "\tRight-click in this window to define stations.\t \t \t");
  EXPECT_EQ(frame.ViewPlot()->m_menuId, kMenuStationsPlot);
  dialogs.Expect(InputDlgs::CDlgRoadCulvStation::kTemplateId,
                 [](DialogDriver& d) { d.click(IDOK); });
  frame.OnCommand(ID_ROAD_CULVERT_STATIONS);
  EXPECT_TRUE(GetCrossing(0).m_roadway.m_culvertStationsSet);
  std::string title, subtitle;
  frame.ViewPlot()->GetStringProperty(PlotProp::kMainTitle, title);
  frame.ViewPlot()->GetStringProperty(PlotProp::kSubTitle, subtitle);
  EXPECT_EQ(title, "Crossing: Good Road, Culvert: B");
  EXPECT_EQ(subtitle.rfind("Front View", 0), 0u);
  EXPECT_EQ(frame.ViewPlot()->m_menuId, kMenuFrontView);

  // The plan view replaces the plot; its title names the project when it is named.
  frame.ChooseViewType(2);
  EXPECT_EQ(frame.ViewPlot(), nullptr);
  ASSERT_NE(frame.ImageWindow(), nullptr);
  EXPECT_EQ(frame.ImageWindow()->ContextMenuId(), kMenuCrossing)
      << "the current crossing is marked";
  frame.OnProjectLoaded();  // the next plan view builds a new window
  g_projectNamed = true;
  g_currentFileName = "/data/roads.qv7";
  frame.RefreshViews();
  EXPECT_EQ(imageTitles, (std::vector<std::string>{"QV-7 Project", "Project: /data/roads.qv7"}));
  EXPECT_TRUE(dialogs.shown().size() == 1);
}

// The crossing dialog's OK rebuilds the tree, whose selection redraws the view before the
// frame drops the old check: the view after OK is drawn again from the new one, an input error
// and then its mend alike.
TEST_F(FrameHandlersTest, TheViewAfterOkFollowsTheNewCheck) {
  TwoCrossings();
  MainFrameController frame;
  ScopedMainFrameLink link(&frame);
  Select(0, 0);
  frame.SetViewType(0);
  ASSERT_NE(frame.ViewPlot(), nullptr);
  ASSERT_NE(frame.ViewPlot()->m_menuId, kMenuInputErrorPlot);
  const double minimum = GetCrossing(0).m_output.m_crossingFlow.m_minimumFlow;  // cfs
  for (const double typed : {-5.0, minimum}) {
    SCOPED_TRACE(typed);
    GetDialogEntries().crossingInput = [typed](int, int, int) {
      GetCrossing(0).m_output.m_crossingFlow.m_minimumFlow = typed;  // OK, errors ignored
      SetMainFrameView(3);  // the rebuilt tree selects the culvert again
      return IDOK;
    };
    frame.OnCommand(ID_CULVERT_CROSSING_DATA);
    const bool invalid = CrossingHasInputProblems(GetCrossing(0));
    EXPECT_EQ(invalid, typed < 0.0);
    ASSERT_NE(frame.ViewPlot(), nullptr);
    std::string notice;
    frame.ViewPlot()->GetStringProperty(PlotProp::kMessageText, notice);
    EXPECT_EQ(notice.rfind("Plots don't display if input data errors exist.", 0) == 0, invalid)
        << notice;
    EXPECT_EQ(frame.ViewPlot()->m_menuId == kMenuInputErrorPlot, invalid);
    EXPECT_EQ(frame.Commands().IsEnabled(kAnalyze), !invalid);
  }
}

// The view plot is shared: a front view drawn after a side view has the marker shapes of a
// front view drawn on a plot of its own, none of the side view's.
TEST_F(FrameHandlersTest, AFrontViewAfterASideViewKeepsNoneOfItsMarkers) {
  TwoCrossings();
  GetCrossing(0).m_roadway.m_culvertStationsSet = true;
  const auto frontPatterns = [](bool sideFirst) {
    MainFrameController frame;
    ScopedMainFrameLink link(&frame);
    Select(0, 0);
    if (sideFirst) {
      frame.SetViewType(0);
      std::vector<int> side;
      EXPECT_TRUE(frame.ViewPlot()->GetArrayProperty(PlotProp::kSubsetPattern, side));
      EXPECT_FALSE(side.empty()) << "the side view sets its markers";
    }
    frame.ChooseViewType(1);
    std::vector<int> patterns;
    EXPECT_NE(frame.ViewPlot(), nullptr);
    if (frame.ViewPlot()) frame.ViewPlot()->GetArrayProperty(PlotProp::kSubsetPattern, patterns);
    EXPECT_EQ(frame.ViewPlot()->m_menuId, kMenuFrontView);
    return patterns;
  };
  const std::vector<int> own = frontPatterns(false);
  EXPECT_EQ(frontPatterns(true), own);
}

// A side view shows its legend at the bottom as the report's profile pictures do; where the
// engineer moves or hides it, it stays through other culverts' side views and other views.
TEST_F(FrameHandlersTest, SideViewsShowTheLegendUntilTheEngineerMovesOrHidesIt) {
  TwoCrossings();
  GetCrossing(0).m_roadway.m_culvertStationsSet = true;
  MainFrameController frame;
  ScopedMainFrameLink link(&frame);
  const auto location = [&frame] {
    return frame.ViewPlot() ? GetPlotLegendLocation(frame.ViewPlot()->GetChart()) : -2;
  };
  const auto listed = [&frame] {
    std::vector<int> subsets;
    frame.ViewPlot()->GetArrayProperty(PlotProp::kLegendSubsets, subsets);
    return subsets;
  };
  Select(0, 0);
  frame.SetViewType(0);
  ASSERT_NE(frame.ViewPlot(), nullptr);
  EXPECT_EQ(location(), 1);
  const std::vector<int> entries = listed();
  ASSERT_FALSE(entries.empty());
  EXPECT_NE(entries.front(), -1) << "the legend lists the profile's lines";
  // Moved to the right through the plot menu: the next culvert's side view keeps it there.
  frame.ViewPlot()->SetLegendRight();
  Select(0, 1);
  frame.SetViewType(0);
  EXPECT_EQ(location(), 3);
  // Hidden, then the front view and the side view again: still hidden.
  frame.ViewPlot()->HideLegend();
  frame.ChooseViewType(1);
  EXPECT_EQ(frame.ViewPlot()->m_menuId, kMenuFrontView);
  frame.ChooseViewType(0);
  EXPECT_EQ(frame.ViewPlot()->m_menuId, kMenuPlotCulvert);
  EXPECT_EQ(location(), -1);
  EXPECT_EQ(listed(), std::vector<int>{-1});
}

// The view plot is shared by the views: a notice stays on its own view and a right-click on it
// offers its command.
TEST_F(FrameHandlersTest, NoticesBelongToTheirViewAndOfferTheirCommand) {
  TwoCrossings();
  MainFrameController frame;
  ScopedMainFrameLink link(&frame);
  std::string text;
  frame.SetViewType(0);  // no crossing: the input-error notice
  ASSERT_NE(frame.ViewPlot(), nullptr);
  EXPECT_TRUE(frame.ViewPlot()->m_menuEnabled);
  Select(0, 1);
  frame.ChooseViewType(1);  // no stations: the stations notice
  ASSERT_TRUE(frame.ViewPlot()->GetStringProperty(PlotProp::kMessageText, text));
  EXPECT_NE(text, "");
  EXPECT_TRUE(frame.ViewPlot()->m_menuEnabled);
  EXPECT_EQ(frame.ViewPlot()->m_menuId, kMenuStationsPlot);
  EXPECT_TRUE(frame.Commands().IsEnabled(ID_ROAD_CULVERT_STATIONS));
  frame.ChooseViewType(0);  // the side view of the culvert
  frame.ViewPlot()->GetStringProperty(PlotProp::kMessageText, text);
  EXPECT_EQ(text, "");
  EXPECT_NE(frame.ViewPlot()->m_menuId, kMenuStationsPlot);
  Select(-1, -1);
  EXPECT_FALSE(frame.Commands().IsEnabled(ID_ROAD_CULVERT_STATIONS));
}

TEST_F(FrameHandlersTest, MapMessages) {
  TwoCrossings();
  GetCrossing(1).m_hasMapLocation = true;
  GetCrossing(1).m_mapLocationX = 40;
  GetCrossing(1).m_mapLocationY = 60;
  MainFrameController frame;
  ScopedMainFrameLink link(&frame);
  std::vector<MapPoint> points;
  std::vector<int> indices;
  CollectCrossingMapPoints(points, indices);
  ASSERT_EQ(indices, std::vector<int>{1});
  EXPECT_EQ(points[0].x, 40);

  // An add-mode click: the new crossing's dialog on OK gets the point.
  GetDialogEntries().crossingInput = [](int crossing, int culvert, int mode) {
    EXPECT_EQ(crossing, -1);
    EXPECT_EQ(culvert, -1);
    EXPECT_EQ(mode, 0);
    SelectCrossing(AddCrossing(qv7test::StandardTwoPipeCrossing(), std::string()));
    return IDOK;
  };
  MapAddCrossingRecord record;
  frame.MapAddCrossing(MapPoint{120, 80}, record);
  EXPECT_EQ(record.accepted, IDOK);
  EXPECT_EQ(record.crossingIndex, 2);
  EXPECT_TRUE(GetCrossing(2).m_hasMapLocation);
  EXPECT_EQ(GetCrossing(2).m_mapLocationX, 120);
  EXPECT_EQ(GetCrossing(2).m_mapLocationY, 80);

  // Cancel: a false result and the project as it was.
  GetDialogEntries().crossingInput = [](int, int, int) { return IDCANCEL; };
  MapAddCrossingRecord cancelled;
  cancelled.crossingIndex = -7;
  frame.MapAddCrossing(MapPoint{5, 5}, cancelled);
  EXPECT_NE(cancelled.accepted, IDOK);
  EXPECT_EQ(cancelled.crossingIndex, -7);
  EXPECT_EQ(GetCrossingCount(), 3);

  frame.MapSelectCrossing(1, 1);
  EXPECT_EQ(GetCurrentCrossingIndex(), 1);
  frame.MapSetLocation(MapPoint{7, 9});
  EXPECT_EQ(GetCrossing(1).m_mapLocationX, 7);
  frame.MapSelectCrossing(1, GetCrossingCount());
  EXPECT_EQ(GetCurrentCrossingIndex(), -1);
  EXPECT_EQ(frame.CrossingViewType(), 2);

  std::string name = "stale";
  frame.QueryCrossingName(1, name);
  EXPECT_EQ(name, "Bad Road");
  for (int index : {-1, 3, 1000}) {
    name = "stale";
    frame.QueryCrossingName(index, name);
    EXPECT_EQ(name, "") << index;
  }
}

// A stub map viewer in a test program folder: it logs its bitmap path and writes a BMP there
// (exit 0), or writes nothing (exit 1), as the mode file says.
class MapViewerTest : public FrameHandlersTest {
 protected:
  void SetUp() override {
    FrameHandlersTest::SetUp();
    m_folder = m_dir.path() + "program/";
    ::mkdir(m_folder.c_str(), 0700);
    const std::string stub = m_folder + "Quillmap";
    qv7test::WriteFileBytes(stub,
                            "#!/bin/sh\n"
                            "cd \"$(dirname \"$0\")\"\n"
                            "echo \"$1\" >> paths.log\n"
                            "[ \"$(cat mode)\" = ok ] || exit 1\n"
                            "cp sample.bmp \"$1\"\n");
    ::chmod(stub.c_str(), 0700);
    // A 1 x 1 24-bit BMP.
    std::string bmp = std::string("BM") +
                      std::string("\x3a\0\0\0\0\0\0\0\x36\0\0\0\x28\0\0\0", 16) +
                      std::string("\x01\0\0\0\x01\0\0\0\x01\0\x18\0\0\0\0\0\x04\0\0\0", 20) +
                      std::string(16, '\0') + std::string("\xff\xff\xff\0", 4);
    qv7test::WriteFileBytes(m_folder + "sample.bmp", bmp);
    SetProgramFolder(m_folder);
  }
  void Mode(const char* mode) { qv7test::WriteFileBytes(m_folder + "mode", mode); }
  std::vector<std::string> Paths() {
    std::vector<std::string> lines;
    std::ifstream in(m_folder + "paths.log");
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  std::string m_folder;
};

TEST_F(MapViewerTest, ExitZeroMakesTheBitmapTheFramesImageAndAnyOtherExitChangesNothing) {
  MainFrameController frame;
  // An empty name: a new temporary name, never an empty path.
  Mode("fail");
  frame.OnCommand(32968);
  ASSERT_EQ(Paths().size(), 1u);
  EXPECT_FALSE(Paths()[0].empty());
  EXPECT_EQ(frame.ImageFileName(), "");
  EXPECT_FALSE(frame.ExternalImage());

  Mode("ok");
  frame.OnCommand(ID_MAP_DEFINE_MAP);
  const std::string own = Paths().at(1);
  EXPECT_EQ(own.substr(own.size() - 4), ".bmp");
  EXPECT_EQ(frame.ImageFileName(), own);
  EXPECT_FALSE(frame.ExternalImage());
  EXPECT_TRUE(FileExists(own));

  // The frame's own bitmap again: the same path.
  frame.LaunchMapViewer();
  EXPECT_EQ(Paths().at(2), own);

  // An image from outside replaces it: the frame's own bitmap goes; the viewer then gets a new name.
  const std::string outside = m_dir.path() + "outside.bmp";
  qv7test::WriteFileBytes(outside, qv7test::ReadFileBytes(m_folder + "sample.bmp"));
  frame.SetImageFile(outside);
  EXPECT_FALSE(FileExists(own));
  EXPECT_TRUE(frame.ExternalImage());
  Mode("fail");
  frame.LaunchMapViewer();
  EXPECT_NE(Paths().at(3), outside);
  EXPECT_EQ(frame.ImageFileName(), outside);
  EXPECT_TRUE(frame.ExternalImage());
  Mode("ok");
  frame.LaunchMapViewer();
  EXPECT_EQ(frame.ImageFileName(), Paths().at(4));
  EXPECT_FALSE(frame.ExternalImage());
  EXPECT_TRUE(FileExists(outside)) << "an image from outside is never deleted";
}

TEST_F(FrameHandlersTest, HelpDocumentsOpenFromTheProgramFolderAndAFailureNamesTheFile) {
  struct Opener : DocumentOpener {
    bool Open(const std::string& path) override {
      paths.push_back(path);
      return false;
    }
    std::vector<std::string> paths;
  } opener;
  SetDocumentOpener(&opener);
  SetProgramFolder(m_dir.path());
  MainFrameController frame;
  m_messages.Expect(
      "Unable to launch \"QV-7 QuickTutorial.pdf\".  Make sure you have downloaded the document and placed it in the "
      "same directory as your QV-7 executable file.");
  frame.OnCommand(32952);
  m_messages.Expect(
      "Unable to launch Reviewing Coefficients in Embedded Circular Culverts from NCHRP Report 734.pdf.  Make sure you "
      "have downloaded the document and placed it in the same directory as your QV-7 executable file.");
  frame.OnCommand(32964);
  SetDocumentOpener(nullptr);
  EXPECT_EQ(
      opener.paths,
      (std::vector<std::string>{
          m_dir.path() + "QV-7 QuickTutorial.pdf",
          m_dir.path() +
              "Reviewing Coefficients in Embedded Circular Culverts from NCHRP Report 734.pdf"}));
  EXPECT_TRUE(m_messages.AllConsumed());
}

TEST_F(FrameHandlersTest, AboutStartsWithTheProjectVersionAndCtrlShiftGivesTheLongerList) {
  MainFrameController frame;
  qv7test::ScriptedDialogs dialogs;
  std::vector<std::string> shortList, longList;
  const auto grab = [](std::vector<std::string>& lines) {
    return [&lines](DialogDriver& d) {
      EXPECT_EQ(d.dialog().GetTitle(), "About QV-7");
      lines = d.dialog().Control<CCredits>(CAboutDlg::kCreditsId)->Lines();
      EXPECT_EQ(d.dialog().Control<CCredits>(CAboutDlg::kCreditsId)->m_backColor,
                RgbColor(0x00, 0x3C, 0x3C));
      d.click(IDOK);
    };
  };
  dialogs.Expect(CAboutDlg::kTemplateId, grab(shortList));
  frame.OnCommand(57664);
  frame.ctrlShiftDown = [] { return true; };
  dialogs.Expect(CAboutDlg::kTemplateId, grab(longList));
  frame.OnCommand(57664);
  ASSERT_GE(shortList.size(), 3u);
  EXPECT_EQ(shortList[0], std::string("QV-7 ") + QV7_PROJECT_VERSION + kCreditsBody);
  EXPECT_EQ(shortList[1].rfind("Build Date: ", 0), 0u);
  EXPECT_GT(longList.size(), shortList.size());
  for (std::size_t k = shortList.size() - 5; k < shortList.size(); ++k) EXPECT_EQ(shortList[k], "");
}

TEST_F(FrameHandlersTest, SaveAsReadsSaveACopyInTheSelectMode) {
  MainFrameController frame;
  EXPECT_EQ(frame.MenuText(ID_FILE_SAVE_AS), "Save &As...");
  g_modeSelectCulvertWithMainDlg = true;
  EXPECT_EQ(frame.MenuText(ID_FILE_SAVE_AS), "Save a Copy...");
}

}  // namespace

}  // namespace frame_handlers_test_file
