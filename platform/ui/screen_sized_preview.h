#pragma once

#include <QImage>
#include <QSize>
#include <QString>

namespace drawlume::ui {

// The photo in `path` upright, decoded at about the size it is shown at: no larger than `bound`
// (and never enlarged). Formats that can decode at a reduced size do so (JPEG's scaled decoding
// reads an eighth of the pixels for a quarter-size picture), so this is much quicker and smaller
// than the full decode that follows. A null image when the file cannot be read this way.
QImage readScreenSizedPreview(const QString& path, const QSize& bound);

}  // namespace drawlume::ui
