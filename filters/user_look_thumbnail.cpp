#include "filters/user_look_thumbnail.h"

#include <system_error>

#include "engine/buffer_conversions.h"
#include "filters/user_look_render.h"
#include "platform/imaging/codec.h"
#include "platform/imaging/render_guard.h"

namespace drawlume {

std::expected<ImagePtr, std::string> userLookThumbnail(const UserLook& look, const ImagePtr& sample,
                                                       const std::filesystem::path& file,
                                                       const ml::BundleLocator& locator) {
  return guardRender([&]() -> std::expected<ImagePtr, std::string> {
    std::error_code error;
    if (std::filesystem::is_regular_file(file, error)) {
      if (auto cached = decodeImageFile(file)) return *cached;
    }
    const auto drawn = renderUserLook(look, sample, DetailLevel::Standard, locator);
    if (!drawn) return drawn;
    const auto thumbnail = renderRedrawnImage(
        **drawn, Size{kUserLookThumbnailSide, kUserLookThumbnailSide}, 1.0);
    if (!thumbnail) return thumbnail;
    std::filesystem::create_directories(file.parent_path(), error);
    (void)encodeImageFile(**thumbnail, file);
    return thumbnail;
  });
}

}  // namespace drawlume
