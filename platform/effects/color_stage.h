#pragma once

#include <functional>
#include <type_traits>

namespace drawlume {

// One pixel in the working space (linear-light sRGB), straight alpha.
struct Rgba {
  float r = 0;
  float g = 0;
  float b = 0;
  float a = 0;
};

// A run of pixels of one row in planar form, as the render driver hands it to a stage. (x, y) is
// the centre of the first pixel in working coordinates: x grows to the right, y grows upwards from
// the bottom edge of the picture, one unit per pixel.
struct PixelRow {
  float* r;
  float* g;
  float* b;
  float* a;
  int count;
  float x;
  float y;
};

// One per-pixel step of an effect. The driver runs `row` over whole rows; the reference renderer
// runs `pixel` one pixel at a time. Both come from the same kernel function (makeColorStage), so
// comparing the two renderers checks the driver: bands, threads, tables and fusion.
struct ColorStage {
  std::function<void(const PixelRow&)> row;
  std::function<Rgba(Rgba, float x, float y)> pixel;
  // True when every output pixel has alpha 1 whatever the input.
  bool makesOpaque = false;
};

// A kernel is a small function object called as `kernel(pixel)` or, when it needs the pixel's
// position, as `kernel(pixel, x, y)`; it returns the new pixel.
template <class Kernel>
Rgba callKernel(const Kernel& kernel, Rgba pixel, float x, float y) {
  if constexpr (std::is_invocable_v<const Kernel&, Rgba, float, float>) {
    return kernel(pixel, x, y);
  } else {
    return kernel(pixel);
  }
}

template <class Kernel>
ColorStage makeColorStage(Kernel kernel, bool makesOpaque = false) {
  ColorStage stage;
  stage.row = [kernel](const PixelRow& row) {
    for (int i = 0; i < row.count; ++i) {
      const Rgba out = callKernel(kernel, Rgba{row.r[i], row.g[i], row.b[i], row.a[i]},
                                  row.x + static_cast<float>(i), row.y);
      row.r[i] = out.r;
      row.g[i] = out.g;
      row.b[i] = out.b;
      row.a[i] = out.a;
    }
  };
  stage.pixel = [kernel](Rgba pixel, float x, float y) { return callKernel(kernel, pixel, x, y); };
  stage.makesOpaque = makesOpaque;
  return stage;
}

}  // namespace drawlume
