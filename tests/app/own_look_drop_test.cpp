// A style network dropped on the application window becomes a look of the user's own, whether an
// editor is open or not.
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDropEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

#include "tests/app/agreed_window_test.h"
#include "app/main_options_view_controller.h"
#include "editor/editor_view_controller.h"
#include "platform/ml/bundle_locator.h"
#include "platform/system/defaults.h"
#include "platform/ui/message_dialog.h"
#include "platform/ui/segmented_control.h"
#include "tests/engine/user_look_fixtures.h"
#include "tests/support/temporary_folder.h"
#include "tests/support/widget_helpers.h"

namespace drawlume {
namespace {

// Each test writes a network into elsewhere_, drops its path on the window and then calls
// answer(), which waits for the modal question that the drop raises.
class OwnLookDropTest : public testing::AgreedWindowTest {
 protected:
  // Looks added by a test are stored in the user styles folder, not in elsewhere_, so they need
  // removing here; a leftover look would otherwise be present when the next test starts. The base
  // class tears down first, while the folder still exists.
  void TearDown() override {
    AgreedWindowTest::TearDown();
    std::filesystem::remove_all(ml::userStylesFolder());
  }

  void drop(const std::filesystem::path& path) {
    AgreedWindowTest::drop(QString::fromStdString(path.string()));
  }

  // Answers the question of the dropped network's title and kind.
  static void answer(const QString& title) {
    // The question opens some time after the drop, so this keeps processing events until a modal
    // dialog with the expected object name is active. A different modal dialog does not end the
    // wait.
    QDialog* question = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] {
      question = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      return question && question->objectName() == QStringLiteral("OwnLookQuestion");
    }));
    question->findChild<QLineEdit*>(QStringLiteral("ownLookTitle"))->setText(title);
    question->accept();
  }

  testing::TemporaryFolder elsewhere_;
};

TEST_F(OwnLookDropTest, WithoutAnEditorTheLookIsAddedAndTheUserToldWhereToFindIt) {
  drop(testing::writeUserNetwork(elsewhere_.path(), "candy", testing::UserNetwork::ZooStyle));
  answer(QStringLiteral("Candy"));
  QMessageBox* told = testing::waitForMessageBox(ui::kAlertTitle);
  ASSERT_NE(told, nullptr);
  told->close();
  EXPECT_TRUE(std::filesystem::exists(ml::userStylesFolder() / "candy.mlmodelc" / "model.onnx"));
  EXPECT_EQ(window().editor(), nullptr) << "a network is no photo to open";
}

TEST_F(OwnLookDropTest, WithAnEditorOpenTheLookIsShownInTheMineTab) {
  const std::filesystem::path photo = elsewhere_ / "photo.png";
  QImage picture(64, 48, QImage::Format_RGB32);
  picture.fill(Qt::darkCyan);
  ASSERT_TRUE(picture.save(QString::fromStdString(photo.string())));
  window().openPhotoFile(QString::fromStdString(photo.string()));
  ASSERT_TRUE(QTest::qWaitFor([&] { return window().editor() != nullptr; }));
  EditorViewController& editor = *window().editor();
  // Three segments have indexes 0 to 2, so index 3, awaited below, can only be a fourth segment
  // that the drop brings.
  EXPECT_EQ(editor.segmentStyleOptions->numberOfSegments(), 3);

  drop(testing::writeUserNetwork(elsewhere_.path(), "any", testing::UserNetwork::AnySizeUnit));
  answer(QStringLiteral("Any size"));
  const auto mineShown = [&] { return editor.segmentStyleOptions->selectedSegmentIndex() == 3; };
  // Thirty seconds replaces the default wait of five, since the look has to be added and shown
  // first.
  ASSERT_TRUE(QTest::qWaitFor(mineShown, 30000));
  EXPECT_EQ(editor.toolTipForItem(0), QStringLiteral("Any size"));
  // Comparing addresses shows that the same editor is still there, not a new one.
  EXPECT_EQ(window().editor(), &editor) << "the photo stays open";
}

}  // namespace
}  // namespace drawlume
