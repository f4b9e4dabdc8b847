#pragma once

#include <chrono>
#include <filesystem>

namespace drawlume::ui {

// The folder in the user's cache where the share menu writes the copies other programs read.
std::filesystem::path sharedCopiesFolder();

// How long a shared copy is kept: a viewer or mail program has read it long before.
inline constexpr auto kSharedCopyLifetime = std::chrono::hours(24);

// Removes from `folder` the files the share menu made there (its copies, and hidden leftovers of
// copies being written) last changed before `now` minus the lifetime. Anything else stays: other
// names, folders, links and files of other users. Quiet: what cannot be removed stays too.
void removeOldSharedCopies(
    const std::filesystem::path& folder,
    std::chrono::system_clock::time_point now = std::chrono::system_clock::now());

}  // namespace drawlume::ui
