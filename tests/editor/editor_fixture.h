#pragma once

#include <filesystem>
#include <memory>
#include <vector>

#include <QImage>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include "editor/editor_view_controller.h"
#include "platform/ui/segmented_control.h"
#include "platform/ui/share_menu.h"

namespace drawlume::testing {

// Stands in for the desktop clipboard.
class FakeClipboard final : public ui::ImageClipboard {
 public:
  void setImage(const QImage& image) override { last = image; }
  QImage last;
};

// A photo made in code: `width` × `height` pixels of hues, greys and skin tones.
ImagePtr fixturePhoto(int width = 96, int height = 64, bool translucent = false);

// Thumbnails for every entry except row 7 of each tab: a plain square of a colour per name.
QPixmap fixtureThumbnail(const QString& name);

// True when both pictures show the same pixels, orientation applied.
bool samePixels(const ImagePtr& a, const ImagePtr& b);

// Mean absolute difference of two pictures' upright pixels, over all channels; −1 when their
// sizes differ.
double meanDifference(const Image& a, const Image& b);

// True when every stored pixel has equal blue, green and red.
bool isGrey(const Image& image);

// The files in `folder`, none when it does not exist.
std::vector<std::filesystem::path> filesIn(const std::filesystem::path& folder);

// An editor shown in a window on `photo`, with its album in the test's Pictures folder, the fake
// clipboard and the fixture thumbnails; deleted, with every dialog, after the test.
class EditorTest : public ::testing::Test {
 public:
  static std::filesystem::path picturesFolder();
  static std::filesystem::path albumFolder();

 protected:
  void TearDown() override;

  EditorViewController& open(ImagePtr photo, EditorEffects effects = EditorEffects::standard());
  // Taps `row` in the tab `segment` the way the picker does, and waits until the overlay is gone.
  void tap(int segment, std::int64_t row);
  // Picks a segment of the version control as the user does, waiting for the result.
  void chooseVersion(int segment);
  // Waits until the editor has published its working copy.
  void waitForWorkingCopy();
  // The alert message shown over the editor, waiting for it; empty if none came.
  QString alertMessage();

  EditorViewController* editor_ = nullptr;
  std::unique_ptr<QSignalSpy> hidden_;
  FakeClipboard clipboard_;
};

}  // namespace drawlume::testing
