#pragma once

#include <cstdint>

#include <QListView>
#include <QSize>
#include <QString>

#include "editor/editor_sketch_type_cell.h"

namespace drawlume {

// What the picker asks of the screen that owns it, on the main thread.
class StylePickerDataSource {
 public:
  virtual ~StylePickerDataSource() = default;
  virtual int numberOfItems() const = 0;
  virtual QSize sizeForItem(std::int64_t row) const = 0;
  virtual void configureCell(MyCollectionViewCell& cell, std::int64_t row) const = 0;
  // The entry's title: its accessible name, and the first line of its tooltip.
  virtual QString toolTipForItem(std::int64_t row) const = 0;
  // One line on what the entry does, empty when there is none: its accessible description, and
  // the second line of its tooltip.
  virtual QString descriptionForItem(std::int64_t row) const = 0;
  // A click on an entry, or Enter on the entry the arrow keys moved to.
  virtual void didSelectItem(std::int64_t row) = 0;
};

// The horizontal thumbnail strip: one row of entries 10 pixels apart, scrolled sideways by the
// wheel, without scroll bars. Entries without width are skipped by the arrow keys. While the strip
// has the focus, a ring in the gap around the entry Enter applies shows where the keyboard is.
class StylePickerView : public QListView {
  Q_OBJECT

 public:
  explicit StylePickerView(QWidget* parent = nullptr);

  void setDataSource(StylePickerDataSource* source);
  // Asks the data source again for every entry.
  void reloadData();
  void scrollToFirstItem();
  // The rectangle the entry occupies in the viewport (empty for a zero-width one).
  QRect itemRect(std::int64_t row) const;

 protected:
  void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
  void keyPressEvent(QKeyEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;

 private:
  class Model;
  class Delegate;
  Model* model_;
};

inline constexpr int kPickerItemSpacing = 10;
// How far the focus ring's outer edge lies outside its entry: half the spacing.
inline constexpr int kFocusRingOutset = kPickerItemSpacing / 2;

}  // namespace drawlume
