/*
 * Tests what leaves the editor: saved files, the share menu, the clipboard, print, dragged
 * pictures and the gradient file, along with the alerts and notes that report on them. Most tests
 * open a fixture photo, call one editor method or press a shortcut, and then look at the real
 * result, such as a decoded file in the album folder. Saving picks its file type from the picture,
 * JPEG for an opaque one and PNG for one with transparency, so how exactly pixels can be compared
 * depends on the fixture. The last groups call the gradient export, PhotoLibrary and the picture
 * writer directly on temporary folders.
 */
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include <memory>

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QMimeData>
#include <QPrintPreviewDialog>
#include <QUrl>
#include <QAction>
#include <QDateTime>
#include <QLabel>
#include <QMenu>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>

#include <gtest/gtest.h>

#include "app/theme_palette.h"
#include "editor/gradient_overlay.h"
#include "editor/photo_library.h"
#include "platform/imaging/codec.h"
#include "platform/ui/message_dialog.h"
#include "platform/imaging/photo_metadata.h"
#include "platform/system/desktop_recent_files.h"
#include "platform/ui/brief_note.h"
#include "platform/ui/picture_files.h"
#include "platform/ui/share_menu.h"
#include "tests/platform/imaging/tagged_photo.h"
#include "tests/editor/editor_fixture.h"
#include "tests/support/temporary_folder.h"
#include "tests/support/widget_helpers.h"

