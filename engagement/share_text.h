#pragma once

#include <QString>

namespace drawlume {

// What "Share App" hands on: a few sentences about Drawlume and where to get it.
QString shareText();

}  // namespace drawlume
