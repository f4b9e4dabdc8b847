/*
 * Drives the home screen through a real application delegate and window, from launch to an open
 * editor and back, and checks sample pictures, import, recent photos, window geometry and full
 * screen on the way. The fixture launches the program, writes small photos into a temporary folder
 * and types their paths into the file dialog; the editor then opens later, so the tests wait for
 * the editorOpened signal. The settings store is shared by the whole process, so tests that depend
 * on remembered values delete its file first. Two plain tests need no launch: the arrangement of
 * the sample pictures and the window icon.
 */
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <set>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QAction>
#include <QIcon>
#include <QKeySequence>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QUrl>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>

#include <gtest/gtest.h>

#include "app/app_delegate.h"
#include "app/growing_button.h"
#include "app/main_options_view_controller.h"
#include "app/photo_preview_screen.h"
#include "app/preview_arrangement.h"
#include "app/recent_menu.h"
#include "app/recent_photos.h"
#include "app/sample_picture_view.h"
#include "app/window_icon.h"
#include "editor/editor_view_controller.h"
#include "platform/system/defaults.h"
#include "platform/system/desktop_recent_files.h"
#include "platform/ui/message_dialog.h"
#include "platform/ui/screen_sized_preview.h"
#include "tests/platform/imaging/test_files.h"
#include "tests/platform/imaging/test_images.h"
#include "tests/support/accessibility.h"
#include "tests/support/temporary_folder.h"
#include "tests/support/widget_helpers.h"

namespace drawlume {
namespace {

TEST(PreviewArrangement, FourteenDifferentPicturesOutOfFifteenInAnOrderThatChangesWithTheSeed) {
  std::set<std::vector<int>> orders;
  std::set<int> leftOut;
  for (std::uint32_t seed = 0; seed < 300; ++seed) {
    const std::vector<int> numbers = arrangePreviews(seed);
    ASSERT_EQ(numbers.size(), 14u);
    const std::set<int> distinct(numbers.begin(), numbers.end());
    // A set drops duplicates, so 14 entries mean that no picture appears twice in a row of
    // numbers.
    ASSERT_EQ(distinct.size(), 14u) << "seed " << seed;
    // The set is sorted, so its first and last entries are the least and the greatest number, and
    // these two checks bound all of them to 0 to 14.
    ASSERT_GE(*distinct.begin(), 0);
    ASSERT_LE(*distinct.rbegin(), 14);
    for (int n = 0; n < kPreviewCount; ++n) {
      // Fourteen different numbers out of 0 to 14 leave exactly one out, so each seed adds one
      // number here; for an arrangement without 3, only 3 is inserted.
      if (!distinct.contains(n)) leftOut.insert(n);
    }
    orders.insert(numbers);
  }
  // Each seed adds one arrangement to the set, so 300 entries mean that no two seeds gave the same
  // one.
  EXPECT_EQ(orders.size(), 300u);
  EXPECT_EQ(leftOut.size(), 15u);  // every picture is the one left out at some launch
  // The same seed must give the same arrangement again; the home screen tests count on that when
  // they pass a fixed seed.
  EXPECT_EQ(arrangePreviews(7), arrangePreviews(7));
  EXPECT_EQ(previewName(0), QStringLiteral("Preview-0"));
  EXPECT_EQ(previewName(14), QStringLiteral("Preview-14"));
}

class HomeScreenTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { registerScreens(); }
  // Runs after a failed assertion too, and before the delegate and the folder are destroyed, so no
  // window outlives them.
  void TearDown() override { testing::closeAllWindows(); }

