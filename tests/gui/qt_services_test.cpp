// The Qt bindings of the desktop services that can run unattended: file-dialog filters in Qt's
// form and matched in any letter case when asked, picture files read and written with the toolkit (a damaged bitmap is refused), the
// plan-view window reading one, and the dialog font's base unit.
#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QApplication>
#include <QFileDialog>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QImage>
#include <QListView>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include "gui/views/image_window_view.h"
#include "gui/plot_renderer.h"
#include "gui/qt_services.h"
#include "test_support.h"

namespace qt_services_test_file {

namespace {

TEST(QtServicesTest, FiltersTakeThePatternsOfTheirPairs) {
  EXPECT_EQ(
      ToQtFileFilter(
          "QV-7 Project File (*.qv7)|*.qv7|QV-7 Input Files (*.inp)|*.inp|All Files (*.*)|*.*||"),
      "QV-7 Project File (*.qv7);;QV-7 Input Files (*.inp);;All Files (*.*)");
  EXPECT_EQ(ToQtFileFilter("Pictures|*.bmp;*.png||"), "Pictures (*.bmp *.png)");
  EXPECT_EQ(ToQtFileFilter("Old (*.x)| *.qv7||"), "Old (*.qv7)");
}

// Files named on Windows come in any letter case: an any-case request lists them all, and
// still only those of the pattern.
TEST(QtServicesTest, AnyLetterCaseFilterListsEveryCaseOfTheExtension) {
  qv7test::ScopedTempDir dir;
  for (const char* name : {"upper.TW", "lower.tw", "mixed.Tw", "other.txt"})
    qv7test::WriteFileBytes(dir.path() + name, "x");
  FileDialogRequest request;
  request.filter = "QV7 Tailwater File (*.TW)|*.TW||";
  request.mustExist = true;
  request.anyLetterCase = true;
  request.initialPath = dir.path();
  QStringList listed;
  bool sawDialog = false;
  bool ownDialog = false;
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (!dialog) return;
    sawDialog = true;
    // A desktop's native dialog may match the pattern's case exactly.
    ownDialog = dialog->testOption(QFileDialog::DontUseNativeDialog);
    auto* view = dialog->findChild<QListView*>("listView");
    if (view) {
      // The folder is read on a worker thread.
      static_cast<void>(
          QTest::qWaitFor([&] { return view->model()->rowCount(view->rootIndex()) >= 3; }, 5000));
      for (int r = 0; r < view->model()->rowCount(view->rootIndex()); ++r)
        listed << view->model()->index(r, 0, view->rootIndex()).data().toString();
    }
    dialog->reject();
  });
  QtFileDialogService files;
  std::vector<std::string> paths;
  EXPECT_FALSE(files.OpenFiles(request, paths));
  ASSERT_TRUE(sawDialog);
  EXPECT_TRUE(ownDialog);
  listed.sort();
  EXPECT_EQ(listed, QStringList({"lower.tw", "mixed.Tw", "upper.TW"}));
}

