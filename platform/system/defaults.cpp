#include "platform/system/defaults.h"

#include <optional>
#include <utility>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QVariant>

namespace drawlume::system {

namespace {

// A value as the INI file holds it: text, or none for anything else (a list, bytes, a group).
std::optional<QString> storedText(const QString& filePath, const QString& key) {
  const QFileInfo file(filePath);
  if (!file.exists() || !file.isReadable()) return std::nullopt;
  const QSettings settings(filePath, QSettings::IniFormat);
  const QVariant value = settings.value(key);
  if (value.typeId() != QMetaType::QString) return std::nullopt;
  return value.toString().trimmed();
}

// Before a file that could not be read whole is rewritten, a copy of it goes aside, so nothing the
// file held is lost; an earlier copy is never replaced.
void keepDamagedFile(const QString& filePath) {
  QString aside = filePath + QStringLiteral(".damaged");
  if (QFileInfo::exists(aside)) {
    aside += QDateTime::currentDateTimeUtc().toString(QStringLiteral("-yyyyMMdd-HHmmsszzz"));
  }
  if (!QFile::copy(filePath, aside)) QFile::rename(filePath, aside);
}

bool write(const QString& filePath, const QString& key, const QVariant& value) {
  const QFileInfo file(filePath);
  if (!QDir().mkpath(file.absolutePath())) return false;
  if (file.exists() && !file.isReadable()) keepDamagedFile(filePath);
  QSettings settings(filePath, QSettings::IniFormat);
  if (settings.status() == QSettings::FormatError) keepDamagedFile(filePath);
  settings.setValue(key, value);
  settings.sync();
  return settings.status() == QSettings::NoError;
}

}  // namespace

Defaults::Defaults(QString filePath) : filePath_(std::move(filePath)) {}

Defaults& Defaults::standard() {
  static Defaults defaults(
      QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
      QStringLiteral("/Drawlume/Drawlume.ini"));
  return defaults;
}

long long Defaults::integer(const QString& key) const {
  const std::optional<QString> text = storedText(filePath_, key);
  if (!text) return 0;
  bool ok = false;
  const long long value = text->toLongLong(&ok);
  return ok ? value : 0;
}

bool Defaults::boolean(const QString& key) const {
  const std::optional<QString> text = storedText(filePath_, key);
  if (!text) return false;
  return text->compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 ||
         *text == QLatin1String("1");
}

void Defaults::setInteger(const QString& key, long long value) {
  unwritten_ = !write(filePath_, key, QVariant::fromValue(static_cast<qint64>(value))) || unwritten_;
}

void Defaults::setBoolean(const QString& key, bool value) {
  unwritten_ = !write(filePath_, key, QVariant(value)) || unwritten_;
}

bool Defaults::synchronize() {
  const bool written = !unwritten_;
  unwritten_ = false;
  return written;
}

}  // namespace drawlume::system