namespace drawlume::testing {
namespace {

TEST_F(EditorTest, SavingRightAfterOpeningSavesThePhotoItself) {
  const ImagePtr photo = fixturePhoto(120, 80);
  EditorViewController& editor = open(photo);
  editor.savePhoto();
  EXPECT_EQ(alertMessage(), EditorViewController::kSavedAlert);
  const auto files = filesIn(albumFolder());
  ASSERT_EQ(files.size(), 1u);
  EXPECT_EQ(files.front().extension(), ".jpg");
  const auto saved = decodeImageFile(files.front());
  ASSERT_TRUE(saved);
  // JPEG at quality 95 keeps every channel within a few levels on average.
  EXPECT_GE(meanDifference(**saved, *photo), 0.0);
  EXPECT_LT(meanDifference(**saved, *photo), 3.0);
}

TEST_F(EditorTest, SavingAPictureWithTransparencyKeepsItInPng) {
  EditorViewController& editor = open(fixturePhoto(60, 40, true));
  editor.savePhoto();
  EXPECT_EQ(alertMessage(), EditorViewController::kSavedAlert);
  const auto files = filesIn(albumFolder());
  ASSERT_EQ(files.size(), 1u);
  EXPECT_EQ(files.front().extension(), ".png");
}

TEST_F(EditorTest, SavingAfterAFilterSavesTheFilteredPicture) {
  // The fixture has transparency so that the save goes to PNG. That format loses nothing, which is
  // why the difference below must be exactly 0, where the JPEG test allows up to 3.
  EditorViewController& editor = open(fixturePhoto(60, 40, true));
  tap(2, 12);
  editor.savePhoto();
  EXPECT_EQ(alertMessage(), EditorViewController::kSavedAlert);
  const auto files = filesIn(albumFolder());
  ASSERT_EQ(files.size(), 1u);
  const auto saved = decodeImageFile(files.front());
  ASSERT_TRUE(saved);
  EXPECT_EQ(meanDifference(**saved, *editor.previewImage()), 0.0);
}

TEST_F(EditorTest, TwoSavesInTheSameSecondGiveTwoFiles) {
  EditorViewController& editor = open(fixturePhoto());
  editor.savePhoto();
  // File names carry the time down to the second, so the second save finds its name taken and must
  // choose another instead of replacing the first picture.
  editor.savePhoto();
  EXPECT_EQ(alertMessage(), EditorViewController::kSavedAlert);
  EXPECT_EQ(alertMessage(), EditorViewController::kSavedAlert);
  EXPECT_EQ(filesIn(albumFolder()).size(), 2u);
}

TEST_F(EditorTest, APicturesFolderThatCannotBeWrittenGetsThePermissionAlertAndNothingIsWritten) {
  // A file where the album folder should be: it can be neither created nor written, also for root.
  std::filesystem::create_directories(picturesFolder());
  // The temporary stream creates the file and closes it at the end of the statement, before the
  // editor tries to use that path as a folder.
  std::ofstream(albumFolder()) << "in the way";
  EditorViewController& editor = open(fixturePhoto());
  editor.savePhoto();
  EXPECT_EQ(alertMessage(), EditorViewController::kPermissionAlert);
  // The one entry is the blocking file itself, so no picture was put next to the album folder
  // instead.
  EXPECT_EQ(filesIn(picturesFolder()).size(), 1u);
  EXPECT_TRUE(std::filesystem::is_regular_file(albumFolder()));
}

TEST_F(EditorTest, AWriteThatFailsGetsTheErrorAlertAndLeavesNoFile) {
  // Wider than a JPEG file can be.
  EditorViewController& editor = open(fixturePhoto(70000, 1));
  editor.savePhoto();
  EXPECT_EQ(alertMessage(), EditorViewController::kSaveErrorAlert);
  EXPECT_TRUE(filesIn(albumFolder()).empty());
}

TEST_F(EditorTest, SaveAndShareWithoutAPictureDoNothing) {
  EditorViewController& editor = open(nullptr);
  editor.savePhoto();
  editor.share();
  editor.copyResult();
  // Gives an alert or menu that comes up late the time to appear before the test claims there is
  // none.
  QTest::qWait(100);
  EXPECT_TRUE(shownMessageBoxes(ui::kAlertTitle).isEmpty());
  EXPECT_EQ(editor.findChild<QMenu*>(), nullptr);
  EXPECT_TRUE(clipboard_.last.isNull());
  // Not even the folder exists, so the missing picture is noticed before anything on disk is
  // prepared.
  EXPECT_FALSE(std::filesystem::exists(albumFolder()));
}

TEST_F(EditorTest, ShareOffersTheDesktopsWaysAndCopyPutsThePreviewOnTheClipboard) {
  EditorViewController& editor = open(fixturePhoto(50, 30));
  tap(2, 12);
  editor.sharePhoto();
  auto* menu = editor.findChild<QMenu*>(QStringLiteral("shareMenu"));
  ASSERT_NE(menu, nullptr);
  QStringList titles;
  for (QAction* action : menu->actions()) titles << action->text();
  // Only the first three entries and their order are fixed here. Further entries may follow
  // without breaking the test.
  EXPECT_EQ(titles.mid(0, 3), QStringList({"Copy", "Save As…", "Open With Viewer"}))
      << titles.join(", ").toStdString();
  // Copy was just shown to be the first entry, so triggering the front action is a copy.
  menu->actions().front()->trigger();
  EXPECT_EQ(clipboard_.last, ui::uprightQImage(*editor.previewImage()));
}

TEST_F(EditorTest, CopyShortcutPutsThePreviewOnTheClipboard) {
  EditorViewController& editor = open(fixturePhoto(50, 30));
  // The key goes to the strip and not to the editor, so the shortcut has to work while the strip
  // is the one receiving keys.
  QTest::keyClick(editor.collectionThemes, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(clipboard_.last, ui::uprightQImage(*editor.previewImage()));
}

// The editor's controls are drawn in light ink over a dark window and in dark ink over a light
// one, and follow when the desktop switches.
TEST_F(EditorTest, TheControlsFollowTheLightOrDarkPalette) {
  // The palette belongs to the whole application, so it is kept here and put back at the end for
  // the tests that follow.
  const QPalette before = QApplication::palette();
  EditorViewController& editor = open(fixturePhoto(50, 30));
  const QColor theme(QStringLiteral("#8A63F2"));
  // Dark comes twice. The editor may already be in dark ink at the first step, so only the change
  // to light and the change back show that it really follows.
  for (const auto& [scheme, ink] : {std::pair{ui::ColourScheme::Dark, "rgba(255, 255, 255, "},
                                    std::pair{ui::ColourScheme::Light, "rgba(0, 0, 0, "},
                                    std::pair{ui::ColourScheme::Dark, "rgba(255, 255, 255, "}}) {
    QApplication::setPalette(themePalette(theme, scheme));
    // Retries for a while, since the style sheet need not have changed by the time setPalette
    // returns.
    QTRY_VERIFY(editor.styleSheet().contains(QLatin1String(ink)));
  }
  QApplication::setPalette(before);
}

// Copy says so for a moment, without an alert to dismiss.
TEST_F(EditorTest, CopySaysCopiedBrieflyWithoutAnAlert) {
  EditorViewController& editor = open(fixturePhoto(50, 30));
  QTest::keyClick(editor.collectionThemes, Qt::Key_C, Qt::ControlModifier);
  // Looked up right after the key press without waiting, so the note must be there by the time the
  // shortcut has been handled.
  auto* note = editor.findChild<QLabel*>(QStringLiteral("briefNote"));
  ASSERT_NE(note, nullptr);
  EXPECT_EQ(note->text(), QStringLiteral("Copied"));
  EXPECT_TRUE(note->isVisible());
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  EXPECT_TRUE(shownMessageBoxes(QStringLiteral("Alert")).isEmpty());
  // Waits for the note to be gone from the editor altogether, not merely hidden. Four times its
  // display time leaves room for a slow machine.
  QTRY_VERIFY_WITH_TIMEOUT(editor.findChild<QLabel*>(QStringLiteral("briefNote")) == nullptr,
                           ui::kBriefNoteMs * 4);
}

// Ctrl+P opens the print preview over the editor; the picture is fitted to the page.
TEST_F(EditorTest, CtrlPOpensThePrintPreview) {
  EditorViewController& editor = open(fixturePhoto(50, 30));
  QTest::keyClick(editor.collectionThemes, Qt::Key_P, Qt::ControlModifier);
  QPrintPreviewDialog* preview = nullptr;
  // The lookup sits inside the condition so that every retry searches again. Once it succeeds,
  // preview points to the dialog for the checks below. The null check has to come first, because
  // isVisible() is called on the result.
  QTRY_VERIFY((preview = editor.window()->findChild<QPrintPreviewDialog*>(
                   QStringLiteral("printPreview"))) != nullptr &&
              preview->isVisible());
  EXPECT_EQ(preview->windowModality(), Qt::WindowModal);
  preview->close();
}

// Saving keeps the photo's tags, upright and without its thumbnail, and lists the picture among
// the desktop's recent files; a picture dragged out keeps them without the location.
TEST_F(EditorTest, SavedAndDraggedPicturesKeepThePhotosMetadata) {
  const TemporaryFolder folder;
  const auto photo = folder / "tagged.jpg";
  test::writeTaggedPhoto(photo);
  const auto decoded = decodeImageFile(photo);
  ASSERT_TRUE(decoded);
  EditorViewController& editor = open(*decoded);
  // Gives the editor the path of the source photo under this property name. It has to be set
  // before the save, whose tags are checked below.
  editor.setProperty("photoPath", QString::fromStdString(photo.string()));
  editor.savePhoto();
  EXPECT_EQ(alertMessage(), EditorViewController::kSavedAlert);
  const auto files = filesIn(albumFolder());
  ASSERT_EQ(files.size(), 1u);
  auto saved = test::metadataTags(files.front());
  EXPECT_EQ(saved["Exif.Image.Make"], "Lumen");
  EXPECT_EQ(saved["Exif.Photo.DateTimeOriginal"], "2026:06:01 10:20:30");
  // In Exif, 1 means the pixels are already upright. With any other value, viewers would turn the
  // saved picture again.
  EXPECT_EQ(saved["Exif.Image.Orientation"], "1");
  EXPECT_FALSE(saved.contains("thumbnail"));
  EXPECT_TRUE(saved.contains("Exif.GPSInfo.GPSLatitude")) << "the user's own copy keeps it";
  QFile recent(system::desktopRecentFilesPath());
  ASSERT_TRUE(recent.open(QIODevice::ReadOnly));
  // The search is for the encoded URL, the form in which the list holds its files, and not for the
  // plain path.
  EXPECT_TRUE(recent.readAll().contains(
      QUrl::fromLocalFile(QString::fromStdString(files.front().string())).toEncoded()));

  QString error;
  // The unique_ptr takes over the returned data, as no drag is started here that would own it. A
  // photo whose tags cannot be read would go out with empty metadata instead of stopping the drag.
  const std::unique_ptr<QMimeData> dragged(ui::makePictureDragData(
      *editor.previewImage(), readPhotoMetadata(photo).value_or(PhotoMetadata()), &error));
  ASSERT_NE(dragged, nullptr) << error.toStdString();
  ASSERT_EQ(dragged->urls().size(), 1);
  const QString file = dragged->urls().front().toLocalFile();
  EXPECT_TRUE(QFileInfo(file).fileName().startsWith(QStringLiteral("Drawlume-")));
  EXPECT_TRUE(file.endsWith(QStringLiteral(".jpg")));
  EXPECT_TRUE(dragged->hasImage());
  auto shared = test::metadataTags(file.toStdString());
  EXPECT_EQ(shared["Exif.Image.Artist"], "Ada Example");
  // The location can be stored in Exif and in XMP, so both places must be empty. The artist tag
  // checked above shows that the other tags were not simply dropped along with it.
  EXPECT_FALSE(shared.contains("Exif.GPSInfo.GPSLatitude"));
  EXPECT_FALSE(shared.contains("Xmp.exif.GPSLatitude"));
  // The drag data points to a real file on disk, which the test removes itself.
  QFile::remove(file);
}

TEST_F(EditorTest, ShowingTheEditorWritesTheGradientFileOfThePhotosSize) {
  const std::filesystem::path documents =
      QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation).toStdString();
  const std::filesystem::path file = documents / kGradientOverlayFileName;
  // Clears away a file from an earlier run, so that its existence below proves this opening wrote
  // it.
  std::filesystem::remove(file);
  open(fixturePhoto(90, 70));
  ASSERT_TRUE(QTest::qWaitFor([&] { return std::filesystem::exists(file); }));
  QTest::qWait(200);  // the write is atomic: once there, the file is complete
  const auto written = decodeImageFile(file);
  ASSERT_TRUE(written);
  // The photo is 90 by 70, so the matching size also shows that the overlay was made for this
  // photo.
  EXPECT_EQ((*written)->storedWidth(), 90);
  EXPECT_EQ((*written)->storedHeight(), 70);
}

TEST(GradientOverlay, ReplacesTheEarlierFileAndLeavesOnlyOne) {
  TemporaryFolder documents;
  exportGradientOverlay(*fixturePhoto(30, 20), documents.path());
  // The two sizes differ so that the decoded file tells which export it came from: 40 by 10 is the
  // second.
  exportGradientOverlay(*fixturePhoto(40, 10), documents.path());
  // Comparing the whole folder listing also catches a temporary file left over from the
  // replacement.
  EXPECT_EQ(documents.entries(), std::vector<std::string>{kGradientOverlayFileName});
  const auto written = decodeImageFile(documents / kGradientOverlayFileName);
  ASSERT_TRUE(written);
  EXPECT_EQ((*written)->storedWidth(), 40);
  EXPECT_EQ((*written)->storedHeight(), 10);
}

TEST(PhotoLibrary, AuthorisationTriesTheFolderForReal) {
  TemporaryFolder root;
  // Neither "new" nor the folder inside it exists yet, so the request has to create both levels
  // before it can answer.
  EXPECT_EQ(PhotoLibrary(root / "new" / "Drawlume").requestAuthorization(),
            PhotoLibrary::Authorization::Authorized);
  // A plain file stands in the way in two manners below: first as the album folder itself, then as
  // the parent of a folder that would have to be created.
  std::ofstream(root / "file") << "x";
  EXPECT_EQ(PhotoLibrary(root / "file").requestAuthorization(), PhotoLibrary::Authorization::Denied);
  EXPECT_EQ(PhotoLibrary(root / "file" / "Drawlume").requestAuthorization(),
            PhotoLibrary::Authorization::Denied);
  // The check leaves nothing behind.
  EXPECT_TRUE(filesIn(root / "new" / "Drawlume").empty());
}

// Pictures and Documents may be shared with others, who can plant a link under any name Drawlume
// is known to use or about to use there (saved pictures and shared copies are named after the
// time). Whatever the link points to must stay as it was.
TEST(SharedFolders, ALinkPlantedUnderANameDrawlumeUsesLeavesItsTargetUntouched) {
  struct Case {
    const char* name;
    std::string plantedAs;
    std::function<void(const std::filesystem::path& folder)> write;
  };
  const Case cases[] = {
      {"the album's writability check", ".drawlume-write-check",
       [](const std::filesystem::path& folder) {
         EXPECT_EQ(PhotoLibrary(folder).requestAuthorization(),
                   PhotoLibrary::Authorization::Authorized);
       }},
      {"the gradient overlay", kGradientOverlayFileName,
       [](const std::filesystem::path& folder) {
         exportGradientOverlay(*fixturePhoto(30, 20), folder);
       }},
      {"a saved picture or shared copy", "Drawlume-20260504-120007.jpg",
       [](const std::filesystem::path& folder) {
         // Noon and seven seconds on 4 May 2026 gives the name Drawlume-20260504-120007.jpg, which
         // is exactly the planted one. The writer must treat the link as a taken name and move on
         // to the suffix -2.
         const auto written = ui::writeNewPicture(*fixturePhoto(30, 20), folder, "Drawlume",
                                                  QDateTime(QDate(2026, 5, 4), QTime(12, 0, 7)));
         ASSERT_TRUE(written) << written.error();
         EXPECT_EQ(written->filename(), "Drawlume-20260504-120007-2.jpg");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets its own folder, so neither a link nor a written file carries over to the
    // next.
    TemporaryFolder home;
    const std::filesystem::path notes = home / "notes.txt";
    std::ofstream(notes) << "keep me";
    const std::filesystem::path shared = home / "shared";
    std::filesystem::create_directories(shared);
    // The link leads to an existing file outside the shared folder. A write that followed it would
    // replace the text, and the comparison at the end of the loop would show that.
    std::filesystem::create_symlink(notes, shared / c.plantedAs);
    c.write(shared);
    std::ifstream read(notes);
    const std::string kept((std::istreambuf_iterator<char>(read)),
                           std::istreambuf_iterator<char>());
    EXPECT_EQ(kept, "keep me");
  }
}

TEST_F(EditorTest, TipsDialogHasTheTitleTheTipsAndOneButton) {
  EditorViewController& editor = open(fixturePhoto());
  editor.showInfo();
  QMessageBox* box = waitForMessageBox(EditorViewController::kTipsTitle);
  ASSERT_NE(box, nullptr);
  // Qt gives the label with a message box's informative text this object name, and the tips are
  // looked up through it.
  const auto* body = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel"));
  ASSERT_NE(body, nullptr);
  EXPECT_TRUE(body->text().contains(QStringLiteral("1. Use a square photo for better framing.")));
  // The text contains a dash outside ASCII, so the expected string is converted from UTF-8
  // explicitly.
  EXPECT_TRUE(body->text().contains(QString::fromUtf8("ideal \u2014 avoid full-body shots")));
  ASSERT_EQ(box->buttons().size(), 1);
  EXPECT_EQ(box->buttons().front()->text(), QStringLiteral("Got It"));
}

TEST_F(EditorTest, EscapeAsksToCloseTheEditor) {
  EditorViewController& editor = open(fixturePhoto());
  QSignalSpy dismissed(&editor, &EditorViewController::dismissRequested);
  QTest::keyClick(editor.collectionThemes, Qt::Key_Escape);
  // Escape sends exactly one request to close. The test checks the signal and not whether the
  // editor itself is gone.
  EXPECT_EQ(dismissed.count(), 1);
}

}  // namespace
}  // namespace drawlume::testing
