// Bundles on disk: the metadata text, the folder layout, failures, and the generator writing the
// same bytes on every run.
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <sys/resource.h>

#include <gtest/gtest.h>

#include "models/designs/registry.h"
#include "models/kit/bundle.h"
#include "models/kit/graph_builder.h"

namespace drawlume::models::testing {
namespace {

namespace fs = std::filesystem;
using modelkit::Metadata;

// A fresh folder under the system's temporary folder, removed again afterwards.
class TemporaryFolder {
 public:
  // Must run inside a test, because the name is taken from the current one. The counter keeps two
  // folders of the same test apart, and clearing the path first removes what an earlier run may
  // have left behind.
  TemporaryFolder() {
    path_ = fs::temp_directory_path() /
            ("drawlume-models-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name() + "-" +
             std::to_string(counter_++));
    fs::remove_all(path_);
    fs::create_directories(path_);
  }
  ~TemporaryFolder() { fs::remove_all(path_); }
  // A copy would delete the same folder a second time, or while the other one still uses it.
  TemporaryFolder(const TemporaryFolder&) = delete;
  TemporaryFolder& operator=(const TemporaryFolder&) = delete;
  const fs::path& path() const { return path_; }

 private:
  static inline int counter_ = 0;
  fs::path path_;
};

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened reads as an empty
// string, so a missing file shows up as a difference in the comparisons.
std::string readFile(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// The smallest useful network: one scaling step on a 4 × 4 picture, quick to write and built anew
// on each call.
onnx::ModelProto tinyModel() {
  modelkit::GraphBuilder g("tiny");
  g.output(g.affine(g.input("image", {1, 3, 4, 4}), 2.0f, 0.0f), "stylizedImage");
  return g.model("tiny");
}

TEST(Metadata, JsonHasFixedKeyOrderIndentAndEscapes) {
  const Metadata m{"Sketch_2", "Pencil \"soft\"\\hard", "1", "Free",
                   {{"image", {1, 3, 512, 512}}}, {{"stylizedImage", {1, 3, 256, 128}}}};
  // The whole text is compared, so a change of key order, indent or final newline fails too. The
  // description carries quotes and a backslash, the characters that need escaping.
  EXPECT_EQ(modelkit::metadataJson(m),
            "{\n"
            "  \"name\": \"Sketch_2\",\n"
            "  \"description\": \"Pencil \\\"soft\\\"\\\\hard\",\n"
            "  \"version\": \"1\",\n"
            "  \"license\": \"Free\",\n"
            "  \"inputs\": [\n"
            "    {\n"
            "      \"name\": \"image\",\n"
            "      \"shape\": [1, 3, 512, 512]\n"
            "    }\n"
            "  ],\n"
            "  \"outputs\": [\n"
            "    {\n"
            "      \"name\": \"stylizedImage\",\n"
            "      \"shape\": [1, 3, 256, 128]\n"
            "    }\n"
            "  ]\n"
            "}\n");
}

TEST(WriteBundle, CreatesTheFolderWithNetworkAndMetadata) {
  TemporaryFolder folder;
  const Metadata m{"Tiny", "tiny", "1", "test", {{"image", {1, 3, 4, 4}}},
                   {{"stylizedImage", {1, 3, 4, 4}}}};
  // The folder "nested" does not exist yet, so the writer has to create the parents as well as the
  // bundle folder.
  const auto written = modelkit::writeBundle(folder.path() / "nested", tinyModel(), m);
  ASSERT_TRUE(written) << written.error();
  EXPECT_EQ(*written, folder.path() / "nested" / "Tiny.mlmodelc");
  // The expected bytes come from a second build of the same model, so this also relies on building
  // and serialising giving equal bytes each time.
  EXPECT_EQ(readFile(*written / "model.onnx"), modelkit::serializeModel(tinyModel()).value());
  EXPECT_EQ(readFile(*written / "metadata.json"), modelkit::metadataJson(m));
  // Writing again replaces the files rather than failing or appending.
  ASSERT_TRUE(modelkit::writeBundle(folder.path() / "nested", tinyModel(), m));
  EXPECT_EQ(readFile(*written / "metadata.json"), modelkit::metadataJson(m));
}

TEST(WriteBundle, ReportsWhatCouldNotBeWritten) {
  TemporaryFolder folder;
  const fs::path blocker = folder.path() / "file";
  // The temporary stream closes at the end of this statement, so the file is in place before the
  // writer tries to use its path as a folder.
  std::ofstream(blocker) << "not a folder";
  const auto written = modelkit::writeBundle(blocker, tinyModel(), {"Tiny", "", "1", "", {}, {}});
  ASSERT_FALSE(written);
  EXPECT_NE(written.error().find(blocker.string()), std::string::npos) << written.error();
  // Here the folder is usable, so the refusal comes from the default metadata, which has no name
  // for the bundle.
  EXPECT_FALSE(modelkit::writeBundle(folder.path(), tinyModel(), {}));
}

// Every file of every bundle below `root`, by relative path.
std::map<std::string, std::string> bundleFiles(const fs::path& root) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    // Paths relative to the root make bundles in different folders comparable key by key.
    if (entry.is_regular_file()) files[fs::relative(entry.path(), root).string()] = readFile(entry.path());
  }
  return files;
}

// A write that fails part-way (here at the file-size limit, as on a full disk) leaves the bundle
// that was there whole, and nothing half-written beside it.
TEST(WriteBundle, AFailedWriteLeavesTheOldBundleWhole) {
  TemporaryFolder folder;
  const Metadata old{"Tiny", "old", "1", "", {}, {}};
  ASSERT_TRUE(modelkit::writeBundle(folder.path(), tinyModel(), old));
  const auto before = bundleFiles(folder.path());

  constexpr rlim_t kLimit = 4096;
  Metadata larger = old;
  // With 16384 characters, the description alone pushes the metadata past the 4096-byte limit, so
  // this bundle cannot be written in full.
  larger.description = std::string(4 * kLimit, 'x');
  const auto writeUnderLimit = [&] {
    // Going over the limit raises SIGXFSZ, which by default ends the process. Once it is ignored,
    // the write returns an error that writeBundle has to handle.
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{kLimit, kLimit};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    // Exit code 0 means that the write failed as intended. _Exit leaves at once, without exit
    // handlers or the clean-up of static objects.
    std::_Exit(modelkit::writeBundle(folder.path(), tinyModel(), larger) ? 1 : 0);
  };
  // The body runs in a child process, so the limit and the ignored signal do not touch the other
  // tests, while its writes land in the folder that this process inspects next.
  EXPECT_EXIT(writeUnderLimit(), ::testing::ExitedWithCode(0), "");

  EXPECT_EQ(bundleFiles(folder.path()), before);
  std::vector<std::string> entries;
  // bundleFiles sees regular files only; listing the folder itself also finds an empty folder left
  // beside the bundle.
  for (const auto& entry : fs::directory_iterator(folder.path())) {
    entries.push_back(entry.path().filename().string());
  }
  EXPECT_EQ(entries, std::vector<std::string>{"Tiny.mlmodelc"});
}

// At the standard size and the first larger one; the largest only adds time.
TEST(Generator, WritesEveryBundleByteForByteTheSameOnEveryRun) {
  TemporaryFolder first, second;
  for (const auto* folder : {&first, &second}) {
    // The path is quoted for the shell, and the two side lengths limit the run to these sizes.
    const std::string command = std::string(DRAWLUME_MODEL_GENERATOR) + " '" +
                                folder->path().string() + "' " +
                                std::to_string(kStyleSizes[0].side) + " " +
                                std::to_string(kStyleSizes[1].side);
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
  }
  const auto a = bundleFiles(first.path());
  const auto b = bundleFiles(second.path());
  std::size_t bundles = 0;
  for (const auto& design : allDesigns()) {
    const bool style = design.kind == DesignKind::Style;
    for (const StyleSize size : {kStyleSizes[0], kStyleSizes[1]}) {
      // Designs of other kinds come in the standard size alone, so no second bundle is expected of
      // them.
      if (!style && size.side != kStandardStyleSide) continue;
      const std::string bundle = bundleName(design, size) + ".mlmodelc";
      ASSERT_TRUE(a.contains(bundle + "/model.onnx")) << bundle;
      ASSERT_TRUE(a.contains(bundle + "/metadata.json")) << bundle;
      ++bundles;
    }
  }
  // Exactly two files per expected bundle: together with the checks above, this rules out extra
  // output.
  ASSERT_EQ(a.size(), 2 * bundles);
  for (const auto& [path, bytes] : a) {
    ASSERT_TRUE(b.contains(path)) << path;
    // Compared inside EXPECT_TRUE, since EXPECT_EQ would print both files in full on a mismatch,
    // and these can be whole networks.
    EXPECT_TRUE(bytes == b.at(path)) << path << " differs between runs";
  }
}

TEST(Generator, RefusesAMissingArgument) {
  // The macro is a string literal, so it joins with the redirection into one command. The output
  // is discarded; what counts is the non-zero status.
  EXPECT_NE(std::system(DRAWLUME_MODEL_GENERATOR " > /dev/null 2>&1"), 0);
}

}  // namespace
}  // namespace drawlume::models::testing
