// Looks of the user's own in the editor: drawn by its session, thumbnails made and cached, the
// "Mine" tab, adding a dropped network, renaming and removing.
#include "editor/own_looks.h"

#include <fstream>

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <opencv2/core.hpp>

#include "editor/editor_session.h"
#include "engine/buffer_conversions.h"
#include "engine/user_look_store.h"
#include "platform/imaging/codec.h"
#include "tests/editor/editor_fixture.h"
#include "tests/engine/fixture_bundles.h"
#include "tests/engine/user_look_fixtures.h"
#include "tests/support/temporary_folder.h"

namespace drawlume::testing {
namespace {

// The photo with its colours inverted, upright.
ImagePtr negativeOf(const Image& photo) {
  cv::Mat negative;
  // Each colour becomes 255 minus itself. The alpha is taken from 510, so an opaque 255 stays 255;
  // taken from 255 it would become 0 and the picture transparent. A pixel of 10, 200, 0, 255 gives
  // 245, 55, 255, 255.
  cv::subtract(cv::Scalar(255, 255, 255, 510), photo.storedPixels(), negative);
  return std::make_shared<const Image>(std::make_shared<const Bitmap>(std::move(negative), true));
}

// Each of the three networks runs at two detail levels, which makes six cases.
class OwnLookSession
    : public ::testing::TestWithParam<std::tuple<UserNetwork, DetailLevel>> {};

TEST_P(OwnLookSession, DrawsTheLookAsTheCurrentResult) {
  const auto [network, detail] = GetParam();
  const TemporaryFolder folder;
  auto look = describeUserLook(writeUserNetwork(folder / "styles", "Mine", network));
  ASSERT_TRUE(look) << look.error();
  // Set by hand for one network only, so the grey outcome is tested here while the other two keep
  // what their description says.
  look->monochrome = network == UserNetwork::AnySizeUnit;
  EditorSession session(EditorEffects::standard(ml::BundleLocator({folder.path()})));
  QSignalSpy ready(&session, &EditorSession::resultReady);
  const ImagePtr photo = fixturePhoto();
  session.setPhoto(photo);
  session.setDetail(detail);
  // True only means that the job was accepted; the outcome comes later through resultReady or
  // failed.
  ASSERT_TRUE(session.applyUserLook(*look));
  ASSERT_TRUE(QTest::qWaitFor([&] { return !session.isBusy(); }, 30000));
  // Has to be exactly one, and must be checked before front(), which needs a signal in the list.
  ASSERT_EQ(ready.count(), 1);
  const auto shown = ready.front().front().value<ImagePtr>();
  ASSERT_TRUE(shown);
  EXPECT_EQ(shown->size(), photo->size());
  // Only this network is compared with the negative. The limit is on the mean difference, so small
  // deviations of single pixels are allowed.
  if (network == UserNetwork::ZooStyle) {
    EXPECT_LT(meanDifference(*shown, *negativeOf(*photo)), 3.0);
  }
  if (look->monochrome) {
    EXPECT_TRUE(isGrey(*shown));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Networks, OwnLookSession,
    ::testing::Combine(::testing::Values(UserNetwork::ZooStyle, UserNetwork::AnySizeUnit,
                                         UserNetwork::NhwcBgr),
                       ::testing::Values(DetailLevel::Standard, DetailLevel::Full)));

TEST(OwnLookSession, ALookThatFailsToRunFailsTheJobAndKeepsThePhoto) {
  const TemporaryFolder folder;
  // This network can be described and accepted; it fails only when run. The error therefore has to
  // arrive through the failed signal and not from either call.
  auto look = describeUserLook(writeUserNetwork(folder.path(), "Mine", UserNetwork::FailsToRun));
  ASSERT_TRUE(look) << look.error();
  EditorSession session(EditorEffects::standard(ml::BundleLocator({})));
  QSignalSpy failed(&session, &EditorSession::failed);
  const ImagePtr photo = fixturePhoto();
  session.setPhoto(photo);
  ASSERT_TRUE(session.applyUserLook(*look));
  ASSERT_TRUE(QTest::qWaitFor([&] { return !session.isBusy(); }, 30000));
  EXPECT_EQ(failed.count(), 1);
  // The same image object as was set, so the failed job has put nothing in its place.
  EXPECT_EQ(session.currentResult()->load(), photo);
}

// The looks of a styles folder of the test's own, with the fixture photo as the sample.
struct Shelf {
  // Every shelf starts with one look, Zoo, in row 0. The members below are initialised before this
  // body runs, so styles() can already use folder.
  Shelf() { writeUserNetwork(styles(), "Zoo", UserNetwork::ZooStyle); }
  std::filesystem::path styles() const { return folder / "styles"; }
  std::filesystem::path cache() const { return folder / "cache"; }
  // The looks once the folder has been read.
  std::unique_ptr<OwnLooks> open() const {
    auto looks = std::make_unique<OwnLooks>(styles(), cache(), sample, ml::BundleLocator({}));
    // The spy is attached after construction, so the first reading has to be announced later, from
    // the event loop that wait() runs.
    QSignalSpy changed(looks.get(), &OwnLooks::changed);
    EXPECT_TRUE(changed.wait(30000));
    return looks;
  }
  // The thumbnail of row 0, waiting for it to be made.
  static QPixmap thumbnail(OwnLooks& looks) {
    // Attached before the thumbnail is asked for, since that request is what starts the making. A
    // thumbnail that is already there returns at once; otherwise the signal is awaited and the row
    // asked again.
    QSignalSpy ready(&looks, &OwnLooks::thumbnailReady);
    if (QPixmap shown = looks.thumbnail(0); !shown.isNull()) return shown;
    EXPECT_TRUE(ready.wait(30000));
    return looks.thumbnail(0);
  }

  // The temporary folder goes with the shelf, so looks opened from it should be destroyed first; a
  // variable declared after the shelf is.
  TemporaryFolder folder;
  ImagePtr sample = fixturePhoto(64, 64);
};

TEST(OwnLookThumbnails, AreMadeOnFirstUseKeptInTheCacheAndRemadeWhenTheBundleChanges) {
  const Shelf shelf;
  auto looks = shelf.open();
  ASSERT_EQ(looks->count(), 1);
  const QPixmap made = Shelf::thumbnail(*looks);
  ASSERT_FALSE(made.isNull());
  const auto cached = userLookThumbnailFile(looks->look(0), shelf.cache());
  ASSERT_TRUE(std::filesystem::exists(cached));
  // The sample inverted.
  const auto picture = decodeImageFile(cached);
  ASSERT_TRUE(picture) << picture.error();
  // The sample is 64 by 64 and the thumbnail 256 by 256, so the sample is enlarged before it is
  // inverted and compared.
  const auto sampleAtThumbnailSize = renderRedrawnImage(*shelf.sample, {256, 256}, 1.0);
  ASSERT_TRUE(sampleAtThumbnailSize);
  EXPECT_LT(meanDifference(**picture, *negativeOf(**sampleAtThumbnailSize)), 4.0);

  // A later start shows what the cache holds rather than drawing it again.
  const ImagePtr red = std::make_shared<const Image>(std::make_shared<const Bitmap>(
      cv::Mat(256, 256, CV_8UC4, cv::Scalar(0, 0, 255, 255)), true));
  ASSERT_TRUE(encodeImageFile(*red, cached));
  EXPECT_EQ(Shelf::thumbnail(*shelf.open()).toImage().pixelColor(10, 10), QColor(Qt::red));

  // A changed look is a new thumbnail.
  auto retitled = retitleUserLook(looks->look(0), "Changed");
  ASSERT_TRUE(retitled) << retitled.error();
  auto reopened = shelf.open();
  EXPECT_NE(userLookThumbnailFile(reopened->look(0), shelf.cache()), cached);
  EXPECT_NE(Shelf::thumbnail(*reopened).toImage().pixelColor(10, 10), QColor(Qt::red));
  EXPECT_FALSE(std::filesystem::exists(cached)) << "the older thumbnail is gone";
  // Exactly one entry: the new thumbnail, without the old one or any leftover from writing.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(shelf.cache()),
                          std::filesystem::directory_iterator()),
            1);
}

class OwnLookThumbnail : public ::testing::TestWithParam<UserNetwork> {};

TEST_P(OwnLookThumbnail, IsMadeAndCachedForEveryConvention) {
  const Shelf shelf;
  // The shelf already wrote its own Zoo look; removing it makes the network under test the only
  // one and puts it in row 0.
  std::filesystem::remove_all(shelf.styles());
  writeUserNetwork(shelf.styles(), "Look", GetParam());
  auto looks = shelf.open();
  ASSERT_EQ(looks->count(), 1);
  EXPECT_FALSE(Shelf::thumbnail(*looks).isNull());
  EXPECT_TRUE(std::filesystem::exists(userLookThumbnailFile(looks->look(0), shelf.cache())));
}

INSTANTIATE_TEST_SUITE_P(Networks, OwnLookThumbnail,
                         ::testing::Values(UserNetwork::ZooStyle, UserNetwork::AnySizeUnit,
                                           UserNetwork::NhwcBgr));

TEST(OwnLooks, RenameKeepsTheTitleAndRemoveDeletesTheLook) {
  const Shelf shelf;
  auto looks = shelf.open();
  QSignalSpy changed(looks.get(), &OwnLooks::changed);
  ASSERT_TRUE(looks->rename(0, QStringLiteral("My negative")));
  ASSERT_TRUE(changed.wait(30000));
  EXPECT_EQ(looks->look(0).title, "My negative");
  // A second reader takes the title from disk, so the rename has to be saved and not just held in
  // memory.
  EXPECT_EQ(shelf.open()->look(0).title, "My negative");
  // Only the title changes; the bundle keeps its file name.
  EXPECT_EQ(looks->look(0).source.filename(), "Zoo.mlmodelc");
  ASSERT_TRUE(looks->remove(0));
  // wait() needs a new signal from here on, so the one sent for the rename does not count.
  ASSERT_TRUE(changed.wait(30000));
  EXPECT_EQ(looks->count(), 0);
  EXPECT_TRUE(std::filesystem::is_empty(shelf.styles()));
}

// The editor's window with the user's own styles folder, under the test's home.
class MineTab : public EditorTest {
 protected:
  static std::filesystem::path styles() {
    return std::filesystem::path(qgetenv("HOME").toStdString()) / ".local" / "share" /
           "drawlume" / "styles";
  }
  void TearDown() override {
    // The base class finishes with the editor before its styles folder is deleted. A look left
    // behind could give the next test a fourth tab where it expects three.
    EditorTest::TearDown();
    std::filesystem::remove_all(styles());
  }
  // Answers the question of a dropped network's title and kind.
  static void answer(const QString& title, int kind) {
    QDialog* question = nullptr;
    // Polls for the dialog by object name while events run, so addOwnLook() must return with the
    // question still open. A timeout leaves only this helper, not the test.
    ASSERT_TRUE(QTest::qWaitFor([&] {
      for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == QStringLiteral("OwnLookQuestion") && widget->isVisible()) {
          question = qobject_cast<QDialog*>(widget);
        }
      }
      return question != nullptr;
    }, 10000));
    question->findChild<QLineEdit*>(QStringLiteral("ownLookTitle"))->setText(title);
    // kind is the row in the combo box; row 0 gives UserLookKind::Sketch.
    question->findChild<QComboBox*>(QStringLiteral("ownLookKind"))->setCurrentIndex(kind);
    question->accept();
  }
};

