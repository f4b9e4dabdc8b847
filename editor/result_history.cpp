/*
 * Keeps the steps in one list with an index to the current one, which undo and redo move.
 */
#include "editor/result_history.h"

#include <utility>

namespace drawlume {

ResultHistory::ResultHistory(ResultStep photo) { steps_.push_back(std::move(photo)); }

void ResultHistory::record(ResultStep step) {
  steps_.erase(steps_.begin() + static_cast<std::ptrdiff_t>(index_) + 1, steps_.end());
  steps_.push_back(std::move(step));
  // Position 0 is the photo, so the oldest result is at 1: with kCapacity 5, a seventh step makes
  // the size 7 and this brings it back to 6.
  if (steps_.size() > kCapacity + 1) steps_.erase(steps_.begin() + 1);
  index_ = steps_.size() - 1;
}

const ResultStep& ResultHistory::undo() {
  if (canUndo()) --index_;
  return current();
}

const ResultStep& ResultHistory::redo() {
  if (canRedo()) ++index_;
  return current();
}

}  // namespace drawlume
