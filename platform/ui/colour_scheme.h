#pragma once

#include <QDBusConnection>
#include <QDBusVariant>
#include <QObject>
#include <QString>
#include <QVariant>

namespace drawlume::ui {

enum class ColourScheme { Light, Dark };

// The freedesktop appearance setting `color-scheme` (0 no preference, 1 dark, 2 light) as the
// scheme Drawlume shows: dark only when the desktop prefers dark.
ColourScheme colourSchemeFromSetting(const QVariant& value);

// The desktop's light or dark preference, read from the settings portal
// (org.freedesktop.portal.Settings, namespace org.freedesktop.appearance) when made and followed
// live through its SettingChanged signal. Light until the portal answers, and where none runs.
class ColourSchemeWatcher : public QObject {
  Q_OBJECT

 public:
  explicit ColourSchemeWatcher(QDBusConnection bus, QObject* parent = nullptr);

  ColourScheme scheme() const { return scheme_; }

 signals:
  void schemeChanged(ColourScheme scheme);

 private slots:
  void settingChanged(const QString& group, const QString& key, const QDBusVariant& value);

 private:
  void setScheme(ColourScheme scheme);

  ColourScheme scheme_ = ColourScheme::Light;
};

}  // namespace drawlume::ui