TEST_F(MineTab, IsHiddenWithoutLooksAndShowsThemWhenThereAreSome) {
  const ImagePtr photo = fixturePhoto();
  EditorViewController& editor = open(photo);
  EXPECT_EQ(editor.segmentStyleOptions->numberOfSegments(), 3);
  writeUserNetwork(styles(), "Zoo", UserNetwork::ZooStyle);
  // The folder is read again on request, and the tab appears only when that reading is done, hence
  // the wait.
  editor.ownLooks().reload();
  const auto segments = [&] { return editor.segmentStyleOptions->numberOfSegments(); };
  ASSERT_TRUE(QTest::qWaitFor([&] { return segments() == 4; }, 30000));
  // Tab reaches the new tab between Filters and the detail levels.
  const auto tabs = editor.segmentStyleOptions->segmentWidgets();
  EXPECT_EQ(tabs[2]->nextInFocusChain(), tabs[3]);
  EXPECT_EQ(tabs[3]->nextInFocusChain(), editor.detailControl->segmentWidgets().front());
  tap(3, 0);
  EXPECT_EQ(editor.numberOfItems(), 1);
  EXPECT_EQ(editor.toolTipForItem(0), QStringLiteral("Zoo"));
  EXPECT_LT(meanDifference(*editor.previewImage(), *negativeOf(*photo)), 3.0);
  // Removes the only look while its tab is selected, so the tab has to go and the selection return
  // to the first one with its 12 items.
  ASSERT_TRUE(editor.ownLooks().remove(0));
  ASSERT_TRUE(QTest::qWaitFor([&] { return segments() == 3; }, 30000));
  EXPECT_EQ(editor.segmentStyleOptions->selectedSegmentIndex(), 0);
  EXPECT_EQ(editor.numberOfItems(), 12);
}

