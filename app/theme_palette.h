#pragma once

#include <QColor>
#include <QPalette>

#include "platform/ui/colour_scheme.h"

namespace drawlume {

// The window's colours in the desktop's light or dark scheme. Dark is neutral and deep, as photo
// programs have it, so pictures are judged against a quiet ground; light is a soft grey with white
// lists and fields, equally neutral. Selections, links and bar buttons take the theme colour.
QPalette themePalette(const QColor& theme, ui::ColourScheme scheme);

// Puts the palette in place for the whole application (the Fusion style, which follows it).
void applyThemePalette(const QColor& theme, ui::ColourScheme scheme);

}  // namespace drawlume
