/*
 * Joins separately translated sentence pieces with the untranslated app name and the project
 * page's address into the text that is shared.
 */
#include "engagement/share_text.h"

#include <QCoreApplication>

#include "engagement/project_addresses.h"

namespace drawlume {

QString shareText() {
  const QString name = QStringLiteral("Drawlume");
  // Each piece carries the spaces that join it to its neighbours, as in "Download " before the
  // name and " now and" after it, so a translation that drops them runs the words together.
  return QCoreApplication::translate("ShareText", "🎨 Unleash your inner artist with ") + name +
         QCoreApplication::translate(
             "ShareText",
             "! Transform your photos into stunning sketches, playful cartoons, and vibrant "
             "paintings with just a tap. 🖌️ Dive into a world of endless creativity and share "
             "your unique masterpieces with the world. Download ") +
         name +
         QCoreApplication::translate(
             "ShareText",
             " now and turn ordinary moments into extraordinary art! 📷✨ #Drawlume "
             "#PhotoEditing #DigitalArt ") +
         QStringLiteral("\n\n\n") +
         QCoreApplication::translate("ShareText", "Get it now on the App Store at ") +
         QLatin1String(kProjectPageAddress) + u'.';
}

}  // namespace drawlume