// Qt's own dialog opens in the folder asked for, wide enough that its Size, Type and Date
// columns show their texts whole. The clipping shows on a window system (the xcb platform under
// a window manager cut "120.56 KiB"); the offscreen platform's larger first size hides it.
TEST(QtServicesTest, TheOpenDialogStartsInTheFolderAndItsDetailColumnsAreNotClipped) {
  qv7test::ScopedTempDir dir;
  for (const char* name : {"a.qv7", "a rather long project name for the name column.qv7"})
    qv7test::WriteFileBytes(dir.path() + name, std::string(123456, 'x'));
  FileDialogRequest request;
  request.filter = "QV-7 Project File (*.qv7)|*.qv7|All Files (*.*)|*.*||";
  request.mustExist = true;
  request.initialPath = dir.path();
  QString folder;
  std::vector<std::string> clipped;
  int columnsChecked = 0;
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (!dialog) return;
    folder = dialog->directory().absolutePath();
    dialog->setViewMode(QFileDialog::Detail);
    auto* view = dialog->findChild<QTreeView*>("treeView");
    if (view) {
      static_cast<void>(
          QTest::qWaitFor([&] { return view->model()->rowCount(view->rootIndex()) >= 2; }, 5000));
      QApplication::processEvents();
      const QFontMetrics metrics(view->font());
      QHeaderView* header = view->header();
      for (int c = 1; c < header->count(); ++c) {
        if (header->isSectionHidden(c)) continue;
        ++columnsChecked;
        for (int r = 0; r < view->model()->rowCount(view->rootIndex()); ++r) {
          const QString text = view->model()->index(r, c, view->rootIndex()).data().toString();
          if (metrics.horizontalAdvance(text) > header->sectionSize(c))
            clipped.push_back(text.toStdString());
        }
      }
    }
    dialog->reject();
  });
  QtFileDialogService files;
  std::vector<std::string> paths;
  EXPECT_FALSE(files.OpenFiles(request, paths));
  EXPECT_EQ(folder.toStdString() + "/", dir.path());
  EXPECT_EQ(columnsChecked, 3) << "Size, Type and Date";
  EXPECT_TRUE(clipped.empty()) << clipped.front();
}

TEST(QtServicesTest, PictureFilesRoundTripAndADamagedBitmapIsRefused) {
  qv7test::ScopedTempDir dir;
  QtImageFileService files;
  QImage source(30, 20, QImage::Format_RGB32);
  source.fill(QColor(10, 200, 30));
  source.setPixel(3, 4, qRgb(250, 0, 0));
  ASSERT_TRUE(source.save(QString::fromStdString(dir.path() + "in.bmp"), "BMP"));
  ImageData image;
  ASSERT_TRUE(files.Read(dir.path() + "in.bmp", image));
  EXPECT_EQ(image.width, 30);
  EXPECT_EQ(image.height, 20);
  EXPECT_EQ(image.At(3, 4) & 0xFFFFFF, 0xFA0000u);
  ASSERT_TRUE(files.WriteBitmap(dir.path() + "out.bmp", image));
  EXPECT_EQ(qv7test::ReadFileBytes(dir.path() + "out.bmp").substr(0, 2), "BM");
  EXPECT_EQ(QImage(QString::fromStdString(dir.path() + "out.bmp")).pixel(3, 4), qRgb(250, 0, 0));
  // A bitmap header with nothing behind it.
  qv7test::WriteFileBytes(dir.path() + "damaged.bmp",
                          std::string("BM\x46\x00\x00\x00", 6) + std::string(10, '\0'));
  ImageData untouched;
  EXPECT_FALSE(files.Read(dir.path() + "damaged.bmp", untouched));
  EXPECT_TRUE(untouched.IsEmpty());
  EXPECT_FALSE(files.WriteBitmap(dir.path() + "no/such/folder/x.bmp", image));

  // The plan view reads through the installed binding: the damaged file leaves its prompt.
  CImageWindow* window = CreateImageWindow("Project: QV-7 Project", nullptr);
  EXPECT_FALSE(window->model().SetImageFile(dir.path() + "damaged.bmp"));
  EXPECT_TRUE(window->model().SetImageFile(dir.path() + "in.bmp"));
  EXPECT_TRUE(window->model().HasImage());
  EXPECT_NE(GetWindowRegistry().Find(kWindowKindImage).slot, -1);
  window->close();
}

TEST(QtServicesTest, TheDialogFontsAverageLetterIsTheSixPixelBaseUnit) {
  const QString letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  const double average = QFontMetricsF(DialogFont()).horizontalAdvance(letters) / 52.0;
  EXPECT_LT(average, 6.5);
  EXPECT_GE(average, 5.5);
  EXPECT_EQ(QApplication::font(), DialogFont());
  // A running QApplication serves both kinds of need.
  EXPECT_TRUE(EnsureWidgetApplication());
  EXPECT_TRUE(EnsureGuiApplication());
}

}  // namespace

}  // namespace qt_services_test_file
