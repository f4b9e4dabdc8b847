#pragma once

#include <cstddef>
#include <deque>

#include "filters/look_mix.h"
#include "platform/imaging/image.h"

namespace drawlume {

// One state of the editor's current result: the look as it was made (the photo at first) and how
// it is mixed with the photo.
struct ResultStep {
  ImagePtr look;
  LookMix mix;
};

// The current results a user can step back and forth through. The first step (the photo) always
// stays at the bottom; above it are at most kCapacity results, each a full-size picture, and
// recording past that forgets the oldest result. Recording after stepping back forgets the steps
// ahead, as in every editor.
class ResultHistory {
 public:
  static constexpr std::size_t kCapacity = 5;

  explicit ResultHistory(ResultStep photo);

  const ResultStep& current() const { return steps_[index_]; }
  void record(ResultStep step);
  // The mix of the current step changes in place: moving a slider is not a step of its own.
  void setCurrentMix(const LookMix& mix) { steps_[index_].mix = mix; }

  bool canUndo() const { return index_ > 0; }
  bool canRedo() const { return index_ + 1 < steps_.size(); }
  // Step back or forth; the current step is unchanged where there is none.
  const ResultStep& undo();
  const ResultStep& redo();

  std::size_t size() const { return steps_.size(); }

 private:
  std::deque<ResultStep> steps_;
  std::size_t index_ = 0;
};

}  // namespace drawlume
