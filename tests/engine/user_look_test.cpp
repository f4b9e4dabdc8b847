/*
 * Follows a user's style network from its files on disk to the finished picture. Fixture networks
 * are written into a temporary folder, describeUserLook turns a path into a look or a reason for
 * refusing it, and the look is then tried or drawn. Tables drive the describing and drawing tests;
 * single tests cover the enhancement step, scanning a folder, and writing settings back. Each test
 * makes its own folder, so none depends on what another wrote.
 */
#include "engine/user_look.h"

#include <fstream>

#include <gtest/gtest.h>

#include <opencv2/imgproc.hpp>

#include "engine/user_look_drawing.h"
#include "tests/engine/fixture_bundles.h"
#include "tests/engine/user_look_fixtures.h"

namespace drawlume {
namespace {

using testing::TemporaryFolder;
using testing::UserNetwork;

// What describing and trying a network should find: the reason it is refused (empty when it is a
// look), or the look's conventions.
struct Case {
  UserNetwork network;
  std::string refusal;  // a piece of the reason, from describing or trying it
  std::string title;
  UserLookKind kind = UserLookKind::Color;
  // Zero in both width and height stands for a network that takes any size.
  int width = 0;
  int height = 0;
  // These three defaults are also what a bare file without metadata is expected to be read as; the
  // ZooStyle row relies on them.
  ValueRange range = ValueRange::Byte;
  ChannelOrder order = ChannelOrder::RGB;
  TensorLayout layout = TensorLayout::NCHW;
};

// Rows with a refusal leave the conventions at their defaults, because the test returns before
// comparing them. The title "Net" of the first row is the file's own name, as a bare file declares
// no other.
const Case kCases[] = {
    {UserNetwork::ZooStyle, "", "Net", UserLookKind::Color, 224, 224},
    {UserNetwork::AnySizeUnit, "", "Negative, any size", UserLookKind::Sketch, 0, 0,
     ValueRange::Unit},
    {UserNetwork::NhwcBgr, "", "Blue only", UserLookKind::Color, 128, 128, ValueRange::Byte,
     ChannelOrder::BGR, TensorLayout::NHWC},
    {UserNetwork::TwoImages, "has more than one image input", ""},
    {UserNetwork::NotImage, "is not an image-to-image network", ""},
    {UserNetwork::Damaged, "is not a valid network file", ""},
    {UserNetwork::Missing, "missing", ""},
    {UserNetwork::ExternalData, "keeps its data in another file", ""},
    {UserNetwork::TooLarge, "larger than 8192×8192", ""},
    {UserNetwork::FailsToRun, "cannot be loaded", ""},
};

class UserLookCase : public ::testing::TestWithParam<Case> {};

TEST_P(UserLookCase, IsDescribedFromItsFilesOrRefusedWithItsReason) {
  const Case& expected = GetParam();
  const TemporaryFolder folder;
  const auto source = testing::writeUserNetwork(folder.path(), "Net", expected.network);
  auto look = describeUserLook(source);
  // Starts out as success, so it says nothing when describing has already failed and there is no
  // look to try.
  std::expected<void, std::string> tried;
  if (look) tried = tryUserLook(*look);
  if (!expected.refusal.empty()) {
    // If the network is wrongly accepted by both steps the reason is empty, and the search below
    // then fails as it should.
    const std::string reason = look ? (tried ? "" : tried.error()) : look.error();
    EXPECT_NE(reason.find(expected.refusal), std::string::npos) << reason;
    // A reason has to fit on one line.
    EXPECT_EQ(reason.find('\n'), std::string::npos) << reason;
    // A refused look may hold no value, so the comparisons below must not be reached.
    return;
  }
  ASSERT_TRUE(look) << look.error();
  EXPECT_TRUE(tried) << tried.error();
  EXPECT_EQ(look->name, "Net");
  EXPECT_EQ(look->title, expected.title);
  EXPECT_EQ(look->kind, expected.kind);
  EXPECT_EQ(look->width, expected.width);
  EXPECT_EQ(look->height, expected.height);
  EXPECT_EQ(look->range, expected.range);
  EXPECT_EQ(look->order, expected.order);
  EXPECT_EQ(look->layout, expected.layout);
}

INSTANTIATE_TEST_SUITE_P(Networks, UserLookCase, ::testing::ValuesIn(kCases));

// A photo of smooth ramps: every channel varies, and resampling it changes little.
ImagePtr rampPhoto(int width, int height) {
  cv::Mat pixels(height, width, CV_8UC4);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // In BGRA order, blue climbs from 40 to just under 210 from left to right, green climbs from
      // 30 to just under 220 from top to bottom, and red falls from 200 to just above 50. At x =
      // 150 of 300, blue is 40 + 85 = 125. Staying clear of 0 and 255 leaves room for resampling
      // to overshoot without clipping.
      pixels.at<cv::Vec4b>(y, x) = {static_cast<uchar>(40 + 170 * x / width),
                                    static_cast<uchar>(30 + 190 * y / height),
                                    static_cast<uchar>(200 - 150 * x / width), 255};
    }
  }
  return std::make_shared<const Image>(std::make_shared<const Bitmap>(std::move(pixels), true));
}

