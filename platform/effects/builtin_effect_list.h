#pragma once

// The sixteen built-in effects in catalogue order: the published name, the parameter struct in
// `drawlume::effects` that runs it with every parameter at its default, and a title a person reads.
// The effect table, the filter tab's enumeration and the picker's labels all expand this one list.
#define DRAWLUME_BUILTIN_EFFECTS(X)                                                     \
  X(CIPhotoEffectTransfer, PhotoEffectTransferParams, "Transfer")                       \
  X(CIPhotoEffectTonal, PhotoEffectTonalParams, "Tonal")                                \
  X(CIPhotoEffectProcess, PhotoEffectProcessParams, "Process")                          \
  X(CIPhotoEffectNoir, PhotoEffectNoirParams, "Noir")                                   \
  X(CIPhotoEffectMono, PhotoEffectMonoParams, "Mono")                                   \
  X(CIPhotoEffectInstant, PhotoEffectInstantParams, "Instant")                          \
  X(CIPhotoEffectFade, PhotoEffectFadeParams, "Fade")                                   \
  X(CIPhotoEffectChrome, PhotoEffectChromeParams, "Chrome")                             \
  X(CIMinimumComponent, MinimumComponentParams, "Minimum Component")                    \
  X(CIMaximumComponent, MaximumComponentParams, "Maximum Component")                    \
  X(CISepiaTone, SepiaToneParams, "Sepia Tone")                                         \
  X(CIColorInvert, ColorInvertParams, "Color Invert")                                   \
  X(CIColorClamp, ColorClampParams, "Color Clamp")                                      \
  X(CILinearToSRGBToneCurve, LinearToSrgbToneCurveParams, "Linear To sRGB Tone Curve")  \
  X(CIColorCube, ColorCubeParams, "Color Cube")                                         \
  X(CIWhitePointAdjust, WhitePointAdjustParams, "White Point Adjust")
