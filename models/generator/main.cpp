// Writes every Drawlume model bundle into the folder given as the only argument.
#include <cstdio>
#include <filesystem>

#include "models/designs/registry.h"
#include "models/kit/bundle.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <model folder>\n", argv[0]);
    return 2;
  }
  const std::filesystem::path dir = argv[1];
  using drawlume::models::DesignKind;
  for (const auto& design : drawlume::models::allDesigns()) {
    for (const auto size : drawlume::models::kStyleSizes) {
      if (design.kind != DesignKind::Style && size.side != drawlume::models::kStandardStyleSide) {
        continue;
      }
      const auto model = drawlume::models::buildModel(design, size);
      const auto written = drawlume::modelkit::writeBundle(
          dir, model, drawlume::models::metadataFor(design, model, size));
      if (!written) {
        std::fprintf(stderr, "drawlume-model-generator: %s\n", written.error().c_str());
        return 1;
      }
    }
  }
  return 0;
}
