#include "filters/gradient_filter.h"

#include "platform/console/console.h"
#include "platform/effects/color_kernel.h"

namespace drawlume {

namespace {

// The arithmetic of the gradient kernel, whose text in the framework's kernel language is:
//
//       kernel vec4 gradientFilter(sampler image, vec3 startColor, vec3 endColor) {
//           vec2 uv = destCoord();
//           float t = uv.y / destSize().y;
//           vec3 color = mix(startColor, endColor, t);
//           return vec4(color, 1.0);
//       }
//
// destCoord() is the pixel centre in working coordinates, y growing upwards from the bottom edge.
std::optional<ColorKernel> gradientKernel() {
  using Kind = KernelArgumentKind;
  return ColorKernel::make(
      {Kind::Image, Kind::Color, Kind::Color},
      [](std::span<const KernelArgument> arguments, PixelRect extent) {
        const auto start = workingValues(std::get<Color>(arguments[0]));
        const auto end = workingValues(std::get<Color>(arguments[1]));
        const float height = static_cast<float>(extent.height);
        return makeColorStage(
            [start, end, height](Rgba, float, float y) {
              const float t = y / height;
              return Rgba{start[0] + (end[0] - start[0]) * t, start[1] + (end[1] - start[1]) * t,
                          start[2] + (end[2] - start[2]) * t, 1.0f};
            },
            true);
      });
}

}  // namespace

std::optional<EffectImage> GradientFilter::outputImage() const {
  if (!inputImage) return std::nullopt;
  const PixelRect extent = inputImage->extent();
  const std::optional<ColorKernel> kernel = gradientKernel();
  if (!kernel) {
    consoleLine("Failed to create kernel");
    return std::nullopt;
  }
  const KernelArgument arguments[] = {*inputImage, startColor, endColor};
  return kernel->apply(extent, arguments);
}

}  // namespace drawlume
