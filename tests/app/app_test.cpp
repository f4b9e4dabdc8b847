/*
 * Drives a launched application through its delegate and main window: photos are opened, dropped,
 * paged through and refused, and the window title, the editor and the alerts are checked. Opening
 * a photo finishes later in the event loop, so the tests wait for the editorOpened signal or for
 * the expected title before they look at the editor. Screens have to be registered before a
 * launch, and windows are closed before their delegate is destroyed. The last tests cover the file
 * filter, the screen stack and the screen registry on their own.
 */
#include <fstream>

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QUrl>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include "app/app_delegate.h"
#include "app/main_options_view_controller.h"
#include "app/photo_opening.h"
#include "editor/editor_view_controller.h"
#include "platform/imaging/codec.h"
#include "platform/ui/message_dialog.h"
#include "platform/ui/screen_registry.h"
#include "platform/ui/shared_copies.h"
#include "tests/filters/fixture_photo.h"
#include "tests/support/temporary_folder.h"
#include "tests/support/widget_helpers.h"

namespace drawlume {
namespace {

// Gives each test its own delegate and temporary folder. The launch is left to the test, since
// some pass photos to it or prepare files first.
class AppTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { registerScreens(); }
  // Runs while delegate_ still exists, as members are destroyed only after TearDown.
  void TearDown() override { testing::closeAllWindows(); }

  // The window of a launched application, on its home screen.
  MainWindow& launchedWindow() {
    delegate_.didFinishLaunching({});
    return *delegate_.window();
  }

  // A photo file made in code, in the test's folder.
  std::filesystem::path writePhoto(const std::string& name, int width, int height) {
    const auto path = folder_ / name;
    const Image photo(testing::makeFixturePhoto(width, height));
    EXPECT_TRUE(encodeImageFile(photo, path));
    return path;
  }

