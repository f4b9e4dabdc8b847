#pragma once

#include <QObject>
#include <QStringList>
#include <QUrl>

namespace drawlume::testing {

// Stands in for the system browser while it exists: every http and https address the program
// opens through QDesktopServices is recorded instead.
class RecordingBrowser : public QObject {
  Q_OBJECT

 public:
  RecordingBrowser();
  ~RecordingBrowser() override;

  QStringList opened;

 public slots:
  void open(const QUrl& address);
};

}  // namespace drawlume::testing
