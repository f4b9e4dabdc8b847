// The editor inside the application window: what reaches it from the import dialog and from
// photos dropped on the window.
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QMimeData>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

#include "tests/app/agreed_window_test.h"
#include "app/main_options_view_controller.h"
#include "editor/editor_view_controller.h"
#include "editor/replace_question.h"
#include "platform/system/defaults.h"
#include "platform/ui/message_dialog.h"
#include "platform/ui/segmented_control.h"
#include "tests/support/widget_helpers.h"

namespace drawlume {
namespace {

class EditorInWindowTest : public testing::AgreedWindowTest {
 protected:
  void SetUp() override {
    AgreedWindowTest::SetUp();
    QObject::connect(&home(), &MainOptionsViewController::editorOpened, [this] { ++opened_; });
  }

  void TearDown() override {
    AgreedWindowTest::TearDown();
    QDir(pictures()).removeRecursively();
  }

  static QString pictures() {
    return QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
  }

  // A small photo in the Pictures folder, where the import dialog opens.
  static QString writePhoto(const QString& name, QColor colour) {
    QDir().mkpath(pictures());
    QImage picture(64, 48, QImage::Format_RGB32);
    picture.fill(colour);
    const QString path = QDir(pictures()).filePath(name);
    EXPECT_TRUE(picture.save(path));
    return path;
  }

  // Waits for the `count`th editor the home screen opens.
  EditorViewController* waitForEditor(int count) {
    if (!QTest::qWaitFor([&] { return opened_ == count; })) return nullptr;
    return window().editor();
  }

  // Applies the filter tab's sepia look and waits for it.
  static void applyALook(EditorViewController& editor) {
    QSignalSpy hidden(&editor, &EditorViewController::loaderHidden);
    editor.segmentStyleOptions->setSelectedSegmentIndex(2);
    editor.segmentOptionChanged();
    editor.didSelectItem(11);
    ASSERT_TRUE(QTest::qWaitFor([&] { return hidden.count() == 1; }));
  }

  // The message box's informative text; presses the button of that text.
  static QString answer(QMessageBox& box, const QString& button) {
    const auto* body = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel"));
    const QString message = body ? body->text() : QString();
    for (QAbstractButton* shown : box.buttons()) {
      if (shown->text() == button) shown->click();
    }
    QCoreApplication::processEvents();
    return message;
  }

  int opened_ = 0;
};

TEST_F(EditorInWindowTest, AfterANameTypedInTheImportDialogAndEnterEveryShortcutWorks) {
  writePhoto(QStringLiteral("photo.png"), Qt::darkCyan);
  QTest::keyClick(window().windowHandle(), Qt::Key_O, Qt::ControlModifier);
  QFileDialog* dialog = home().imagePicker;
  ASSERT_TRUE(QTest::qWaitFor([&] { return dialog->isVisible() && dialog->windowHandle(); }));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
  // The folder is read in the background; the completion knows the name once it is listed.
  const auto* list = dialog->findChild<QAbstractItemView*>(QStringLiteral("listView"));
  ASSERT_NE(list, nullptr);
  ASSERT_TRUE(QTest::qWaitFor([&] { return list->model()->rowCount(list->rootIndex()) > 0; }));
  // Typed key by key into the dialog's window, as the keyboard does, so the name completion
  // takes its part in the typing and in the Enter.
  for (const QChar character : QStringLiteral("photo.png")) {
    QTest::keyClick(dialog->windowHandle(), character.toLatin1());
  }
  QTest::keyClick(dialog->windowHandle(), Qt::Key_Return);
  EditorViewController* editor = waitForEditor(1);
  ASSERT_NE(editor, nullptr);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog->isVisible(); }));
  EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "no completion left on screen";

  QTest::keyClick(window().windowHandle(), Qt::Key_S, Qt::ControlModifier);
  QMessageBox* saved = testing::waitForMessageBox(ui::kAlertTitle);
  ASSERT_NE(saved, nullptr) << "Ctrl+S did not save";
  EXPECT_EQ(answer(*saved, ui::kAlertButton), EditorViewController::kSavedAlert);
}

