/*
 * Serves a look's thumbnail from its file when that file decodes, and otherwise draws the look,
 * redraws it into the square and saves that. A failed drawing or redrawing returns its reason
 * before anything is written. Saving comes last, and its failure still leaves the caller with the
 * picture.
 */
#include "filters/user_look_thumbnail.h"

#include <algorithm>
#include <system_error>

#include "engine/buffer_conversions.h"
#include "filters/user_look_render.h"
#include "platform/imaging/codec.h"
#include "platform/imaging/render_guard.h"

namespace drawlume {

namespace {

// Thumbnails the look had before its files changed: `<name>-<digits>.png` beside `file`.
void removeOlderThumbnails(const std::string& name, const std::filesystem::path& file) {
  std::error_code error;
  for (std::filesystem::directory_iterator it(file.parent_path(), error), end; !error && it != end;
       it.increment(error)) {
    const std::string stem = it->path().stem().string();
    // For the name `Rose`, `Rose-12.png` matches, while `Rose-.png` has no digits and
    // `Rose-2-34.png` has a second dash, so both stay.
    const bool older = it->path() != file && it->path().extension() == ".png" &&
                       stem.size() > name.size() + 1 && stem.starts_with(name + "-") &&
                       std::ranges::all_of(stem.substr(name.size() + 1),
                                           [](char c) { return c >= '0' && c <= '9'; });
    // A separate code keeps a failed removal from ending the loop, whose condition tests `error`.
    std::error_code ignored;
    if (older) std::filesystem::remove(it->path(), ignored);
  }
}

}  // namespace

std::expected<ImagePtr, std::string> userLookThumbnail(const UserLook& look, const ImagePtr& sample,
                                                       const std::filesystem::path& file,
                                                       const ml::BundleLocator& locator) {
  return guardRender([&]() -> std::expected<ImagePtr, std::string> {
    std::error_code error;
    if (std::filesystem::is_regular_file(file, error)) {
      // A file that exists but does not decode falls through, to be drawn and written again.
      if (auto cached = decodeImageFile(file)) return *cached;
    }
    const auto drawn = renderUserLook(look, sample, DetailLevel::Standard, locator);
    if (!drawn) return drawn;
    const auto thumbnail = renderRedrawnImage(
        **drawn, Size{kUserLookThumbnailSide, kUserLookThumbnailSide}, 1.0);
    if (!thumbnail) return thumbnail;
    std::filesystem::create_directories(file.parent_path(), error);
    // Older thumbnails go only once the new one is written.
    if (encodeImageFile(**thumbnail, file)) removeOlderThumbnails(look.name, file);
    return thumbnail;
  });
}

}  // namespace drawlume
