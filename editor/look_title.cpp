#include "editor/look_title.h"

#include <QCoreApplication>

#include "editor/picker_items.h"

namespace drawlume {

QString lookTitle(int segment, std::int64_t row) {
  // The filters' names are registered for translation where they are listed.
  return QCoreApplication::translate("LookTitle", readableLookName(segment, row).c_str());
}

QString lookDescriptionText(int segment, std::int64_t row) {
  const std::string description = lookDescription(segment, row);
  if (description.empty()) return {};
  return QCoreApplication::translate("LookDescription", description.c_str());
}

QString versionTitle(int level) {
  return QCoreApplication::translate("LookTitle", "Black and white %1").arg(level);
}

}  // namespace drawlume
