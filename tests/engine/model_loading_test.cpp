/*
 * Loads model wrappers from bundles written into temporary folders and checks which ones are
 * accepted, and with what message the others are refused. Most failing rows start from a bundle
 * with a single flaw and look for a fragment of the message that belongs to that flaw, so a
 * refusal for another reason does not pass. The junk files go through the same load under a memory
 * limit, in a child process whose exit code and output carry the result. The last tests go past
 * loading, to a prediction that succeeds and one that fails on its input size.
 */
#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "engine/buffer_conversions.h"
#include "engine/catalogue.h"
#include "engine/model_wrappers.h"
#include "platform/ml/bundle_file.h"
#include "tests/engine/fixture_bundles.h"
#include "tests/engine/fixture_images.h"
#include "tests/support/memory_limit.h"

namespace drawlume {
namespace {

using testing::TemporaryFolder;

// Metadata for a 4 × 4 inverting style with `padding` spaces inside its outermost braces.
std::string paddedMetadata(std::size_t padding) {
  // Spaces between JSON tokens carry no meaning, so the padding changes the file's size and
  // nothing else. The shapes have to stay 4 × 4 to describe the network that callers write with a
  // side of 4.
  return "{" + std::string(padding, ' ') +
         R"("name": "Sketch_2", "inputs": [{"name": "image", "shape": [1, 3, 4, 4]}], )"
         R"("outputs": [{"name": "stylizedImage", "shape": [1, 3, 4, 4]}]})";
}

void replaceFile(const std::filesystem::path& folder, const std::string& file,
                 const std::string& bytes) {
  // The size equals the length of the head, so the file holds exactly these bytes with no run of
  // zeros after them.
  testing::replaceBundleFile(folder, "Sketch_2", file, bytes, bytes.size());
}

TEST(ModelInputs, AnswerOnlyToTheirOwnFeatureName) {
  auto buffer = PixelBuffer::create(4, 4, PixelFormat::ARGB32);
  const Sketch_People_ShadeInput style(buffer);
  EXPECT_EQ(style.featureNames(), (std::set<std::string>{"image"}));
  ASSERT_TRUE(style.featureValueForName("image"));
  EXPECT_EQ(style.featureValueForName("image")->imageBufferValue(), buffer);
  // Near misses: other letter case, a trailing space, the empty name, the other model's input and
  // this model's own output. A lookup that trimmed or folded case would answer to some of them.
  for (const char* other : {"Image", "IMAGE", "input", "stylizedImage", "", "image "}) {
    EXPECT_FALSE(style.featureValueForName(other)) << other;
  }
  const enhanceInput enhancement(buffer);
  EXPECT_EQ(enhancement.featureNames(), (std::set<std::string>{"input"}));
  EXPECT_TRUE(enhancement.featureValueForName("input"));
  EXPECT_FALSE(enhancement.featureValueForName("image"));
}

TEST(ModelWrappers, LookUpTheirBundleByTheExactName) {
  EXPECT_EQ(horse_single_small_design_curls::name, "horse_single_small_design_curls");
  // The class and the enum case spell the name separately, and both must give the same bundle
  // name. Spellings vary between looks, Colorful here and ColorFul in the next line, so a slip in
  // one letter would leave a look without its model.
  EXPECT_EQ(Colorful_Leafs_Shade_50_2::name, caseName(*fromRawValue<NewColorStyle>(7)));
  EXPECT_EQ(ColorFul_Rounded_Art::name, caseName(*fromRawValue<NewColorStyle>(1)));

  TemporaryFolder folder;
  testing::writeInvertingStyle(folder.path(), "Horse_single_small_design_curls");
  const ml::BundleLocator locator({folder.path()});
  EXPECT_FALSE(horse_single_small_design_curls::load({}, locator))
      << "a bundle differing only in letter case must not be found";
  // The locator was built before this bundle existed and has already failed once, so success here
  // also shows that the earlier miss was not remembered.
  testing::writeInvertingStyle(folder.path(), "horse_single_small_design_curls");
  EXPECT_TRUE(horse_single_small_design_curls::load({}, locator));
}

TEST(ModelWrappers, BrokenBundlesAreErrorsNotCrashes) {
  struct Case {
    const char* what;
    void (*make)(const std::filesystem::path&);
    const char* mentions;  // in the one-line error
  };
  // Each row builds its bundle under the name Sketch_2, the one loaded below. The fragment in the
  // last column tells the refusals apart; a row that failed at an earlier check would show a
  // different message.
  const Case cases[] = {
      {"missing", [](const std::filesystem::path&) {}, "no model bundle"},
      {"no network file",
       [](const std::filesystem::path& f) { testing::writeBundleWithoutNetwork(f, "Sketch_2"); },
       "missing"},
      {"corrupt network",
       [](const std::filesystem::path& f) { testing::writeCorruptBundle(f, "Sketch_2"); },
       "not a valid network file"},
      {"metadata promises another input",
       [](const std::filesystem::path& f) {
         testing::writeMismatchedBundle(f, "Sketch_2", "picture", "image");
       },
       "do not match its metadata"},
      {"consistent but wrongly named input",
       [](const std::filesystem::path& f) {
         // Network and metadata agree with each other here, so the comparison between them passes
         // and it is the wrapper's own expectation of an input named image that refuses the
         // bundle.
         testing::writeMismatchedBundle(f, "Sketch_2", "picture", "picture");
       },
       "expected one input named image"},
      {"a node reads a tensor nothing defines (crashed the network importer)",
       [](const std::filesystem::path& f) {
         testing::copyFixtureBundle(f, "node-reads-undefined-tensor", "Sketch_2");
       },
       "is not a valid network"},
      {"a constant holds less data than its shape (the importer read past it)",
       [](const std::filesystem::path& f) {
         testing::copyFixtureBundle(f, "initialiser-smaller-than-its-dims", "Sketch_2");
       },
       "is not a valid network"},
      {"metadata nested 100 000 deep (overflowed the reader's stack)",
       [](const std::filesystem::path& f) {
         testing::writeInvertingStyle(f, "Sketch_2", 4);
         // The brackets come to about 200 KB, well under the 1 MiB limit on metadata, so the depth
         // is what gets refused and not the size.
         replaceFile(f, "metadata.json",
                     R"({"inputs": )" + std::string(100000, '[') + std::string(100000, ']') + "}");
       },
       "nests deeper than 16 levels"},
      {"metadata over 1 MiB",
       [](const std::filesystem::path& f) {
         testing::writeInvertingStyle(f, "Sketch_2", 4);
         // The spaces alone fill 1 MiB, so the braces and fields around them take the file over
         // the limit.
         replaceFile(f, "metadata.json", paddedMetadata(std::size_t{1} << 20));
       },
       "larger than 1 MiB"},
      {"metadata is a pipe",
       [](const std::filesystem::path& f) {
         // A complete bundle is written first, so the pipe that then takes the place of one file
         // is its only flaw.
         testing::writeInvertingStyle(f, "Sketch_2", 4);
         testing::replaceBundleFileWithPipe(f, "Sketch_2", "metadata.json");
       },
       "not a regular file"},
      {"network file is a pipe (waited for a writer for ever)",
       [](const std::filesystem::path& f) {
         testing::writeInvertingStyle(f, "Sketch_2", 4);
         testing::replaceBundleFileWithPipe(f, "Sketch_2", "model.onnx");
       },
       "not a regular file"},
      {"network file is a folder",
       [](const std::filesystem::path& f) {
         testing::writeInvertingStyle(f, "Sketch_2", 4);
         // The file has to go first, because create_directory fails when a file already has that
         // name.
         std::filesystem::remove(f / "Sketch_2.mlmodelc" / "model.onnx");
         std::filesystem::create_directory(f / "Sketch_2.mlmodelc" / "model.onnx");
       },
       "not a regular file"},
      {"input over 8192 pixels a side",
       [](const std::filesystem::path& f) { testing::writeInvertingStyle(f, "Sketch_2", 8193); },
       "larger than 8192×8192"},
      {"output under another name",
       [](const std::filesystem::path& f) {
         // The input carries the expected name, so the check gets as far as the output.
         testing::writeWrongSizeBundle(f, "Sketch_2", "image", "result");
       },
       "expected an output named stylizedImage"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TemporaryFolder folder;
    c.make(folder.path());
    const auto model = Sketch_2::load({}, ml::BundleLocator({folder.path()}));
    // This must stop the row on a model that loads, since error() may be read only when there is
    // no value.
    ASSERT_FALSE(model);
    EXPECT_NE(model.error().message.find(c.mentions), std::string::npos) << model.error().message;
    EXPECT_EQ(model.error().message.find('\n'), std::string::npos) << model.error().message;
  }
}

// The padding the over-size row above relies on is no fault in itself.
TEST(ModelWrappers, PaddedMetadataWithinTheLimitLoads) {
  TemporaryFolder folder;
  testing::writeInvertingStyle(folder.path(), "Sketch_2", 4);
  // Half a MiB of spaces, 524288, plus the short fields stays under the limit. If this failed, the
  // over-size row could be failing because of the padding itself.
  replaceFile(folder.path(), "metadata.json", paddedMetadata(std::size_t{1} << 19));
  const auto model = Sketch_2::load({}, ml::BundleLocator({folder.path()}));
  EXPECT_TRUE(model) << model.error().message;
}

// The bytes of a protocol-buffer field header: field `number`, length-delimited, `length` long.
std::string lengthDelimitedHeader(int number, std::uint64_t length) {
  // The field number sits above three bits of wire type, where 2 means length-delimited: field 2
  // gives 18 and field 7 gives 58. One byte is enough only for field numbers up to 15.
  std::string bytes(1, static_cast<char>(number << 3 | 2));
  // The length goes out seven bits at a time, lowest first, with the top bit set on each byte that
  // has another after it: 300 becomes 0xAC 0x02. Testing at the end lets a length of 0 still write
  // its single byte.
  do {
    bytes.push_back(static_cast<char>((length & 0x7f) | (length > 0x7f ? 0x80 : 0)));
    length >>= 7;
  } while (length != 0);
  return bytes;
}

// One unusable bundle for the memory-limited test; the reason is matched against what the child
// process prints.
struct JunkBundle {
  const char* what;
  void (*make)(const std::filesystem::path&);
  const char* reason;  // what the refusal says
};

// ONNX model fields.
constexpr int kProducerName = 2;
constexpr int kGraph = 7;

// A sparse network file of `size` bytes, all zeros after the header of one `field` that claims
// `claimed` bytes; by default the rest of the file (for sizes from 256 MiB to 32 GiB, where the
// header's length is the same for the size and for the rest).
void writeSparseNetwork(const std::filesystem::path& folder, int field, std::uint64_t size,
                        std::uint64_t claimed = 0) {
  // The header counts towards the file's size, so the claim has to leave it out. For 300 MiB,
  // 314572800 bytes, the header is one tag byte and five length bytes, and the field claims
  // 314572794.
  const std::uint64_t rest = size - lengthDelimitedHeader(field, size).size();
  testing::writeInvertingStyle(folder, "Sketch_2", 4);
  testing::replaceBundleFile(folder, "Sketch_2", "model.onnx",
                             lengthDelimitedHeader(field, claimed > 0 ? claimed : rest), size);
}

// The rows fail at different stages: the size limit, a claim longer than the file, a field number
// of 0 read from the zeros, the memory left, and the declared input size. The 300 MiB file breaks
// no rule of form, so it is refused only because it exceeds the headroom.
const JunkBundle kJunkBundles[] = {
    {"a sparse network file just over 1 GiB whose header is sound",
     [](const std::filesystem::path& f) {
       // One byte over the limit is the smallest size that has to be refused.
       writeSparseNetwork(f, kProducerName, ml::kMaxNetworkBytes + 1);
     },
     "larger than 1024 MiB"},
    {"a sparse 512 MiB network file whose first field claims 1.5 GB",
     [](const std::filesystem::path& f) {
       writeSparseNetwork(f, kProducerName, 512 << 20, 1'500'000'000);
     },
     "claims 1500000000 bytes"},
    {"a sparse 512 MiB network file whose graph is nothing but zeros",
     [](const std::filesystem::path& f) { writeSparseNetwork(f, kGraph, 512 << 20); },
     "a field has no valid number"},
    {"a sound 300 MiB network file, more than the memory left",
     [](const std::filesystem::path& f) { writeSparseNetwork(f, kProducerName, 300 << 20); },
     "not enough memory to load the network"},
    {"a network declaring a 20000 × 20000 input",
     [](const std::filesystem::path& f) { testing::writeInvertingStyle(f, "Sketch_2", 20000); },
     "larger than 8192×8192"},
};

// Junk is refused before it costs memory: within far less than any of it would take to read or
// build.
TEST(ModelWrappersDeathTest, JunkModelFilesAreRefusedWithinLittleMemory) {
  DRAWLUME_MEMORY_LIMIT_TEST();
  // 100 MiB is less than the smallest of the sparse files, so reading one whole could not succeed
  // under the limit.
  constexpr std::size_t kHeadroom = std::size_t{100} << 20;
  for (const JunkBundle& junk : kJunkBundles) {
    SCOPED_TRACE(junk.what);
    TemporaryFolder folder;
    // The bundle is made in the parent process, outside the limit, so only the load has to fit
    // into the headroom.
    junk.make(folder.path());
    const auto load = [&] {
      testing::renderUnderMemoryLimit(kHeadroom, [&]() -> std::optional<std::string> {
        const auto model = Sketch_2::load({}, ml::BundleLocator({folder.path()}));
        // An empty result counts as success and ends the child with another exit code, so junk
        // that loads fails the test.
        if (model) return std::nullopt;
        return model.error().message;
      });
    };
    EXPECT_EXIT(load(), ::testing::ExitedWithCode(testing::kRenderFailedUnderLimit), junk.reason);
  }
}

TEST(ModelWrappers, PredictReadsTheNamedOutputImage) {
  TemporaryFolder folder;
  testing::writeInvertingStyle(folder.path(), "Sketch_2");
  const auto model = Sketch_2::load({}, ml::BundleLocator({folder.path()}));
  ASSERT_TRUE(model) << model.error().message;

  const auto photo = testing::uniformImage(512, 512, {20, 50, 200, 255});  // BGRA
  auto input = makePixelBuffer(*photo, 512, 512, PixelFormat::ARGB32, ColorSpace::DeviceRGB,
                               BitmapLayout::NoneSkipFirst);
  const auto output = model->prediction(Sketch_2Input(input));
  ASSERT_TRUE(output) << output.error().message;
  EXPECT_EQ(output->featureNames(), (std::set<std::string>{"stylizedImage"}));
  const auto result = output->stylizedImage();
  ASSERT_TRUE(result);
  PixelBufferLock lock(*result);
  // Each channel is 255 minus the photo's: red 200 gives 55, green 50 gives 205 and blue 20 gives
  // 235. Channels swapped on the way in or out would show, as the three values differ.
  EXPECT_EQ(testing::rgbAt(lock.pixels(), 100, 300), (cv::Vec3b{55, 205, 235}));
}

TEST(ModelWrappers, PredictionOnTheWrongInputSizeIsAnError) {
  TemporaryFolder folder;
  testing::writeWrongSizeBundle(folder.path(), "Sketch_2", "image", "stylizedImage");
  const auto model = Sketch_2::load({}, ml::BundleLocator({folder.path()}));
  // The bundle is consistent in itself, so loading succeeds and the size conflict appears only at
  // the prediction.
  ASSERT_TRUE(model) << model.error().message;
  const auto output =
      model->prediction(Sketch_2Input(PixelBuffer::create(512, 512, PixelFormat::ARGB32)));
  ASSERT_FALSE(output);
  // The message has to name the side the model takes, 300, and not merely say that the prediction
  // failed.
  EXPECT_NE(output.error().message.find("300"), std::string::npos) << output.error().message;
}

}  // namespace
}  // namespace drawlume