TEST_F(EditorInWindowTest, APhotoDroppedOnAnUnsavedResultIsOpenedOnlyWhenTheUserSaysOpen) {
  const QString first = writePhoto(QStringLiteral("first.png"), Qt::darkCyan);
  const QString second = writePhoto(QStringLiteral("second.png"), Qt::darkMagenta);
  drop(first);
  EditorViewController* editor = waitForEditor(1);
  ASSERT_NE(editor, nullptr);
  // Only the photo is shown: nothing to lose, so the dropped one opens at once.
  drop(second);
  editor = waitForEditor(2);
  ASSERT_NE(editor, nullptr);

  applyALook(*editor);
  drop(first);
  QMessageBox* question = testing::waitForMessageBox(kReplaceTitle);
  ASSERT_NE(question, nullptr);
  EXPECT_EQ(answer(*question, kReplaceCancelButton), kReplaceMessage);
  EXPECT_EQ(window().editor(), editor);
  EXPECT_TRUE(editor->hasUnsavedResult());

  drop(first);
  question = testing::waitForMessageBox(kReplaceTitle);
  ASSERT_NE(question, nullptr);
  answer(*question, kReplaceOpenButton);
  editor = waitForEditor(3);
  ASSERT_NE(editor, nullptr);

  // A saved result is not lost: the next photo opens without a question.
  applyALook(*editor);
  editor->savePhoto();
  QMessageBox* saved = testing::waitForMessageBox(ui::kAlertTitle);
  ASSERT_NE(saved, nullptr);
  answer(*saved, ui::kAlertButton);
  drop(second);
  EXPECT_NE(waitForEditor(4), nullptr);
  EXPECT_TRUE(testing::shownMessageBoxes(kReplaceTitle).isEmpty());
}

TEST_F(EditorInWindowTest, PagingToTheNextPhotoAsksBeforeAnUnsavedResultIsLost) {
  const QString first = writePhoto(QStringLiteral("first.png"), Qt::darkCyan);
  const QString second = writePhoto(QStringLiteral("second.png"), Qt::darkMagenta);
  window().openPhotoFiles({first, second});
  EditorViewController* editor = waitForEditor(1);
  ASSERT_NE(editor, nullptr);
  applyALook(*editor);
  ASSERT_TRUE(editor->hasUnsavedResult());
  // Window shortcuts reach only the active window; with no window manager, nothing gives the
  // activation back when a question closes.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window()));

  QTest::keyClick(editor->collectionThemes, Qt::Key_PageDown);
  QMessageBox* question = testing::waitForMessageBox(kReplaceTitle);
  ASSERT_NE(question, nullptr);
  answer(*question, kReplaceCancelButton);
  EXPECT_EQ(window().editor(), editor);
  EXPECT_TRUE(window().windowTitle().startsWith(QStringLiteral("first.png (1 of 2)")))
      << window().windowTitle().toStdString();

  window().activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window()));
  QTest::keyClick(editor->collectionThemes, Qt::Key_PageDown);
  question = testing::waitForMessageBox(kReplaceTitle);
  ASSERT_NE(question, nullptr);
  answer(*question, kReplaceOpenButton);
  ASSERT_NE(waitForEditor(2), nullptr);
  EXPECT_TRUE(QTest::qWaitFor([&] {
    return window().windowTitle().startsWith(QStringLiteral("second.png (2 of 2)"));
  })) << window().windowTitle().toStdString();
}

TEST_F(EditorInWindowTest, APhotoImportedOverAnUnsavedResultAsksFirst) {
  const QString first = writePhoto(QStringLiteral("first.png"), Qt::darkCyan);
  const QString second = writePhoto(QStringLiteral("second.png"), Qt::darkMagenta);
  drop(first);
  EditorViewController* editor = waitForEditor(1);
  ASSERT_NE(editor, nullptr);
  applyALook(*editor);

  // What the import dialog does with the file picked in it.
  home().imagePickerControllerDidFinishPicking(second);
  QMessageBox* question = testing::waitForMessageBox(kReplaceTitle);
  ASSERT_NE(question, nullptr);
  answer(*question, kReplaceCancelButton);
  EXPECT_EQ(window().editor(), editor);

  home().imagePickerControllerDidFinishPicking(second);
  question = testing::waitForMessageBox(kReplaceTitle);
  ASSERT_NE(question, nullptr);
  answer(*question, kReplaceOpenButton);
  EXPECT_NE(waitForEditor(2), nullptr);
}

}  // namespace
}  // namespace drawlume
