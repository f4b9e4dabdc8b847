/*
 * Finds the looks in the user's styles folder, tries each one, and matches `mine/…` arguments
 * against the result. findMineLooks sorts the entries into usable and refused; the functions after
 * it work from that result or from one look in it, without scanning the folder again.
 */
#include "cli/mine_looks.h"

#include <iostream>

#include "cli/steps.h"
#include "engine/user_look_drawing.h"
#include "platform/imaging/printable_name.h"

namespace drawlume::cli {

MineLooks findMineLooks(const std::filesystem::path& folder) {
  MineLooks mine;
  if (folder.empty()) return mine;
  UserLooks found = scanUserLooks(folder);
  mine.refused = std::move(found.refused);
  for (auto& look : found.looks) {
    if (auto tried = tryUserLook(look); !tried) {
      mine.refused.push_back({look.source, tried.error()});
      continue;
    }
    // Only accepted looks are numbered, so the numbers have no gaps: if the second of three is
    // refused, the third becomes mine/1. A number can thus shift when the folder changes.
    const int index = static_cast<int>(mine.looks.size());
    // Copied before the look itself is moved into the shared pointer below.
    std::string name = look.name;
    mine.looks.push_back({LookKind::Mine, index, std::move(name),
                          std::make_shared<const UserLook>(std::move(look))});
  }
  return mine;
}

void reportRefusedLooks(const MineLooks& mine) {
  for (const auto& refused : mine.refused) {
    // Most reasons name the file already.
    if (refused.reason.starts_with(refused.source.string())) {
      std::cerr << "drawlume-cli: " << printableName(refused.reason) << '\n';
    } else {
      reportError(refused.source, refused.reason);
    }
  }
}

std::expected<Look, MineLookError> resolveMineLook(const Look& parsed, const MineLooks& mine) {
  for (const Look& look : mine.looks) {
    // A look asked for by name carries index -1, which no found look has, so it can match by name
    // only.
    if (parsed.index == look.index || (!parsed.name.empty() && parsed.name == look.name)) {
      return look;
    }
  }
  for (const auto& refused : mine.refused) {
    // Refused entries have no number, so they are matched by file name without its extension. This
    // lets the user read why the look was refused rather than that it is unknown.
    if (!parsed.name.empty() && refused.source.stem() == parsed.name) {
      return std::unexpected(MineLookError{false, describeLook(parsed) + ": " + refused.reason});
    }
  }
  return std::unexpected(MineLookError{true, "unknown look " + describeLook(parsed) + " (see list)"});
}

std::string listedMineLook(const Look& look) {
  return describeLook(look) + " \u2014 " + (look.user ? look.user->title : std::string());
}

std::string mineLookConventions(const UserLook& look) {
  std::string text = look.anySize() ? std::string("any size")
                                    : std::to_string(look.width) + "\u00d7" +
                                          std::to_string(look.height);
  // Each of these choices tests for one value and words anything else as the other, so a further
  // enum value would need its own branch here.
  text += look.layout == TensorLayout::NCHW ? " NCHW" : " NHWC";
  text += look.order == ChannelOrder::RGB ? " RGB" : " BGR";
  text += look.range == ValueRange::Byte ? " 0-255" : " 0-1";
  text += look.kind == UserLookKind::Sketch ? " sketch" : " colour";
  if (look.enhance) text += " enhanced";
  if (look.monochrome) text += " monochrome";
  return text;
}

}  // namespace drawlume::cli