  // Declared before delegate_ and so destroyed after it: the photos outlive the application that
  // may have them open.
  testing::TemporaryFolder folder_;
  AppDelegate delegate_;
};

// Returns the small text of the alert, found by the object name Qt gives that label. An alert that
// never appears and one without the label both give an empty string, which fails the caller's
// comparison.
QString alertBody() {
  QMessageBox* box = testing::waitForMessageBox(ui::kAlertTitle);
  if (!box) return {};
  const auto* body = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel"));
  return body ? body->text() : QString();
}

// Builds its own delegate instead of using the fixture, to look at the state before and after the
// launch in one go.
TEST(AppDelegate, HoldsTheThemeAndIsInDebugModeUntilLaunchFinishes) {
  registerScreens();
  AppDelegate delegate;
  EXPECT_TRUE(delegate.isDebugMode);
  EXPECT_EQ(delegate.window(), nullptr);
  EXPECT_EQ(delegate.themeColor, QColor(QStringLiteral("#8A63F2")));
  EXPECT_EQ(&AppDelegate::shared(), &delegate);

  delegate.didFinishLaunching({});
  EXPECT_FALSE(delegate.isDebugMode);
  ASSERT_NE(delegate.window(), nullptr);
  EXPECT_TRUE(delegate.window()->isVisible());
  EXPECT_EQ(delegate.window()->windowTitle(), QStringLiteral("Drawlume"));
  EXPECT_NE(qobject_cast<MainOptionsViewController*>(delegate.window()->screens()->topScreen()),
            nullptr);
  EXPECT_EQ(delegate.window()->rootViewController(), delegate.window()->screens()->topScreen());
  EXPECT_EQ(QApplication::palette().color(QPalette::Highlight), delegate.themeColor);
  // A bar button made after launch takes the theme as its tint.
  QPushButton cancel(QStringLiteral("Cancel"));
  cancel.setFlat(true);
  cancel.resize(120, 40);
  // grab() renders the button into a pixmap without showing it.
  const QImage drawn = cancel.grab().toImage();
  bool tinted = false;
  for (int y = 0; y < drawn.height(); ++y) {
    for (int x = 0; x < drawn.width(); ++x) {
      const QColor c = drawn.pixelColor(x, y);
      const QColor& t = delegate.themeColor;
      // The differences of the three channels are added up and must stay below 30. Against the
      // theme's (138, 99, 242), a pixel of (145, 105, 250) is off by 7 + 6 + 8 = 21 and counts.
      // One such pixel is enough, as most of the button is background.
      tinted |= std::abs(c.red() - t.red()) + std::abs(c.green() - t.green()) +
                    std::abs(c.blue() - t.blue()) < 30;
    }
  }
  EXPECT_TRUE(tinted);
  // No fixture tears this test down, so the windows are closed here while the delegate is still
  // alive.
  testing::closeAllWindows();
}

TEST_F(AppTest, APhotoOpensInTheEditorAndEscapeReturnsToTheHomeScreen) {
  MainWindow& window = launchedWindow();
  // The spy is connected before the photo is opened, so the signal cannot be missed.
  QSignalSpy opened(&window, &MainWindow::editorOpened);
  window.openPhotoFile(QString::fromStdString(writePhoto("beach.png", 64, 48).string()));
  ASSERT_TRUE(QTest::qWaitFor([&] { return opened.count() == 1; }));
  EditorViewController* editor = window.editor();
  ASSERT_NE(editor, nullptr);
  // The width is that of the file written above, which shows that this photo was loaded.
  EXPECT_EQ(editor->imageFromMain->storedWidth(), 64);
  EXPECT_EQ(window.windowTitle(), QString::fromUtf8("beach.png \u2014 Drawlume"));

  QTest::keyClick(editor->collectionThemes, Qt::Key_Escape);
  // Checked without waiting: the editor has to be gone by the time the key press has been handled.
  // The old pointer is not used after this.
  EXPECT_EQ(window.editor(), nullptr);
  EXPECT_EQ(window.windowTitle(), QStringLiteral("Drawlume"));
}

TEST_F(AppTest, APhotoFileDroppedOnTheWindowOpensIt) {
  MainWindow& window = launchedWindow();
  QSignalSpy opened(&window, &MainWindow::editorOpened);
  QMimeData data;
  const auto dropped = writePhoto("dropped.png", 24, 16);
  data.setUrls({QUrl::fromLocalFile(QString::fromStdString(dropped.string()))});
  // Both events are sent by hand in the order a real drag has, entering first and then dropping,
  // and both point to the same data, which must outlive them.
  QDragEnterEvent enter(QPoint(50, 50), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&window, &enter);
  EXPECT_TRUE(enter.isAccepted());
  QDropEvent drop(QPointF(50, 50), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&window, &drop);
  ASSERT_TRUE(QTest::qWaitFor([&] { return opened.count() == 1; }));
  EXPECT_EQ(window.windowTitle(), QString::fromUtf8("dropped.png \u2014 Drawlume"));

  QMimeData text;
  text.setText(QStringLiteral("not a file"));
  QDragEnterEvent refused(QPoint(50, 50), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
  // The event starts out refused, so that only a handler accepting it could change the result.
  refused.setAccepted(false);
  QApplication::sendEvent(&window, &refused);
  EXPECT_FALSE(refused.isAccepted());
}

// Several photos on the command line: the first opens, Page Down and Page Up step through the
// others and the title tells where in the series the editor is.
TEST_F(AppTest, PhotosNamedTogetherOpenOneAtATimeWithPageDownAndPageUp) {
  // Each photo has a width of its own, 10, 20 or 30, so the stored width tells which one is open.
  const QStringList photos{QString::fromStdString(writePhoto("one.png", 10, 10).string()),
                           QString::fromStdString(writePhoto("two.png", 20, 10).string()),
                           QString::fromStdString(writePhoto("three.png", 30, 10).string())};
  delegate_.didFinishLaunching(photos);
  MainWindow& window = *delegate_.window();
  // Window shortcuts fire only in the active window, and page keys are sent below.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  // Waits until both the photo and the title match. The editor may be missing for a moment while
  // photos change, hence the null check inside the polled condition.
  const auto showing = [&window](int width, const char* title) {
    return QTest::qWaitFor([&] {
      const EditorViewController* editor = window.editor();
      return editor && editor->imageFromMain->storedWidth() == width &&
             window.windowTitle() == QString::fromUtf8(title);
    });
  };
  ASSERT_TRUE(showing(10, "one.png (1 of 3) \u2014 Drawlume")) << window.windowTitle().toStdString();
  struct Step {
    Qt::Key key;
    int width;
    const char* title;
  };
  // The series does not wrap round: Page Up on the first photo and a further Page Down on the
  // third leave the photo and its number as they were.
  for (const Step& step : {Step{Qt::Key_PageUp, 10, "one.png (1 of 3) \u2014 Drawlume"},
                           Step{Qt::Key_PageDown, 20, "two.png (2 of 3) \u2014 Drawlume"},
                           Step{Qt::Key_PageDown, 30, "three.png (3 of 3) \u2014 Drawlume"},
                           Step{Qt::Key_PageDown, 30, "three.png (3 of 3) \u2014 Drawlume"},
                           Step{Qt::Key_PageUp, 20, "two.png (2 of 3) \u2014 Drawlume"}}) {
    // The editor is asked for again at each step, because a newly opened photo can replace it.
    QTest::keyClick(window.editor()->collectionThemes, step.key);
    EXPECT_TRUE(showing(step.width, step.title)) << step.title << " / " << window.windowTitle().toStdString();
  }
  EXPECT_EQ(window.screens()->count(), 2) << "the home screen and one editor";

  // A photo from elsewhere is not part of the series.
  window.openPhotoFile(QString::fromStdString(writePhoto("other.png", 40, 10).string()));
  // The title has lost its "(2 of 3)" part.
  EXPECT_TRUE(showing(40, "other.png \u2014 Drawlume"));
}

TEST_F(AppTest, AStartRemovesSharedCopiesOlderThanADay) {
  // This folder lies outside the test's temporary one, so the test creates it and removes it at
  // the end.
  const std::filesystem::path shared = ui::sharedCopiesFolder();
  std::filesystem::create_directories(shared);
  const auto old = shared / "Drawlume-20270201-093000.jpg";
  const auto fresh = shared / "Drawlume-20270202-093000.jpg";
  std::ofstream(old) << "x";
  std::ofstream(fresh) << "x";
  // Set after the stream above has closed, since writing would renew the time. 25 hours is one
  // hour past the limit, while the fresh file keeps the time at which it was written.
  std::filesystem::last_write_time(
      old, std::filesystem::file_time_type::clock::now() - std::chrono::hours(25));
  launchedWindow();
  // The removal may go on after the launch has returned, so it is waited for. The fresh file is
  // checked only once the old one is gone.
  EXPECT_TRUE(QTest::qWaitFor([&] { return !std::filesystem::exists(old); }));
  EXPECT_TRUE(std::filesystem::exists(fresh));
  std::filesystem::remove_all(shared);
}

TEST_F(AppTest, ASecondPhotoReplacesTheOpenEditor) {
  MainWindow& window = launchedWindow();
  QSignalSpy opened(&window, &MainWindow::editorOpened);
  window.openPhotoFile(QString::fromStdString(writePhoto("a.png", 20, 20).string()));
  ASSERT_TRUE(QTest::qWaitFor([&] { return opened.count() == 1; }));
  window.openPhotoFile(QString::fromStdString(writePhoto("b.png", 30, 10).string()));
  // The spy keeps counting across both photos, so the second opening brings it to 2.
  ASSERT_TRUE(QTest::qWaitFor([&] { return opened.count() == 2; }));
  EXPECT_EQ(window.screens()->count(), 2);  // the home screen and one editor
  EXPECT_EQ(window.editor()->imageFromMain->storedWidth(), 30);
}

TEST_F(AppTest, APhotoThatCannotBeOpenedGetsAnAlertWithTheReasonAndChangesNothing) {
  // The content is written to the file as it stands, except for the marker "<no file>", which
  // leaves the file out.
  struct Case {
    const char* name;
    std::string content;
    const char* shown = name;  // how the alert names it: on one line, whatever the name holds
  };
  // The bytes of a real PNG. Half of them still begin like a picture, so that case fails later in
  // reading than plain text does.
  const std::string png = [&] {
    std::ifstream file(writePhoto("good.png", 40, 30), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
  }();
  for (const Case& c : {Case{"empty.jpg", ""}, Case{"notes.png", "just some text, not a picture"},
                        Case{"truncated.png", png.substr(0, png.size() / 2)},
                        Case{"missing.jpg", "<no file>"},
                        Case{"two\nlines.jpg", "", "two\\nlines.jpg"}}) {
    SCOPED_TRACE(c.shown);
    // Each case launches afresh, so an alert or editor left by the previous one cannot be mistaken
    // for its own.
    AppDelegate delegate;
    delegate.didFinishLaunching({});
    MainWindow& window = *delegate.window();
    const auto path = folder_ / c.name;
    if (c.content != "<no file>") std::ofstream(path, std::ios::binary) << c.content;
    window.openPhotoFile(QString::fromStdString(path.string()));
    const QString body = alertBody();
    // Only the beginning is compared, since the reason after the colon differs between cases. For
    // the name with a line break, the alert must show a backslash and an n.
    const QString reason = QStringLiteral("\"%1\" cannot be opened: ").arg(QLatin1String(c.shown));
    EXPECT_TRUE(body.startsWith(reason))
        << body.toStdString();
    EXPECT_EQ(window.editor(), nullptr);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Drawlume"));
    testing::closeAllWindows();
  }
}

TEST(PhotoOpening, TheDialogOffersEveryReadableFormat) {
  const QString filter = photoFileFilter();
  for (const char* pattern : {"*.jpg", "*.jpeg", "*.png", "*.webp", "*.tif", "*.tiff", "*.gif",
                              "*.bmp", "*.heic", "*.heif", "*.avif"}) {
    EXPECT_TRUE(filter.contains(QLatin1String(pattern))) << pattern;
  }
}

// Three screens go up. The request from the third takes away only itself, leaving two; dismissing
// the first then takes the second with it and leaves none.
TEST(ScreenStack, PresentingPushesAndDismissingPopsEverythingAbove) {
  ScreenStack stack;
  auto* first = new BaseViewController;
  auto* second = new BaseViewController;
  auto* third = new BaseViewController;
  stack.present(first);
  stack.present(second);
  stack.present(third);
  EXPECT_EQ(stack.topScreen(), third);
  // A screen closes itself by this signal, and the stack must have acted on it by the time emit
  // returns.
  emit third->dismissRequested();
  EXPECT_EQ(stack.topScreen(), second);
  stack.dismiss(first);
  EXPECT_EQ(stack.count(), 0);
  EXPECT_EQ(stack.topScreen(), nullptr);
}

using ScreenRegistryDeathTest = AppTest;

TEST_F(ScreenRegistryDeathTest, AMissingScreenOrOneOfAnotherClassStopsWithItsName) {
  // This style runs the test program anew for each death check instead of only forking it, which
  // matters in a process that may have several threads.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(ui::instantiateScreen<EditorViewController>(QStringLiteral("Editor"),
                                                           QStringLiteral("Nope")),
               "screen \"Nope\" in layout \"Editor\"");
  // The screen named here exists but is of another class, so the message has to name the class
  // that was asked for.
  EXPECT_DEATH(ui::instantiateScreen<EditorViewController>(
                   QStringLiteral("Main"), QStringLiteral("MainOptionsViewController")),
               "EditorViewController");
  EXPECT_DEATH(ui::requiredColor(QStringLiteral("NoSuchColour")), "colour \"NoSuchColour\"");
}

}  // namespace
}  // namespace drawlume
