#pragma once

#include <functional>
#include <string_view>

namespace drawlume {

// What the caller of a long drawing hands it: a way to stop it and a report of its progress.
// Either may be empty; both are called on the drawing's thread.
struct RenderControl {
  // True once the caller wants the drawing stopped; asked between tiles and between model runs.
  std::function<bool()> cancelled;
  // Called after each finished tile with the number finished and the total.
  std::function<void(int done, int total)> progress;

  bool shouldStop() const { return cancelled && cancelled(); }
  void report(int done, int total) const {
    if (progress) progress(done, total);
  }
};

// What a drawing that was stopped reports instead of a picture.
inline constexpr std::string_view kRenderCancelled = "cancelled";

}  // namespace drawlume