// The picture each listed network should make of a photo, in BGRA.
cv::Mat expectedPicture(UserNetwork network, const cv::Mat& photo) {
  // Copying a cv::Mat shares its pixels, so without the clone the loop would change the photo
  // itself.
  cv::Mat expected = photo.clone();
  for (auto it = expected.begin<cv::Vec4b>(); it != expected.end<cv::Vec4b>(); ++it) {
    auto& pixel = *it;
    if (network == UserNetwork::NhwcBgr) {
      pixel = {pixel[0], 0, 0, 255};
    } else {
      // Serves both inverting networks: 1 − v on the unit range is 255 − v in bytes, so 200
      // becomes 55 either way.
      pixel = {static_cast<uchar>(255 - pixel[0]), static_cast<uchar>(255 - pixel[1]),
               static_cast<uchar>(255 - pixel[2]), 255};
    }
  }
  return expected;
}

class UserLookDrawing
    : public ::testing::TestWithParam<std::tuple<UserNetwork, DetailLevel>> {};

// The photo is 300 × 200 while the fixed networks take squares of 224 and 128, so the result is
// compared within tolerances and not for equality.
TEST_P(UserLookDrawing, GivesTheNetworksPictureAtThePhotosSize) {
  const auto [network, detail] = GetParam();
  const TemporaryFolder folder;
  const auto look = describeUserLook(testing::writeUserNetwork(folder.path(), "Net", network));
  ASSERT_TRUE(look) << look.error();
  const ImagePtr photo = rampPhoto(300, 200);
  // The list of model folders is empty: a look that does not ask for enhancement has to draw
  // without one.
  const auto drawn = drawUserLook(*look, *photo, detail, ml::BundleLocator({}));
  ASSERT_TRUE(drawn) << drawn.error();
  ASSERT_EQ((*drawn)->size(), photo->size());
  cv::Mat difference;
  cv::absdiff((*drawn)->storedPixels(), expectedPicture(network, photo->storedPixels()),
              difference);
  double largest = 0;
  // minMaxLoc finds a position only in one channel, and reshape(1) lays all four side by side. A
  // wrong alpha therefore counts here, though not in the mean below.
  cv::minMaxLoc(difference.reshape(1), nullptr, &largest);
  const cv::Scalar mean = cv::mean(difference);
  // The two limits catch different errors. A shift of 3 levels over the whole picture passes the
  // second but fails this one; a small spot that is badly off can do the reverse.
  EXPECT_LT((mean[0] + mean[1] + mean[2]) / 3, 2.0);
  EXPECT_LT(largest, 24.0);
}

// Three networks at two detail levels give six tests.
INSTANTIATE_TEST_SUITE_P(
    Networks, UserLookDrawing,
    ::testing::Combine(::testing::Values(UserNetwork::ZooStyle, UserNetwork::AnySizeUnit,
                                         UserNetwork::NhwcBgr),
                       ::testing::Values(DetailLevel::Standard, DetailLevel::High)));

