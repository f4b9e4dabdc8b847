// Writes every Drawlume model bundle into the folder given as the first argument: the style models
// at every working size (the larger ones as tile models where the design allows), or only at the
// input sides listed after the folder.
#include <cstdio>
#include <cstdlib>
#include <set>
#include <filesystem>

#include "models/designs/registry.h"
#include "models/kit/bundle.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s <model folder> [<input side>...]\n", argv[0]);
    return 2;
  }
  const std::filesystem::path dir = argv[1];
  std::set<int> sides;
  for (int i = 2; i < argc; ++i) sides.insert(std::atoi(argv[i]));
  using drawlume::models::DesignKind;
  for (const auto& design : drawlume::models::allDesigns()) {
    for (const auto size : drawlume::models::kStyleSizes) {
      const bool wanted = sides.empty() || sides.contains(size.side);
      const bool standard = size.side == drawlume::models::kStandardStyleSide;
      if (!wanted || (design.kind != DesignKind::Style && !standard)) continue;
      // The larger sizes are drawn in tiles by the designs that allow it, in one piece otherwise.
      const bool tiled = !standard && design.tiled;
      const auto shape = drawlume::models::tileShape(size);
      const auto model = tiled ? drawlume::models::buildTileModel(design, size, shape)
                               : drawlume::models::buildModel(design, size);
      const auto written = drawlume::modelkit::writeBundle(
          dir, model,
          tiled ? drawlume::models::tileMetadataFor(design, size, shape)
                : drawlume::models::metadataFor(design, model, size));
      if (!written) {
        std::fprintf(stderr, "drawlume-model-generator: %s\n", written.error().c_str());
        return 1;
      }
    }
  }
  return 0;
}