  // The launched application's home screen, its window 1280 × 800.
  MainOptionsViewController& launch(std::optional<std::uint32_t> seed = std::nullopt) {
    // The two launch steps go in this order, and the window may be used only after the second.
    delegate_.willFinishLaunching();
    delegate_.didFinishLaunching({});
    window().resize(1280, 800);
    MainOptionsViewController& home = *window().rootViewController();
    if (seed) {
      // A second home screen with a known arrangement, as the next launch would make.
      auto* seeded = new MainOptionsViewController;
      // Given before the screen is first shown, so that the pictures are laid out from the known
      // seed from the start.
      seeded->setPreviewSeed(*seed);
      seeded->resize(1280, 760);
      seeded->show();
      // The screen has no parent and no other owner, so closing it is what frees it. The returned
      // reference must not be used after closeAllWindows().
      seeded->setAttribute(Qt::WA_DeleteOnClose);
      // Lets the layout settle, so that callers can read sizes at once.
      QCoreApplication::processEvents();
      return *seeded;
    }
    QCoreApplication::processEvents();
    return home;
  }

  // Valid only after launch(), since the delegate's pointer is dereferenced unchecked.
  MainWindow& window() { return *delegate_.window(); }

  // The stream is a temporary that is closed at the end of its statement, so the bytes are on disk
  // when the path is returned. A second photo of the same name replaces the first.
  QString writePhoto(const std::string& name, const test::Bytes& bytes) {
    const auto path = folder_ / name;
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    return QString::fromStdString(path.string());
  }

  // A 64 × 48 JPEG stored sideways: its EXIF orientation says "turn right" (tag 6).
  QString sidewaysPhoto() {
    const QImage picture = test::qImageOf(test::quadrants(64, 48));
    // The pixels stay 64 wide and 48 high; only the added segment asks for the turn. A reader that
    // follows it shows 48 × 64, one that ignores it 64 × 48, so the size alone tells the two
    // apart.
    return writePhoto("sideways.jpg",
                      test::withJpegSegment(test::encodeWithQt(picture, "jpeg"), 0xE1,
                                            test::exifOrientation(6)));
  }

  // Types `path` into the open file dialog as the user would, and presses Open.
  void pick(MainOptionsViewController& home, const QString& path) {
    // A failed assertion leaves only this helper, not the calling test, which then goes on to wait
    // for an editor that never opens.
    ASSERT_TRUE(home.imagePicker->isVisible());
    // "fileNameEdit" is the object name inside Qt's own file dialog; a native dialog has no such
    // child.
    auto* name = home.imagePicker->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(name, nullptr);
    name->setText(path);
    // accept() is protected in QFileDialog but public in QDialog. The call is virtual, so the file
    // dialog's own accept() still runs and checks the path.
    static_cast<QDialog*>(home.imagePicker)->accept();
  }

