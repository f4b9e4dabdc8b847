#pragma once

// The titles are marked for Qt's translation tools (context "LookTitle", the program translates
// them where it shows them); where Qt is not included the mark is only its text, defined exactly
// as Qt defines it.
#ifndef QT_TRANSLATE_NOOP
#define QT_TRANSLATE_NOOP(scope, x) x
#endif

// The sixteen built-in effects in catalogue order: the published name, the parameter struct in
// `drawlume::effects` that runs it with every parameter at its default, and a title a person reads.
// The effect table, the filter tab's enumeration and the picker's labels all expand this one list.
#define DRAWLUME_BUILTIN_EFFECTS(X)                                                                \
  X(CIPhotoEffectTransfer, PhotoEffectTransferParams,                                              \
    QT_TRANSLATE_NOOP("LookTitle", "Transfer"))                                                    \
  X(CIPhotoEffectTonal, PhotoEffectTonalParams,                                                    \
    QT_TRANSLATE_NOOP("LookTitle", "Tonal"))                                                       \
  X(CIPhotoEffectProcess, PhotoEffectProcessParams,                                                \
    QT_TRANSLATE_NOOP("LookTitle", "Process"))                                                     \
  X(CIPhotoEffectNoir, PhotoEffectNoirParams,                                                      \
    QT_TRANSLATE_NOOP("LookTitle", "Noir"))                                                        \
  X(CIPhotoEffectMono, PhotoEffectMonoParams,                                                      \
    QT_TRANSLATE_NOOP("LookTitle", "Mono"))                                                        \
  X(CIPhotoEffectInstant, PhotoEffectInstantParams,                                                \
    QT_TRANSLATE_NOOP("LookTitle", "Instant"))                                                     \
  X(CIPhotoEffectFade, PhotoEffectFadeParams,                                                      \
    QT_TRANSLATE_NOOP("LookTitle", "Fade"))                                                        \
  X(CIPhotoEffectChrome, PhotoEffectChromeParams,                                                  \
    QT_TRANSLATE_NOOP("LookTitle", "Chrome"))                                                      \
  X(CIMinimumComponent, MinimumComponentParams,                                                    \
    QT_TRANSLATE_NOOP("LookTitle", "Minimum Component"))                                           \
  X(CIMaximumComponent, MaximumComponentParams,                                                    \
    QT_TRANSLATE_NOOP("LookTitle", "Maximum Component"))                                           \
  X(CISepiaTone, SepiaToneParams,                                                                  \
    QT_TRANSLATE_NOOP("LookTitle", "Sepia Tone"))                                                  \
  X(CIColorInvert, ColorInvertParams,                                                              \
    QT_TRANSLATE_NOOP("LookTitle", "Color Invert"))                                                \
  X(CIColorClamp, ColorClampParams,                                                                \
    QT_TRANSLATE_NOOP("LookTitle", "Color Clamp"))                                                 \
  X(CILinearToSRGBToneCurve, LinearToSrgbToneCurveParams,                                          \
    QT_TRANSLATE_NOOP("LookTitle", "Linear to sRGB Tone Curve"))                                   \
  X(CIColorCube, ColorCubeParams,                                                                  \
    QT_TRANSLATE_NOOP("LookTitle", "Color Cube"))                                                  \
  X(CIWhitePointAdjust, WhitePointAdjustParams,                                                    \
    QT_TRANSLATE_NOOP("LookTitle", "White Point Adjust"))
