#include "platform/system/defaults.h"

#include <utility>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QUtf8StringView>
#include <QVariant>

namespace drawlume::system {

namespace {

// A value as the store holds it: text as read from the file, or the value this process wrote
// (QSettings shares what it wrote between its objects); none for anything else.
QVariant storedValue(const QString& filePath, const QString& key) {
  const QFileInfo file(filePath);
  if (!file.exists() || !file.isReadable()) return {};
  const QSettings settings(filePath, QSettings::IniFormat);
  return settings.value(key);
}

// A line QSettings would skip or misread: neither blank, a comment, a section nor "key=value".
bool isMalformedLine(const QByteArray& line) {
  const QByteArray trimmed = line.trimmed();
  if (trimmed.isEmpty() || trimmed.startsWith(';') || trimmed.startsWith('#')) return false;
  if (trimmed.startsWith('[')) return !trimmed.endsWith(']');
  const qsizetype equals = trimmed.indexOf('=');
  return equals <= 0;
}

// Whether the file holds anything the store would not carry over when it rewrites it.
bool looksDamaged(const QString& filePath) {
  QFile file(filePath);
  if (!file.exists()) return false;
  if (!file.open(QIODevice::ReadOnly)) return true;
  const QByteArray content = file.readAll();
  if (!QUtf8StringView(content).isValidUtf8()) return true;
  for (const QByteArray& line : content.split('\n')) {
    if (isMalformedLine(line)) return true;
  }
  return false;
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
  if (looksDamaged(filePath)) keepDamagedFile(filePath);
  QSettings settings(filePath, QSettings::IniFormat);
  settings.setValue(key, value);
  settings.sync();
  return settings.status() == QSettings::NoError;
}

}  // namespace

Defaults::Defaults(QString filePath) : filePath_(std::move(filePath)) {}

Defaults& Defaults::standard() {
  static Defaults defaults(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                           QStringLiteral("/Drawlume/Drawlume.ini"));
  return defaults;
}

long long Defaults::integer(const QString& key) const {
  const QVariant value = storedValue(filePath_, key);
  if (value.typeId() == QMetaType::LongLong) return value.toLongLong();
  if (value.typeId() != QMetaType::QString) return 0;
  bool ok = false;
  const long long number = value.toString().trimmed().toLongLong(&ok);
  return ok ? number : 0;
}

bool Defaults::boolean(const QString& key) const {
  const QVariant value = storedValue(filePath_, key);
  if (value.typeId() == QMetaType::Bool) return value.toBool();
  if (value.typeId() != QMetaType::QString) return false;
  const QString text = value.toString().trimmed();
  return text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 ||
         text == QLatin1String("1");
}

bool Defaults::contains(const QString& key) const { return storedValue(filePath_, key).isValid(); }

QString Defaults::text(const QString& key) const {
  const QVariant value = storedValue(filePath_, key);
  return value.typeId() == QMetaType::QString ? value.toString() : QString();
}

QByteArray Defaults::bytes(const QString& key) const {
  const QVariant value = storedValue(filePath_, key);
  return value.typeId() == QMetaType::QByteArray ? value.toByteArray() : QByteArray();
}

void Defaults::setText(const QString& key, const QString& value) {
  unwritten_ = !write(filePath_, key, QVariant(value)) || unwritten_;
}

void Defaults::setBytes(const QString& key, const QByteArray& value) {
  unwritten_ = !write(filePath_, key, QVariant(value)) || unwritten_;
}

void Defaults::setInteger(const QString& key, long long value) {
  unwritten_ =
      !write(filePath_, key, QVariant::fromValue(static_cast<qint64>(value))) || unwritten_;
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
