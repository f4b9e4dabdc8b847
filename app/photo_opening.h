#pragma once

#include <expected>

#include <QString>

#include "platform/imaging/image.h"

namespace drawlume {

// Reads a photo the user chose, with its orientation flag kept. The error is a sentence for an
// alert that names the file and says why it cannot be used.
std::expected<ImagePtr, QString> openPhoto(const QString& path);

// The file dialog's filter: every picture format the decoder reads.
QString photoFileFilter();

}  // namespace drawlume
