#pragma once

#include <QString>
#include <QStringList>

namespace drawlume {

namespace system {
class Defaults;
}

// The photos opened last, newest first, at most ten, kept in the defaults store so they survive
// the process. A path that no longer exists stays listed until it is removed.
class RecentPhotos {
 public:
  static constexpr int kLimit = 10;

  explicit RecentPhotos(system::Defaults& store) : store_(store) {}

  QStringList paths() const;
  // Puts the absolute form of `path` first; the oldest beyond ten are dropped.
  void add(const QString& path);
  void remove(const QString& path);

 private:
  void write(const QStringList& paths);

  system::Defaults& store_;
};

// A photo opened in the editor: first among the recent photos, and on the desktop's recent files.
void rememberOpenedPhoto(const QString& path);

}  // namespace drawlume
