// Filters, versions and the monochrome finish when memory runs out: a failed render (or the
// editor's fallback), never an exception that ends the program.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "filters/filters_helper.h"
#include "filters/version_filter.h"
#include "tests/filters/pixel_probe.h"
#include "tests/support/memory_limit.h"

namespace drawlume {
namespace {

using testing::failureOf;

// Room for small pictures, not for a copy of a 6000 × 4000 one (96 MB).
constexpr std::size_t kHeadroom = std::size_t{64} << 20;

struct FilterRender {
  const char* what;
  // The reason the render of `photo` failed, or none when it gave a picture of its own.
  std::function<std::optional<std::string>(const ImagePtr& photo)> render;
  const char* reason;  // what the failure on a large picture says
};

std::optional<std::string> noPicture(bool delivered) {
  return delivered ? std::nullopt : std::optional<std::string>("no picture");
}

const FilterRender kRenders[] = {
    {"filter",
     [](const ImagePtr& photo) {
       return failureOf(FiltersHelper::renderFilter(FilterTypes::CISepiaTone, photo));
     },
     "filter CISepiaTone: not enough memory"},
    {"filter, editor's form",
     [](const ImagePtr& photo) {
       return noPicture(FiltersHelper::applyFilter(FilterTypes::CISepiaTone, photo) != photo);
     },
     "no picture"},
    {"version",
     [](const ImagePtr& photo) { return failureOf(renderVersionFilter(2, *photo)); },
     "version 2: not enough memory"},
    {"version, editor's form",
     [](const ImagePtr& photo) { return noPicture(applyVersionFilter(2, *photo) != nullptr); },
     "no picture"},
    {"finish",
     [](const ImagePtr& photo) { return failureOf(FiltersHelper::renderNoir(*photo)); },
     "the monochrome finish: not enough memory"},
    {"finish, editor's form",
     [](const ImagePtr& photo) { return noPicture(FiltersHelper::applyNoir(*photo) != nullptr); },
     "no picture"},
};

TEST(FiltersDeathTest, RunningOutOfMemoryFailsTheRenderInsteadOfTheProgram) {
  DRAWLUME_MEMORY_LIMIT_TEST();
  for (const FilterRender& r : kRenders) {
    SCOPED_TRACE(r.what);
    const auto renderOn = [&r](int width, int height) {
      // Shown on its side, so that the versions and the finish turn a copy of the whole photo.
      const auto photo = std::make_shared<const Image>(
          testing::solidBitmap(width, height, {30, 90, 200, 255}), 1.0, Orientation::Right);
      testing::renderUnderMemoryLimit(kHeadroom, [&] { return r.render(photo); });
    };
    // Within the limit a small photo still renders, so the large one fails for its size alone.
    EXPECT_EXIT(renderOn(300, 200), ::testing::ExitedWithCode(testing::kRenderedUnderLimit), "");
    EXPECT_EXIT(renderOn(6000, 4000),
                ::testing::ExitedWithCode(testing::kRenderFailedUnderLimit), r.reason);
  }
}

}  // namespace
}  // namespace drawlume