TEST_F(MineTab, ADroppedNetworkIsCheckedCopiedInAndShown) {
  EditorViewController& editor = open(fixturePhoto());
  const TemporaryFolder elsewhere;
  const auto dropped = writeUserNetwork(elsewhere.path(), "candy", UserNetwork::ZooStyle);
  editor.addOwnLook(dropped);
  answer(QStringLiteral("Candy"), 0);
  // The selection moving to the fourth tab marks the end of checking and copying; the count and
  // files are read only after it.
  ASSERT_TRUE(QTest::qWaitFor([&] {
    return editor.segmentStyleOptions->selectedSegmentIndex() == 3;
  }, 30000));
  ASSERT_EQ(editor.ownLooks().count(), 1);
  EXPECT_EQ(editor.ownLooks().look(0).title, "Candy");
  EXPECT_EQ(editor.ownLooks().look(0).kind, UserLookKind::Sketch);
  // The copy is named after the dropped bundle, candy, while the title Candy comes from the
  // answer.
  EXPECT_TRUE(std::filesystem::exists(styles() / "candy.mlmodelc" / "model.onnx"));
  // The network is copied, not moved, so the user's own file stays where it was.
  EXPECT_TRUE(std::filesystem::exists(dropped));

  // A broken one is refused with its reason, and nothing changes.
  const auto broken = writeUserNetwork(elsewhere.path(), "pair", UserNetwork::TwoImages);
  editor.addOwnLook(broken);
  answer(QStringLiteral("Pair"), 1);
  EXPECT_TRUE(alertMessage().contains(QStringLiteral("has more than one image input")));
  EXPECT_EQ(editor.ownLooks().count(), 1);
  // A refused network must not leave a partial copy, which the next reading of the folder would
  // come across.
  EXPECT_FALSE(std::filesystem::exists(styles() / "pair.mlmodelc"));
}

}  // namespace
}  // namespace drawlume::testing
