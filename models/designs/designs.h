/*
 * Gives every drawing function one signature, so that the model registry can keep them in a table
 * as plain function pointers. A call only adds operations to the graph it is handed and returns
 * the tensor of the result; pixels flow when the finished model runs. The style bodies are handed
 * a picture that already has a margin around it, while the enlargement makes and removes its own.
 */
#pragma once

#include "models/kit/graph_builder.h"

// The bodies of all designs, grouped by the file that defines them. Each maps 0…1 RGB to 0…1 RGB.
namespace drawlume::models {

using modelkit::GraphBuilder;
using modelkit::Tensor;

// pencil.cpp
Tensor graphitePencil(GraphBuilder& g, const Tensor& rgb);
Tensor lightPencil(GraphBuilder& g, const Tensor& rgb);
Tensor verticalHatching(GraphBuilder& g, const Tensor& rgb);
Tensor charcoal(GraphBuilder& g, const Tensor& rgb);
Tensor sepiaPeople(GraphBuilder& g, const Tensor& rgb);

// ink.cpp
Tensor inkLines(GraphBuilder& g, const Tensor& rgb);
Tensor goldenInk(GraphBuilder& g, const Tensor& rgb);

// cartoon.cpp
Tensor cartoon(GraphBuilder& g, const Tensor& rgb);
Tensor roundedPopArt(GraphBuilder& g, const Tensor& rgb);
Tensor pinkRose(GraphBuilder& g, const Tensor& rgb);

// coloured_sketch.cpp
Tensor lightColouredPencil(GraphBuilder& g, const Tensor& rgb);
Tensor ladyFaceShade(GraphBuilder& g, const Tensor& rgb);
Tensor peopleShade(GraphBuilder& g, const Tensor& rgb);
Tensor catGradient(GraphBuilder& g, const Tensor& rgb);

// curls.cpp
Tensor animalHairCurls(GraphBuilder& g, const Tensor& rgb);
Tensor smallDesignCurls(GraphBuilder& g, const Tensor& rgb);
Tensor curlDesign(GraphBuilder& g, const Tensor& rgb);
Tensor curlColourPaper(GraphBuilder& g, const Tensor& rgb);
Tensor curlLadyFace(GraphBuilder& g, const Tensor& rgb);
Tensor fishScales(GraphBuilder& g, const Tensor& rgb);

// patterns.cpp
Tensor blueFeathers(GraphBuilder& g, const Tensor& rgb);
Tensor colourfulLeaves(GraphBuilder& g, const Tensor& rgb);
Tensor stoneGradient(GraphBuilder& g, const Tensor& rgb);
// The streaks of light span the whole input once, so this body has to see the complete picture,
// not a tile.
Tensor pinkShine(GraphBuilder& g, const Tensor& rgb);

// enhance.cpp
Tensor enhance(GraphBuilder& g, const Tensor& rgb);

}  // namespace drawlume::models
