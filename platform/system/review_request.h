#pragma once

namespace drawlume::system {

// The in-app review prompt. The desktop has none: the request writes one console line.
void requestReview();

}  // namespace drawlume::system
