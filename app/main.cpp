#include <QApplication>
#include <QIcon>
#include <QStringList>

#include "app/app_delegate.h"
#include "platform/imaging/codec_qt.h"
#include "platform/memory/large_allocations.h"
#include "platform/system/delivery_agent.h"

int main(int argc, char** argv) {
  if (auto status = drawlume::system::runDeliveryAgentIfAsked(argc, argv)) return *status;
  drawlume::backLargePicturesWithHugePages();
  QApplication application(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Drawlume"));
  QApplication::setOrganizationName(QStringLiteral("Drawlume"));
  QGuiApplication::setDesktopFileName(QStringLiteral("io.github.drawlume.Drawlume"));
  // The installed icon (none from a build folder): X11 window managers take it from the window.
  QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("io.github.drawlume.Drawlume")));
  drawlume::prepareImageIo();
  drawlume::registerScreens();

  drawlume::AppDelegate delegate;
  QStringList photos = QApplication::arguments();
  photos.removeFirst();
  delegate.willFinishLaunching();
  delegate.didFinishLaunching(photos);
  return QApplication::exec();
}
