#pragma once

#include <QIcon>
#include <QString>

namespace drawlume {

inline constexpr int kIconSizes[] = {16, 24, 32, 48, 64, 128, 256, 512};

// Drawlume's icon: the installed one from the desktop's icon theme, or, for a program run from its
// build folder, the PNG sizes the build drew beside it (`<build>/resources/icons/<N>x<N>/`).
QIcon applicationIcon(const QString& programFolder);

}  // namespace drawlume
