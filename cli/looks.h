#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/user_look.h"

namespace drawlume::cli {

enum class LookKind { Sketch, Color, Filter, Version, Noir, Mine };

// One thing the command line can apply to a photo. `index` is the row in its tab (the version
// level for versions); `name` is empty for versions and the finish.
struct Look {
  LookKind kind;
  int index;
  std::string name;
  // A look of the user's own once found in the styles folder (see mine_looks.h); until then a
  // `mine/…` look has an index of −1 when named, and no name when numbered.
  std::shared_ptr<const UserLook> user = nullptr;
};

// Every look in the order `list` prints them.
std::vector<Look> allLooks();

// "sketch/0", "color/Golden_Sketch_1", "version/3", "noir"; "mine/N" and "mine/NAME" stand for
// a look of the user's own, found later. None for anything else.
std::optional<Look> parseLook(std::string_view text);

// "sketch/0", "version/1", "noir": what `apply` takes, without the name.
std::string lookKey(const Look& look);
// "sketch/0 Sketch_2", "version/1", "noir".
std::string describeLook(const Look& look);
// "sketch", "color", "filter", "version", "noir".
std::string_view lookKindName(LookKind kind);
// The title a person reads, from the look table for sketch and colour looks: "Sepia Tone",
// "Black and white 1", "Monochrome finish".
std::string lookTitle(const Look& look);
// One line on what the look does; empty for the filters, versions and the finish.
std::string_view lookDescription(const Look& look);
// The piece of an output file name: "sketch-0-Sketch_2", "version-1", "noir".
std::string lookFileStem(const Look& look);

}  // namespace drawlume::cli
