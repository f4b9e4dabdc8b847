#pragma once

#include <QByteArray>
#include <QString>

namespace drawlume::system {

// The persisted key-value store: an INI file read and written through QSettings. A missing key
// reads as 0 or false, and so does a value of the wrong type, a damaged file or one that cannot be
// read: the store never stops the program. Writing keeps every other entry of the file; a file
// that cannot be read back whole is kept beside it as "<name>.damaged" before it is rewritten.
class Defaults {
 public:
  // The store in `filePath`; its folder is made on the first write.
  explicit Defaults(QString filePath);

  // The user's store, "Drawlume/Drawlume.ini" in the user's config folder. Main thread only.
  static Defaults& standard();

  const QString& filePath() const { return filePath_; }

  long long integer(const QString& key) const;
  bool boolean(const QString& key) const;
  // Whether the key holds a value at all, so a stored 0 or false differs from none.
  bool contains(const QString& key) const;
  QString text(const QString& key) const;
  QByteArray bytes(const QString& key) const;

  void setInteger(const QString& key, long long value);
  void setBoolean(const QString& key, bool value);
  void setText(const QString& key, const QString& value);
  void setBytes(const QString& key, const QByteArray& value);

  // Every write reaches the disk before the setter returns. False when one since the last call
  // could not be written.
  bool synchronize();

 private:
  QString filePath_;
  bool unwritten_ = false;
};

inline constexpr const char* kSessionCountKey = "SessionCountKey";
inline constexpr const char* kConsentStatusAgreeKey = "ConsentStatusAgreeKey";

}  // namespace drawlume::system
