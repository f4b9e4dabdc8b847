/*
 * Supplies synthetic pictures, pixel comparisons and a driver for one live editor window to the
 * editor tests. A test calls open first, which builds the editor and a spy on its loaderHidden
 * signal; tap and chooseVersion then act on the controls and read the spy's count to tell when a
 * result is in. TearDown deletes the editor before the fixture's members go, so the clipboard lent
 * to it by pointer outlives it.
 */
#include "tests/editor/editor_fixture.h"

#include <QAbstractButton>
#include <QFile>
#include <QLabel>
#include <QPainter>
#include <QStandardPaths>
#include <QTest>

#include <opencv2/core.hpp>

#include "editor/picker_items.h"
#include "platform/system/defaults.h"
#include "platform/ui/message_dialog.h"
#include "platform/ui/picture_files.h"
#include "platform/ui/segmented_control.h"
#include "tests/filters/fixture_photo.h"
#include "tests/support/widget_helpers.h"

namespace drawlume::testing {

ImagePtr fixturePhoto(int width, int height, bool translucent) {
  return std::make_shared<const Image>(makeFixturePhoto(width, height, translucent));
}

QPixmap fixtureThumbnail(const QString& name) {
  if (name.endsWith(QStringLiteral("-7"))) return {};
  for (int segment : {0, 1}) {
    if (name == QString::fromStdString(thumbnailName(segment, 7))) return {};
  }
  QPixmap picture(40, 40);
  // The hue is the name's hash modulo 360, so a name keeps its colour throughout a run, though two
  // names may share one.
  picture.fill(QColor::fromHsv(static_cast<int>(qHash(name) % 360), 200, 200));
  return picture;
}

bool samePixels(const ImagePtr& a, const ImagePtr& b) {
  // Null equals null and nothing else. Pictures of different sizes yield −1 below and so count as
  // different.
  if (!a || !b) return a == b;
  return meanDifference(*a, *b) == 0.0;
}

bool isGrey(const Image& image) {
  const cv::Mat pixels = image.storedPixels();
  for (int y = 0; y < pixels.rows; ++y) {
    for (int x = 0; x < pixels.cols; ++x) {
      const auto p = pixels.at<cv::Vec4b>(y, x);
      if (p[0] != p[1] || p[1] != p[2]) return false;
    }
  }
  return true;
}

double meanDifference(const Image& a, const Image& b) {
  const QImage first = ui::uprightQImage(a).convertToFormat(QImage::Format_RGB32);
  const QImage second = ui::uprightQImage(b).convertToFormat(QImage::Format_RGB32);
  if (first.size() != second.size()) return -1;
  // The matrices borrow the QImages' memory without copying it, so both images must outlive them.
  // The stride is passed along because Qt may pad its lines.
  const cv::Mat x(first.height(), first.width(), CV_8UC4, const_cast<uchar*>(first.constBits()),
                  static_cast<std::size_t>(first.bytesPerLine()));
  const cv::Mat y(second.height(), second.width(), CV_8UC4, const_cast<uchar*>(second.constBits()),
                  static_cast<std::size_t>(second.bytesPerLine()));
  cv::Mat difference;
  cv::absdiff(x, y, difference);
  const cv::Scalar mean = cv::mean(difference);
  // The fourth byte of RGB32 is left out. If one channel differs by 30 at each pixel and the other
  // two match, the result is (30 + 0 + 0) / 3 = 10.
  return (mean[0] + mean[1] + mean[2]) / 3.0;
}

std::vector<std::filesystem::path> filesIn(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> files;
  std::error_code error;
  // Given an error code, a folder that cannot be opened yields the end iterator, hence an empty
  // list instead of an exception.
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) files.push_back(entry.path());
  return files;
}

std::filesystem::path EditorTest::picturesFolder() {
  // TearDown removes this folder with all its contents, so the standard path must already lead to
  // a folder of the tests' own.
  return QStandardPaths::writableLocation(QStandardPaths::PicturesLocation).toStdString();
}

std::filesystem::path EditorTest::albumFolder() { return picturesFolder() / "Drawlume"; }

void EditorTest::TearDown() {
  delete editor_;
  editor_ = nullptr;
  closeAllWindows();
  std::error_code ignored;
  std::filesystem::remove_all(picturesFolder(), ignored);
}

EditorViewController& EditorTest::open(ImagePtr photo, EditorEffects effects) {
  // Each editor starts with the controls' defaults, not as an earlier test left them.
  QFile::remove(system::Defaults::standard().filePath());
  editor_ = new EditorViewController(nullptr, std::move(effects));
  editor_->imageFromMain = std::move(photo);
  editor_->setThumbnailLookup(&fixtureThumbnail);
  editor_->setPhotoLibrary(PhotoLibrary(albumFolder()));
  editor_->setClipboard(&clipboard_);
  // The spy is attached before the window is shown, so signals sent while it opens are counted as
  // well.
  hidden_ = std::make_unique<QSignalSpy>(editor_, &EditorViewController::loaderHidden);
  editor_->resize(1000, 700);
  editor_->show();
  EXPECT_TRUE(QTest::qWaitForWindowExposed(editor_));
  editor_->activateWindow();
  EXPECT_TRUE(QTest::qWaitForWindowActive(editor_));
  return *editor_;
}

void EditorTest::tap(int segment, std::int64_t row) {
  if (editor_->segmentStyleOptions->selectedSegmentIndex() != segment) {
    editor_->segmentStyleOptions->setSelectedSegmentIndex(segment);
    editor_->segmentOptionChanged();
  }
  // Counting before the tap means that a signal sent within didSelectItem itself also ends the
  // wait.
  const auto before = hidden_->count();
  editor_->didSelectItem(row);
  ASSERT_TRUE(QTest::qWaitFor([&] { return hidden_->count() > before; }, 60000))
      << "the overlay never went away after tapping row " << row;
}

void EditorTest::chooseVersion(int segment) {
  const auto before = hidden_->count();
  editor_->versionControl->findChild<QAbstractButton*>(QStringLiteral("segment%1").arg(segment))->click();
  if (segment >= 1) {
    ASSERT_TRUE(QTest::qWaitFor([&] { return hidden_->count() > before; }, 20000));
  } else {
    QCoreApplication::processEvents();
  }
}

void EditorTest::waitForWorkingCopy() {
  ASSERT_TRUE(QTest::qWaitFor([&] { return editor_->session().workingCopy()->load() != nullptr; }));
}

QString EditorTest::alertMessage() {
  QMessageBox* box = waitForMessageBox(ui::kAlertTitle);
  if (!box) return {};
  // Qt's own object name for the label with a message box's informative text.
  const auto* body = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel"));
  const QString message = body ? body->text() : QString();
  box->close();
  QCoreApplication::processEvents();
  return message;
}

}  // namespace drawlume::testing
