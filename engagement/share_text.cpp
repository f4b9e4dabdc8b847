#include "engagement/share_text.h"

#include "engagement/project_addresses.h"

namespace drawlume {

QString shareText() {
  const QString name = QStringLiteral("Drawlume");
  return QStringLiteral("🎨 Unleash your inner artist with ") + name +
         QStringLiteral(
             "! Transform your photos into stunning sketches, playful cartoons, and vibrant "
             "paintings with just a tap. 🖌️ Dive into a world of endless creativity and share "
             "your unique masterpieces with the world. Download ") +
         name +
         QStringLiteral(
             " now and turn ordinary moments into extraordinary art! 📷✨ #Drawlume "
             "#PhotoEditing #DigitalArt ") +
         QStringLiteral("\n\n\n") + QStringLiteral("Get it now on the App Store at ") +
         QLatin1String(kProjectPageAddress) + u'.';
}

}  // namespace drawlume
