#pragma once

#include <QString>
#include <QStringList>

namespace drawlume {

// Photos named together (several files on the command line), opened one at a time: a position
// that always lies within the list while it is not empty.
class PhotoSeries {
 public:
  explicit PhotoSeries(QStringList paths = {});

  int count() const { return static_cast<int>(paths_.size()); }
  // The photo at the position; empty for an empty series.
  QString current() const;
  // Moves by `steps` (negative: back); false, staying put, when that leaves the list.
  bool step(int steps);
  // "2 of 5".
  QString positionText() const;

 private:
  QStringList paths_;
  int position_ = 0;
};

}  // namespace drawlume
