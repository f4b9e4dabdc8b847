/*
 * Keeps the pending and delivered notification lists in one JSON file. Reading parses the file
 * entry by entry, drops what is malformed and notes the damage. An update does that same read
 * under a lock, copies a damaged file aside, lets the caller change the lists in memory and then
 * replaces the whole file. Plain reads take no lock: because the file is swapped in one step, they
 * see the lists from before or after an update, not a mix.
 */
#include "platform/system/notification_store.h"

#include <utility>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLockFile>
#include <QSaveFile>
#include <QStandardPaths>

namespace drawlume::system {

namespace {

// Larger files are not ours: eight reminders take a few kilobytes.
constexpr qint64 kLargestStoreFile = 4 * 1024 * 1024;
// The longest an update blocks its caller while another process holds the lock; after that it
// returns an error and the stored lists stay as they were.
constexpr int kLockWaitMs = 5000;

QJsonObject requestToJson(const NotificationRequest& request) {
  return {{"identifier", request.identifier},
          {"title", request.title},
          {"body", request.body},
          {"year", request.trigger.year},
          {"month", request.trigger.month},
          {"day", request.trigger.day},
          {"hour", request.trigger.hour},
          {"repeats", request.repeats}};
}

bool isInteger(const QJsonValue& value) {
  // toInt() gives 0 for a fraction or a number outside int, so 2.5 is compared with 0 and fails,
  // while a stored 0 matches.
  return value.isDouble() && value.toDouble() == static_cast<double>(value.toInt());
}

// None for an entry that is not a well-formed request.
std::optional<NotificationRequest> requestFromJson(const QJsonValue& value) {
  if (!value.isObject()) return std::nullopt;
  const QJsonObject object = value.toObject();
  for (const char* key : {"identifier", "title", "body"}) {
    if (!object.value(QLatin1String(key)).isString()) return std::nullopt;
  }
  for (const char* key : {"year", "month", "day", "hour"}) {
    if (!isInteger(object.value(QLatin1String(key)))) return std::nullopt;
  }
  if (!object.value(QLatin1String("repeats")).isBool()) return std::nullopt;
  NotificationRequest request{.identifier = object.value(QLatin1String("identifier")).toString(),
                              .title = object.value(QLatin1String("title")).toString(),
                              .body = object.value(QLatin1String("body")).toString(),
                              .trigger = {.year = object.value(QLatin1String("year")).toInt(),
                                          .month = object.value(QLatin1String("month")).toInt(),
                                          .day = object.value(QLatin1String("day")).toInt(),
                                          .hour = object.value(QLatin1String("hour")).toInt()},
                              .repeats = object.value(QLatin1String("repeats")).toBool()};
  if (request.identifier.isEmpty()) return std::nullopt;
  return request;
}

QByteArray toJson(const NotificationLists& lists) {
  QJsonArray pending;
  for (const NotificationRequest& request : lists.pending) pending.append(requestToJson(request));
  QJsonArray delivered;
  for (const DeliveredNotification& shown : lists.delivered) {
    QJsonObject object = requestToJson(shown.request);
    // The id is unsigned and can pass the largest int, so it is widened to qint64 to keep its
    // value.
    object.insert(QStringLiteral("desktopId"), static_cast<qint64>(shown.desktopId));
    delivered.append(object);
  }
  return QJsonDocument(QJsonObject{{"pending", pending}, {"delivered", delivered}}).toJson();
}

// Damage does not empty the lists: entries that parsed are still in them beside the flag.
struct ReadOutcome {
  NotificationLists lists;
  // The file exists but could not be read whole.
  bool damaged = false;
};

ReadOutcome readFile(const QString& filePath) {
  QFile file(filePath);
  // A missing file is the normal first start: empty lists, no damage, nothing to copy aside.
  if (!file.exists()) return {};
  if (file.size() > kLargestStoreFile || !file.open(QIODevice::ReadOnly)) return {{}, true};
  QJsonParseError error{};
  const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
  if (error.error != QJsonParseError::NoError || !document.isObject()) return {{}, true};
  const QJsonObject root = document.object();
  ReadOutcome outcome;
  const QJsonValue pending = root.value(QLatin1String("pending"));
  const QJsonValue delivered = root.value(QLatin1String("delivered"));
  // A missing or mistyped list marks damage, yet toArray() then gives an empty array, so the other
  // list is still read.
  outcome.damaged = !pending.isArray() || !delivered.isArray();
  for (const QJsonValue& entry : pending.toArray()) {
    if (auto request = requestFromJson(entry)) {
      outcome.lists.pending.push_back(std::move(*request));
    } else {
      outcome.damaged = true;
    }
  }
  for (const QJsonValue& entry : delivered.toArray()) {
    // A missing or non-numeric id becomes -1 and fails the range check below, which also keeps the
    // cast to unsigned defined; 0 passes, as the service may have given none.
    const double id = entry.toObject().value(QLatin1String("desktopId")).toDouble(-1);
    auto request = requestFromJson(entry);
    if (request && id >= 0 && id <= 0xffffffffu) {
      outcome.lists.delivered.push_back({std::move(*request), static_cast<unsigned>(id)});
    } else {
      outcome.damaged = true;
    }
  }
  return outcome;
}

void keepDamagedFile(const QString& filePath) {
  QString aside = filePath + QStringLiteral(".damaged");
  // QFile::copy does not overwrite, so a second damaged file needs a name of its own; the UTC time
  // supplies it.
  if (QFileInfo::exists(aside)) {
    aside += QDateTime::currentDateTimeUtc().toString(QStringLiteral("-yyyyMMdd-HHmmsszzz"));
  }
  QFile::copy(filePath, aside);
}

}  // namespace

NotificationStore::NotificationStore(QString filePath) : filePath_(std::move(filePath)) {}

QString NotificationStore::standardPath() {
  return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
         QStringLiteral("/Drawlume/notifications.json");
}

NotificationLists NotificationStore::read() const { return readFile(filePath_).lists; }

std::expected<NotificationLists, QString> NotificationStore::update(
    const std::function<void(NotificationLists&)>& change) {
  const QString folder = QFileInfo(filePath_).absolutePath();
  if (!QDir().mkpath(folder)) {
    return std::unexpected(QStringLiteral("cannot make the folder %1").arg(folder));
  }
  // The lock is a file of its own because the store file is replaced at each commit. It is held
  // until this method returns, so it covers the read, the change and the write.
  QLockFile lock(filePath_ + QStringLiteral(".lock"));
  if (!lock.tryLock(kLockWaitMs)) {
    if (lock.error() == QLockFile::LockFailedError) {
      return std::unexpected(QStringLiteral("%1 is locked by another process").arg(filePath_));
    }
    return std::unexpected(QStringLiteral("cannot write in the folder %1").arg(folder));
  }
  ReadOutcome outcome = readFile(filePath_);
  // Must come before the commit below, which replaces the damaged file and with it the entries
  // that did not parse.
  if (outcome.damaged) keepDamagedFile(filePath_);
  // Runs with the lock held: a nested update of the same file would wait out kLockWaitMs and fail.
  change(outcome.lists);
  QSaveFile file(filePath_);
  // QSaveFile writes to a temporary file and renames it in commit(), so a failure at any step
  // leaves the previous lists in place.
  if (!file.open(QIODevice::WriteOnly) || file.write(toJson(outcome.lists)) < 0 || !file.commit()) {
    return std::unexpected(
        QStringLiteral("cannot write %1: %2").arg(filePath_, file.errorString()));
  }
  return outcome.lists;
}

}  // namespace drawlume::system