  AppDelegate delegate_;
  testing::TemporaryFolder folder_;
};

// Searches the whole tree below the row, so pictures inside nested containers are found too.
QList<SamplePictureView*> picturesOf(const QWidget* row) {
  return row->findChildren<SamplePictureView*>();
}

TEST_F(HomeScreenTest, SampleRowsHoldFiveFourAndFiveDifferentRoundedSquaresOfTheFirstRowsHeight) {
  std::set<std::vector<QString>> arrangements;
  for (const std::uint32_t seed : {1u, 2u, 3u}) {
    SCOPED_TRACE(seed);
    MainOptionsViewController& home = launch(seed);
    const QWidget* rows[] = {home.previewStack1, home.previewStack2, home.previewStack3};
    std::vector<QString> names;
    // The first row's height is the side that the pictures of all three rows are measured against.
    const int side = home.previewStack1->height();
    EXPECT_GT(side, 100);
    for (int row = 0; row < 3; ++row) {
      const auto pictures = picturesOf(rows[row]);
      // The rows hold 5, 4 and 5 pictures, together the 14 that one arrangement has.
      EXPECT_EQ(static_cast<int>(pictures.size()), kPreviewRowLengths[row]);
      for (const SamplePictureView* picture : pictures) {
        // Collected row by row, so the list of names is the arrangement itself and can be compared
        // between seeds.
        names.push_back(picture->objectName());
        EXPECT_EQ(picture->size(), QSize(side, side)) << picture->objectName().toStdString();
        EXPECT_FALSE(picture->picture().isNull()) << picture->objectName().toStdString();
      }
    }
    const std::set<QString> distinct(names.begin(), names.end());
    EXPECT_EQ(distinct.size(), 14u);
    for (const QString& name : distinct) EXPECT_TRUE(name.startsWith(QStringLiteral("Preview-")));
    arrangements.insert(names);
    // Closes this seed's screen before the next round launches another.
    testing::closeAllWindows();
  }
  // Three seeds, three different lists of names: the seed does reach the pictures.
  EXPECT_EQ(arrangements.size(), 3u);
  EXPECT_EQ(SamplePictureView::kCornerRadius, 7);
}

TEST_F(HomeScreenTest, ThePicturesShrinkWithTheWindowAndStaySquare) {
  MainOptionsViewController& home = launch();
  window().resize(800, 560);
  // The new size reaches the rows only as events are handled, so the height is polled until it has
  // dropped.
  QTRY_VERIFY(home.previewStack1->height() < 140);
  for (const SamplePictureView* picture : picturesOf(home.previewStack2)) {
    EXPECT_EQ(picture->width(), picture->height());
    // Compared with the first row's current height on each try, since both may still be changing.
    QTRY_COMPARE(picture->height(), home.previewStack1->height());
  }
}

TEST_F(HomeScreenTest, TheImportButtonStartsAtSixtyFivePercentAndGrowsToFullSize) {
  MainOptionsViewController& home = launch();
  EXPECT_DOUBLE_EQ(home.importButton->scale(), 0.65);
  // Well inside the 0.35 s before the growth, so a button that starts growing at once is caught
  // here.
  QTest::qWait(100);
  EXPECT_DOUBLE_EQ(home.importButton->scale(), 0.65);  // growth starts only after 0.35 s
  QTRY_COMPARE(home.importButton->scale(), 1.0);
}

TEST_F(HomeScreenTest, APickedSidewaysPhotoReachesTheEditorWithItsOrientationFlag) {
  const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
  // The folder may not exist where the tests run, and the dialog can start only in one that does.
  // mkpath() also succeeds when it is already there.
  ASSERT_TRUE(QDir().mkpath(pictures));
  MainOptionsViewController& home = launch();
  // Connected before the click, so that no signal can be missed.
  QSignalSpy opened(&home, &MainOptionsViewController::editorOpened);
  home.importButton->click();
  ASSERT_TRUE(home.imagePicker->isVisible());
  EXPECT_EQ(home.imagePicker->directory().absolutePath(), pictures);
  EXPECT_EQ(home.imagePicker->fileMode(), QFileDialog::ExistingFile);
  EXPECT_TRUE(home.imagePicker->nameFilters().join(' ').contains(QStringLiteral("*.jpg")));

  pick(home, sidewaysPhoto());
  // The photo is read after the dialog has closed, so the editor is waited for, not expected at
  // once.
  ASSERT_TRUE(QTest::qWaitFor([&] { return opened.count() == 1; }));
  EXPECT_FALSE(home.imagePicker->isVisible());
  EditorViewController* editor = window().editor();
  ASSERT_NE(editor, nullptr);
  // The flag has to travel with the pixels unapplied: still 64 × 48 as stored, plus "turn right".
  // Had the picture been turned on the way, the sizes would be swapped.
  EXPECT_EQ(editor->imageFromMain->orientation(), Orientation::Right);
  EXPECT_EQ(editor->imageFromMain->storedWidth(), 64);
  EXPECT_EQ(editor->imageFromMain->storedHeight(), 48);
  EXPECT_EQ(window().windowTitle(), QString::fromUtf8("sideways.jpg \u2014 Drawlume"));
}

TEST_F(HomeScreenTest, CancellingChangesNothingAndTheNextImportStartsInTheLastFolderUsed) {
  MainOptionsViewController& home = launch();
  home.importFromPhotoLibrary();
  home.imagePicker->reject();
  // Gives queued work the time to open a screen by mistake before the count is checked.
  QTest::qWait(50);
  // One screen on the stack means the home screen alone.
  EXPECT_EQ(window().screens()->count(), 1);
  EXPECT_EQ(window().screens()->topScreen(), &home);
  EXPECT_FALSE(home.imagePicker->isVisible());

  QSignalSpy opened(&home, &MainOptionsViewController::editorOpened);
  home.importFromPhotoLibrary();
  pick(home, sidewaysPhoto());
  ASSERT_TRUE(QTest::qWaitFor([&] { return opened.count() == 1; }));
  // Emits what the editor sends when it is left. The home screen is checked on the next line
  // without waiting, so the return has to happen within the signal.
  emit window().editor()->dismissRequested();
  EXPECT_EQ(window().screens()->topScreen(), &home);

  // Remembers the dialog to show that the second import reuses it and does not make another.
  QFileDialog* const picker = home.imagePicker;
  home.importFromPhotoLibrary();
  EXPECT_EQ(home.imagePicker, picker);
  // The last photo was picked in the temporary folder, so that folder now takes the place of the
  // pictures folder.
  EXPECT_EQ(home.imagePicker->directory().absolutePath(),
            QString::fromStdString(folder_.path().string()));
  EXPECT_EQ(home.imagePicker->fileMode(), QFileDialog::ExistingFile);
  home.imagePicker->reject();
}

// What a later run finds: the import starts in the folder of the last photo, the photo is first
// among the recent ones, and the desktop's recent files list it.
TEST_F(HomeScreenTest, TheLastFolderAndTheRecentPhotosAreKeptForTheNextRun) {
  // Removes what earlier tests stored, so that the recent list below can hold exactly one photo.
  QFile::remove(system::Defaults::standard().filePath());
  MainOptionsViewController& home = launch();
  QSignalSpy opened(&home, &MainOptionsViewController::editorOpened);
  home.importFromPhotoLibrary();
  const QString photo = sidewaysPhoto();
  pick(home, photo);
  ASSERT_TRUE(QTest::qWaitFor([&] { return opened.count() == 1; }));

  // A second home screen in the same process plays the next run. It shares no members with the
  // first, so what it knows has to come from the stored settings.
  MainOptionsViewController nextRun;
  nextRun.importFromPhotoLibrary();
  EXPECT_EQ(nextRun.imagePicker->directory().absolutePath(),
            QString::fromStdString(folder_.path().string()));
  EXPECT_TRUE(nextRun.imagePicker->history().contains(
      QString::fromStdString(folder_.path().string())));
  nextRun.imagePicker->reject();
  EXPECT_EQ(RecentPhotos(system::Defaults::standard()).paths(), QStringList{photo});

  QFile recent(system::desktopRecentFilesPath());
  ASSERT_TRUE(recent.open(QIODevice::ReadOnly));
  const QByteArray listed = recent.readAll();
  // The list holds file URLs in encoded form, so the path is encoded the same way before the
  // search; a plain path with a space in it would not match.
  EXPECT_TRUE(listed.contains(QUrl::fromLocalFile(photo).toEncoded())) << listed.toStdString();
  EXPECT_TRUE(listed.contains("image/jpeg"));
}

// The window comes back with the size, position and maximised state it was closed with.
TEST_F(HomeScreenTest, TheWindowComesBackAsItWasClosed) {
  QFile::remove(system::Defaults::standard().filePath());
  {
    MainWindow fresh;
    // With no stored geometry the call reports false, which lets the caller choose a size itself.
    EXPECT_FALSE(fresh.restoreRememberedGeometry()) << "nothing kept yet";
  }
  launch();
  window().setGeometry(120, 90, 900, 640);
  // Closing is what stores the geometry; nothing else in this test asks for it.
  window().close();
  {
    MainWindow next;
    ASSERT_TRUE(next.restoreRememberedGeometry());
    EXPECT_EQ(next.size(), QSize(900, 640));
    EXPECT_EQ(next.geometry().topLeft(), QPoint(120, 90));
    // An ordinary size must not come back as maximised.
    EXPECT_FALSE(next.windowState() & Qt::WindowMaximized);
    next.showMaximized();
    QTRY_VERIFY(next.isMaximized());
    // Closed while maximised, so this state replaces the one read above and is what the last
    // window below finds.
    next.close();
  }
  MainWindow maximised;
  ASSERT_TRUE(maximised.restoreRememberedGeometry());
  // The window has to be shown before the platform can report it as maximised, hence also the
  // polling.
  maximised.show();
  QTRY_VERIFY(maximised.isMaximized());
}

// The window's icon at every size the build drew, for a program run from its build folder.
TEST(WindowIcon, TheBuildsIconSizesAreTheWindowsIcon) {
  // The folder of the test program stands for the build folder that the icon files are looked up
  // from.
  const QIcon icon = applicationIcon(QCoreApplication::applicationDirPath());
  ASSERT_FALSE(icon.isNull());
  QList<int> sides;
  for (const QSize& size : icon.availableSizes()) sides << size.width();
  // Checks that each expected size is there; further sizes in the icon do no harm.
  for (const int side : kIconSizes) EXPECT_TRUE(sides.contains(side)) << side;
}

// F11 fills the screen and returns; Esc leaves full screen before it closes anything.
TEST_F(HomeScreenTest, F11FillsTheScreenAndEscLeavesIt) {
  MainOptionsViewController& home = launch();
  QSignalSpy opened(&home, &MainOptionsViewController::editorOpened);
  window().openPhotoFile(sidewaysPhoto());
  ASSERT_TRUE(QTest::qWaitFor([&] { return opened.count() == 1; }));
  EditorViewController* editor = window().editor();
  ASSERT_NE(editor, nullptr);
  // The keys go to a list deep inside the editor, not to the window, so they have to work from
  // wherever the focus is.
  QWidget* focus = editor->collectionThemes;
  QTest::keyClick(focus, Qt::Key_F11);
  QTRY_VERIFY(window().isFullScreen());
  QTest::keyClick(focus, Qt::Key_F11);
  QTRY_VERIFY(!window().isFullScreen());
  // Back to full screen a second time, so that Esc has something to leave.
  QTest::keyClick(focus, Qt::Key_F11);
  QTRY_VERIFY(window().isFullScreen());
  QTest::keyClick(focus, Qt::Key_Escape);
  QTRY_VERIFY(!window().isFullScreen());
  // If Esc had also asked the editor to close, this pause would let that request be carried out
  // before the check.
  QTest::qWait(50);
  EXPECT_EQ(window().editor(), editor) << "the editor stays";
}

// The quick picture is upright and fits the bound as shown, never enlarged; a file that is no
// picture gives none.
TEST_F(HomeScreenTest, AScreenSizedPreviewIsUprightWithinItsBound) {
  const QImage picture = test::qImageOf(test::quadrants(640, 480));
  const QString sideways = writePhoto(
      "big-sideways.jpg", test::withJpegSegment(test::encodeWithQt(picture, "jpeg"), 0xE1,
                                                test::exifOrientation(6)));
  struct Case {
    QSize bound;
    QSize expected;
  };
  // Upright, the picture is 480 × 640. In 1280 × 800 it would fit enlarged, but stays as it is. In
  // 200 × 200 the height decides: 200 / 640 makes it 150 × 200. In 90 × 400 the width decides: 90
  // / 480 makes it 90 × 120. The last bound fits exactly.
  for (const Case& c : {Case{{1280, 800}, {480, 640}}, Case{{200, 200}, {150, 200}},
                        Case{{90, 400}, {90, 120}}, Case{{480, 640}, {480, 640}}}) {
    EXPECT_EQ(ui::readScreenSizedPreview(sideways, c.bound).size(), c.expected)
        << c.bound.width() << "x" << c.bound.height();
  }
  // The top left quadrant of the stored picture is at the top right once turned.
  const QImage upright = ui::readScreenSizedPreview(sideways, {1280, 800});
  // A turn to the right moves the stored point (10, 10) to (469, 10), so this pixel lies well
  // inside the same quadrant.
  const QColor corner = upright.pixelColor(470, 10);
  const QColor stored = picture.pixelColor(10, 10);
  // JPEG does not keep colours exactly, so the differences of the three channels may add up to 24.
  // A pixel from a neighbouring quadrant should miss by far more.
  EXPECT_LE(std::abs(corner.red() - stored.red()) + std::abs(corner.green() - stored.green()) +
                std::abs(corner.blue() - stored.blue()),
            24);
  const QString broken = writePhoto("broken.jpg", test::Bytes(64, std::byte{1}));
  EXPECT_TRUE(ui::readScreenSizedPreview(broken, {1280, 800}).isNull());
  // An empty bound gives a null image, even for a file that can be read.
  EXPECT_TRUE(ui::readScreenSizedPreview(sideways, {0, 0}).isNull());
}

// `drawlume PHOTO` shows the photo first, upright and screen-sized, without making the home
// screen's sample pictures; the editor takes its place once the full photo is read.
TEST_F(HomeScreenTest, APhotoNamedAtLaunchShowsBeforeTheFullDecodeAndTheHomeScreen) {
  const QString photo = sidewaysPhoto();
  delegate_.willFinishLaunching();
  delegate_.didFinishLaunching({photo});
  MainOptionsViewController& home = *window().rootViewController();
  // The cast gives null if another screen is on top, such as the home screen. There is no waiting
  // before it, because the preview has to be there when the launch returns.
  auto* preview = qobject_cast<PhotoPreviewScreen*>(window().screens()->topScreen());
  ASSERT_NE(preview, nullptr) << "the photo is on screen from the first paint";
  // The stored 64 × 48 turned upright, and small enough to stay at its own size on the screen.
  EXPECT_EQ(preview->preview().size(), QSize(48, 64)) << "upright, never enlarged";
  EXPECT_TRUE(home.findChildren<SamplePictureView*>().isEmpty());
  QTRY_VERIFY(window().editor() != nullptr);
  // Home screen and editor. A count of 3 would mean that the editor was put on top of the preview,
  // and leaving it would lead back there.
  EXPECT_EQ(window().screens()->count(), 2) << "the editor in the preview's place";
  emit window().editor()->dismissRequested();
  EXPECT_EQ(window().screens()->topScreen(), &home);
  // The sample pictures are made once the home screen is really seen, a little after the return,
  // hence the polling.
  QTRY_COMPARE(home.findChildren<SamplePictureView*>().size(), 14);
}

// The menu shows the last ten, newest first; a photo that is gone is greyed out and can only be
// removed; choosing one opens it.
TEST_F(HomeScreenTest, OpenRecentListsTheLastTenGreysOutMissingOnesAndOpensOne) {
  QFile::remove(system::Defaults::standard().filePath());
  RecentPhotos recent(system::Defaults::standard());
  const QString photo = sidewaysPhoto();
  const QString gone = QString::fromStdString((folder_ / "gone.jpg").string());
  // These ten files are never written. With the two added after them the list gets twelve entries,
  // so its limit of ten drops old-0 and old-1.
  for (int n = 0; n < 10; ++n) {
    recent.add(QString::fromStdString((folder_ / ("old-" + std::to_string(n) + ".jpg")).string()));
  }
  recent.add(photo);
  recent.add(gone);
  MainOptionsViewController& home = launch();
  QSignalSpy opened(&home, &MainOptionsViewController::editorOpened);
  EXPECT_EQ(home.recentButton->menu(), home.recentMenu);
  // Filled by hand, since the menu is never opened here.
  home.recentMenu->rebuild();
  // Both helpers search the menu anew on each call, because removing an entry can replace the
  // widgets and leave earlier pointers stale.
  const auto rows = [&] { return home.recentMenu->findChildren<QWidget*>(QStringLiteral("recentEntry")); };
  const auto entry = [&](const QString& name) -> QToolButton* {
    for (auto* button : home.recentMenu->findChildren<QToolButton*>(QStringLiteral("openRecent"))) {
      if (button->text() == name) return button;
    }
    return nullptr;
  };
  ASSERT_EQ(rows().size(), 10);
  QAction* import = home.recentMenu->actions().front();
  EXPECT_EQ(import->text(), QStringLiteral("Import Photo…"));
  EXPECT_EQ(import->shortcut(), QKeySequence(QKeySequence::Open));
  import->trigger();
  EXPECT_TRUE(home.imagePicker->isVisible());
  // Closes the dialog that the import entry opened, so that it does not stand in the way of the
  // rest.
  home.imagePicker->reject();
  EXPECT_EQ(entry(QStringLiteral("old-0.jpg")), nullptr) << "the oldest two left the list";
  ASSERT_NE(entry(QStringLiteral("gone.jpg")), nullptr);
  EXPECT_FALSE(entry(QStringLiteral("gone.jpg"))->isEnabled());
  EXPECT_TRUE(entry(QStringLiteral("sideways.jpg"))->isEnabled());

  // The remove button is looked up through the entry's own row, so that it is the one beside this
  // photo.
  entry(QStringLiteral("gone.jpg"))->parentWidget()->findChild<QToolButton*>(
      QStringLiteral("removeRecent"))->click();
  EXPECT_EQ(entry(QStringLiteral("gone.jpg")), nullptr);
  // The list object was made before the click and still sees the removal, so it and the menu work
  // on the same stored list.
  EXPECT_FALSE(recent.paths().contains(gone));
  EXPECT_EQ(recent.paths().size(), 9);

  entry(QStringLiteral("sideways.jpg"))->click();
  ASSERT_TRUE(QTest::qWaitFor([&] { return opened.count() == 1; }));
  EXPECT_EQ(window().editor()->property("photoPath").toString(), photo);
}

TEST_F(HomeScreenTest, EveryControlIsNamedAndTabGoesFromTopToBottom) {
  MainOptionsViewController& home = launch();
  // An empty list means that no control lacks a name; on failure the message lists the ones that
  // do.
  EXPECT_EQ(testing::unnamedControls(home), QStringList());
  const QList<QWidget*> order = testing::tabOrder(home, home.settingsButton);
  EXPECT_TRUE(order.contains(home.importButton.data()));
  EXPECT_EQ(testing::outOfReadingOrder(order, home), QStringList());
}

TEST_F(HomeScreenTest, APickedFileThatIsNoPictureGetsAnAlertAndLeavesTheHomeScreen) {
  MainOptionsViewController& home = launch();
  home.importFromPhotoLibrary();
  // The name ends in .jpg but the bytes are no picture, so the file gets past the dialog and fails
  // only when it is read.
  const QString broken = writePhoto("broken.jpg", test::Bytes(100, std::byte{0x42}));
  pick(home, broken);
  QMessageBox* alert = testing::waitForMessageBox(ui::kAlertTitle);
  ASSERT_NE(alert, nullptr);
  const QString reason = alert->informativeText();
  // Only the start is fixed; what follows is the reason, which may differ with the reader.
  EXPECT_TRUE(reason.startsWith(QStringLiteral("\"broken.jpg\" cannot be opened: ")))
      << reason.toStdString();
  // After the failure nothing may be left behind: no further screen, no editor and no file name in
  // the title.
  EXPECT_EQ(window().screens()->count(), 1);
  EXPECT_EQ(window().editor(), nullptr);
  EXPECT_EQ(window().windowTitle(), QStringLiteral("Drawlume"));
}

}  // namespace
}  // namespace drawlume