TEST(UserLookDrawing, FollowsWithTheEnhancementModelWhenAsked) {
  const TemporaryFolder folder;
  testing::writeEnlargingEnhance(folder.path());
  auto look =
      describeUserLook(testing::writeUserNetwork(folder / "styles", "Net", UserNetwork::ZooStyle));
  ASSERT_TRUE(look) << look.error();
  // Set by hand after describing, since a bare file has no metadata to ask for it.
  look->enhance = true;
  EXPECT_TRUE(drawUserLook(*look, *rampPhoto(64, 48), DetailLevel::Standard,
                           ml::BundleLocator({folder.path()})));
  // The same look again, but the only folder searched holds nothing except the style network. This
  // drawing has to fail and name the missing model; if the flag were ignored it would succeed.
  const auto without = drawUserLook(*look, *rampPhoto(64, 48), DetailLevel::Standard,
                                    ml::BundleLocator({folder / "styles"}));
  ASSERT_FALSE(without);
  EXPECT_NE(without.error().find("enhance"), std::string::npos) << without.error();
}

TEST(UserLookFolder, ListsLooksByNameAndRefusesTheRest) {
  const TemporaryFolder folder;
  // Written out of alphabetical order, so that the order of creation cannot pass for sorting.
  testing::writeUserNetwork(folder.path(), "b_zoo", UserNetwork::ZooStyle);
  testing::writeUserNetwork(folder.path(), "a_any", UserNetwork::AnySizeUnit);
  testing::writeUserNetwork(folder.path(), "c_broken", UserNetwork::Damaged);
  // A bare file of a bundle's name is refused; other files are no looks at all.
  testing::writeUserNetwork(folder.path(), "a_any", UserNetwork::ZooStyle);
  // The temporary stream closes at the end of the statement, so the file is complete before the
  // scan.
  std::ofstream(folder / "notes.txt") << "not a look";
  const UserLooks found = scanUserLooks(folder.path());
  // Five entries lie in the folder: two are looks, two are refused, and the text file appears in
  // neither list. The counts are asserted first because the lines below index into the lists.
  ASSERT_EQ(found.looks.size(), 2u);
  EXPECT_EQ(found.looks[0].name, "a_any");
  EXPECT_EQ(found.looks[0].source.extension(), ".mlmodelc");
  EXPECT_EQ(found.looks[1].name, "b_zoo");
  ASSERT_EQ(found.refused.size(), 2u);
  EXPECT_EQ(found.refused[0].source.filename(), "a_any.onnx");
  EXPECT_EQ(found.refused[1].source.filename(), "c_broken.onnx");
  // A folder that does not exist gives an empty list, not an exception.
  EXPECT_TRUE(scanUserLooks(folder / "absent").looks.empty());
}

TEST(UserLookMetadata, WrittenSettingsReadBackAndUnknownOnesAreRefused) {
  const TemporaryFolder folder;
  const auto bundle = testing::writeUserNetwork(folder.path(), "Net", UserNetwork::AnySizeUnit);
  auto look = describeUserLook(bundle);
  ASSERT_TRUE(look) << look.error();
  // Quotes inside the title have to be escaped in the JSON, or the file could not be read back.
  look->title = "Quoted \"title\"";
  look->kind = UserLookKind::Color;
  look->enhance = true;
  look->monochrome = true;
  // This replaces the fixture's whole metadata file, so the range and the open size survive only
  // if the written text or the network itself carries them.
  std::ofstream(bundle / "metadata.json", std::ios::trunc) << userLookMetadataJson(*look);
  const auto reread = describeUserLook(bundle);
  ASSERT_TRUE(reread) << reread.error();
  EXPECT_EQ(reread->title, look->title);
  // The fixture declared a sketch, so this value can only come from the edit.
  EXPECT_EQ(reread->kind, UserLookKind::Color);
  EXPECT_TRUE(reread->enhance);
  EXPECT_TRUE(reread->monochrome);
  EXPECT_EQ(reread->range, ValueRange::Unit);
  EXPECT_TRUE(reread->anySize());

  // Each file holds one setting and nothing else, so a refusal can only be due to that setting's
  // value.
  for (const std::string setting : {R"("kind": "oil")", R"("range": "0-100")",
                                    R"("size": "big")", R"("enhance": "yes")"}) {
    std::ofstream(bundle / "metadata.json", std::ios::trunc) << "{" << setting << "}";
    const auto refused = describeUserLook(bundle);
    ASSERT_FALSE(refused) << setting;
    // Searching backwards from position 0 can match only at the very start, which makes this a
    // test for the prefix.
    EXPECT_EQ(refused.error().rfind("metadata.json: ", 0), 0u) << refused.error();
  }
}

}  // namespace
}  // namespace drawlume
