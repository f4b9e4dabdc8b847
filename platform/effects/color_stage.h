#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <vector>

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

// A stage's arithmetic in a form the fast renderer compiles into integer tables. Output channel c
// is `curve(c, v)`, where v is row c of `mix` applied to the input light (Mix), the input's own
// channel c (PerChannel), its smallest or largest channel (Minimum, Maximum), or the light of
// channel c of a colour cube's trilinear blend at the input's perceptual values (Cube). The stage
// keeps alpha, or makes it 1 when the stage makes opaque; it does not depend on the pixel's
// position.
struct StageShape {
  enum class Input { PerChannel, Mix, Minimum, Maximum, Cube };
  Input input = Input::PerChannel;
  std::array<std::array<double, 3>, 3> mix{};  // Mix only; row c gives output channel c
  // Cube only: `cubeSize`³ perceptual colours, red varying fastest, then green, then blue, three
  // values each; the blend is clamped to 0 … 1 and decoded to light.
  std::shared_ptr<const std::vector<float>> cube;
  int cubeSize = 0;
  // Light to light for output channel `channel`; empty for none.
  std::function<double(int channel, double light)> curve;
  // True when `curve` is the same function for every channel.
  bool sameCurve = false;
};

// One per-pixel step of an effect. The driver runs `row` over whole rows; the reference renderer
// runs `pixel` one pixel at a time. Simple stages make both from one kernel (makeColorStage);
// stages built on tables write a row form that reads tables and a plain pixel form that computes
// exactly, so comparing the two renderers checks the tables as well as the driver's bands,
// threads and fusion.
struct ColorStage {
  std::function<void(const PixelRow&)> row;
  std::function<Rgba(Rgba, float x, float y)> pixel;
  // True when every output pixel has alpha 1 whatever the input.
  bool makesOpaque = false;
  // The same arithmetic in table-friendly form, for stages that have one; the fast renderer runs
  // a chain made only of such stages through integer tables instead of `row`.
  std::optional<StageShape> shape;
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

// The kernel over a row. The planes never overlap; saying so (__restrict) lets GCC vectorise the
// loop.
template <class Kernel>
void runKernelOverRow(const Kernel& kernel, float* __restrict r, float* __restrict g,
                      float* __restrict b, float* __restrict a, int count, float x, float y) {
  for (int i = 0; i < count; ++i) {
    const Rgba out = callKernel(kernel, Rgba{r[i], g[i], b[i], a[i]}, x + static_cast<float>(i), y);
    r[i] = out.r;
    g[i] = out.g;
    b[i] = out.b;
    a[i] = out.a;
  }
}

template <class Kernel>
ColorStage makeColorStage(Kernel kernel, bool makesOpaque = false) {
  ColorStage stage;
  stage.row = [kernel](const PixelRow& row) {
    runKernelOverRow(kernel, row.r, row.g, row.b, row.a, row.count, row.x, row.y);
  };
  stage.pixel = [kernel](Rgba pixel, float x, float y) { return callKernel(kernel, pixel, x, y); };
  stage.makesOpaque = makesOpaque;
  return stage;
}

}  // namespace drawlume
