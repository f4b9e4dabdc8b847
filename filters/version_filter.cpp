#include "filters/version_filter.h"

#include <array>
#include <memory>
#include <string>

#include "filters/version_levels.h"
#include "platform/effects/color_kernel.h"
#include "platform/effects/render.h"
#include "platform/effects/working_space.h"
#include "platform/imaging/render_guard.h"

namespace drawlume {

namespace {

// The arithmetic of the version kernel, whose text in the framework's kernel language is:
//
//   kernel vec4 color(__sample pixel, float inputEdgeO, float inputEdge1)
//   {
//       float luma = dot(pixel.rgb, vec3(0.2126, 0.7152, 0.0722));
//       float threshold = smoothstep(inputEdgeO, inputEdge1, luma);
//         return vec4(threshold, threshold, threshold, 1.0);
//   }
//
// Built anew on every use, like the kernel it stands for.
std::optional<ColorKernel> versionKernel() {
  using Kind = KernelArgumentKind;
  return ColorKernel::make(
      {Kind::Image, Kind::Number, Kind::Number},
      [](std::span<const KernelArgument> arguments, PixelRect) {
        const float inputEdgeO = static_cast<float>(std::get<double>(arguments[0]));
        const float inputEdge1 = static_cast<float>(std::get<double>(arguments[1]));
        const auto smooth = [inputEdgeO, inputEdge1](float luma) {
          const float s = clampUnit((luma - inputEdgeO) / (inputEdge1 - inputEdgeO));
          return s * s * (3.0f - 2.0f * s);
        };
        ColorStage stage = makeColorStage(
            [smooth](Rgba pixel) {
              const float threshold = smooth(0.2126f * pixel.r + 0.7152f * pixel.g + 0.0722f * pixel.b);
              return Rgba{threshold, threshold, threshold, 1.0f};
            },
            true);
        // The same arithmetic as a weighted grey and a curve, which the renderer turns into tables.
        const std::array<double, 3> weights{0.2126f, 0.7152f, 0.0722f};
        StageShape& shape = stage.shape.emplace();
        shape.input = StageShape::Input::Mix;
        shape.mix = {weights, weights, weights};
        shape.curve = [smooth](int, double luma) {
          return static_cast<double>(smooth(static_cast<float>(luma)));
        };
        shape.sameCurve = true;
        return stage;
      });
}

}  // namespace

std::optional<EffectImage> versionImage(int level, const EffectImage& input) {
  const std::optional<VersionEdges> edges = versionEdges(level);
  if (!edges) return std::nullopt;
  const std::optional<ColorKernel> kernel = versionKernel();
  if (!kernel) return std::nullopt;
  // The framework's input keeps the stored pixel layout; turning it here shows the version the
  // way the user sees the picture instead of lying on its side.
  const std::expected<EffectImage, std::string> upright = input.upright();
  if (!upright) return std::nullopt;
  const KernelArgument arguments[] = {*upright, edges->inputEdgeO, edges->inputEdge1};
  return kernel->apply(upright->extent(), arguments);
}

std::expected<ImagePtr, std::string> renderVersionFilter(int level, const EffectImage& input) {
  using Rendered = std::expected<ImagePtr, std::string>;
  return guardRender("version " + std::to_string(level), [&]() -> Rendered {
    if (!versionEdges(level)) {
      return std::unexpected(std::string("there is no such level (the levels are 1 to 5)"));
    }
    // Turned before the kernel sees it (which then has nothing left to turn), so that running out
    // of memory for the turned copy is reported as such.
    std::expected<EffectImage, std::string> upright = input.upright();
    if (!upright) return std::unexpected(std::move(upright.error()));
    const std::optional<EffectImage> output = versionImage(level, *upright);
    if (!output) return std::unexpected(std::string("the version kernel cannot be made"));
    auto bitmap = renderBitmap(*output, output->extent());
    if (!bitmap) return std::unexpected(std::move(bitmap.error()));
    return std::make_shared<const Image>(std::move(*bitmap));
  });
}

ImagePtr applyVersionFilter(int level, const EffectImage& input) {
  return renderVersionFilter(level, input).value_or(nullptr);
}

std::expected<ImagePtr, std::string> renderVersionFilter(int level, const Image& image) {
  const std::optional<EffectImage> input = EffectImage::fromImage(image);
  if (!input) {
    return std::unexpected("version " + std::to_string(level) +
                           ": the picture's pixels cannot be read");
  }
  return renderVersionFilter(level, *input);
}

ImagePtr applyVersionFilter(int level, const Image& image) {
  return renderVersionFilter(level, image).value_or(nullptr);
}

}  // namespace drawlume
