#pragma once

#include <expected>
#include <filesystem>
#include <string>
#include <vector>

#include "cli/looks.h"
#include "engine/user_look.h"
#include "platform/ml/bundle_locator.h"

namespace drawlume::cli {

// The user's own looks as the command line offers them: those in the styles folder that can be
// described, loaded and run, as `mine/N NAME` in name order, and the entries refused with why.
struct MineLooks {
  std::vector<Look> looks;
  std::vector<RefusedLook> refused;
};
MineLooks findMineLooks(const std::filesystem::path& folder = ml::userStylesFolder());

// Why a `mine/…` look cannot be applied: no look of that number or name (a usage error), or the
// entry of that name was refused, with its reason.
struct MineLookError {
  bool unknown;
  std::string message;
};

// Each refused entry as one line on standard error.
void reportRefusedLooks(const MineLooks& mine);

// The look a parsed `mine/N` or `mine/NAME` stands for.
std::expected<Look, MineLookError> resolveMineLook(const Look& parsed, const MineLooks& mine);

// `list`'s line for a look of the user's own: "mine/0 My_Own — My own look".
std::string listedMineLook(const Look& look);
// How its network is run, for `check-models`: "224×224 NCHW RGB 0-255 colour", with "enhanced"
// and "monochrome" added when those steps follow.
std::string mineLookConventions(const UserLook& look);

}  // namespace drawlume::cli
