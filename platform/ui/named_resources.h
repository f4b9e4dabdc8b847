#pragma once

#include <optional>

#include <QColor>
#include <QPixmap>
#include <QString>

namespace drawlume::ui {

// The application's named resources, compiled in as Qt resources: colours under ":/colors/<name>"
// (a file holding "#rrggbb") and pictures under ":/images/<name>.png" or ".jpg".

// The colour of that name; none when the resources hold no such colour.
std::optional<QColor> namedColor(const QString& name);

// The same for a colour the application cannot do without: a missing one stops the program with a
// fatal message naming it, here at the point of use.
QColor requiredColor(const QString& name);

// The picture of that name, a null pixmap when there is none. Decoded once and kept, so asking
// again while scrolling costs a lookup. Main thread only.
QPixmap namedImage(const QString& name);

// Stops the program with "Drawlume's own resource <what> is missing" (never for user input).
[[noreturn]] void missingApplicationResource(const QString& what);

inline constexpr const char* kThemeColorName = "AppTheme";

}  // namespace drawlume::ui
