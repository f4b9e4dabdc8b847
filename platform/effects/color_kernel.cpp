/*
 * Checks a kernel's signature once, when it is made, and its arguments and extent on every call,
 * so the body runs only on values of the declared kinds. The resulting stage is appended to the
 * image argument.
 */
#include "platform/effects/color_kernel.h"

#include <algorithm>
#include <utility>

namespace drawlume {

namespace {

KernelArgumentKind kindOf(const KernelArgument& argument) {
  if (std::holds_alternative<EffectImage>(argument)) return KernelArgumentKind::Image;
  if (std::holds_alternative<Color>(argument)) return KernelArgumentKind::Color;
  return KernelArgumentKind::Number;
}

}  // namespace

ColorKernel::ColorKernel(std::vector<KernelArgumentKind> signature, Body body)
    : signature_(std::move(signature)), body_(std::move(body)) {}

std::optional<ColorKernel> ColorKernel::make(std::vector<KernelArgumentKind> signature, Body body) {
  // Both tests are needed: (Image, Number, Image) opens correctly but names two images.
  const bool oneImageFirst =
      !signature.empty() && signature.front() == KernelArgumentKind::Image &&
      std::count(signature.begin(), signature.end(), KernelArgumentKind::Image) == 1;
  if (!oneImageFirst || !body) return std::nullopt;
  return ColorKernel(std::move(signature), std::move(body));
}

std::optional<EffectImage> ColorKernel::apply(PixelRect extent,
                                              std::span<const KernelArgument> arguments) const {
  if (arguments.size() != signature_.size()) return std::nullopt;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    if (kindOf(arguments[i]) != signature_[i]) return std::nullopt;
  }
  // The kinds now match a signature that `make` accepted only with an image in front, so `get`
  // finds one.
  const EffectImage& image = std::get<EffectImage>(arguments.front());
  if (extent.width <= 0 || extent.height <= 0 || !containsRect(image.extent(), extent)) {
    return std::nullopt;
  }
  // The body's argument 0 is the signature's second entry, because the image is cut off here.
  return image.appending(body_(arguments.subspan(1), extent), extent);
}

}  // namespace drawlume
