#pragma once

#include <functional>
#include <optional>
#include <span>
#include <variant>
#include <vector>

#include "platform/effects/color.h"
#include "platform/effects/color_stage.h"
#include "platform/effects/effect_image.h"
#include "platform/imaging/geometry.h"

namespace drawlume {

enum class KernelArgumentKind { Image, Color, Number };

// One value handed to a kernel, in the order of its parameters.
using KernelArgument = std::variant<EffectImage, Color, double>;

// A per-pixel colour program of the application's own. Where the framework this layer stands in
// for compiles kernel source text, a kernel here is its arithmetic written in C++: `body` reads the
// arguments after the image and returns the stage that computes each output pixel.
class ColorKernel {
 public:
  using Body = std::function<ColorStage(std::span<const KernelArgument> arguments, PixelRect extent)>;

  // None (the kernel is rejected) unless the signature opens with the one image a colour kernel
  // samples, names no second image, and a body is given.
  static std::optional<ColorKernel> make(std::vector<KernelArgumentKind> signature, Body body);

  // The kernel's output over `extent`, or none when the arguments do not match the signature or
  // `extent` is empty or reaches outside the image argument's extent.
  std::optional<EffectImage> apply(PixelRect extent, std::span<const KernelArgument> arguments) const;

 private:
  ColorKernel(std::vector<KernelArgumentKind> signature, Body body);

  std::vector<KernelArgumentKind> signature_;
  Body body_;
};

}  // namespace drawlume
