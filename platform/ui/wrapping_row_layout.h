#pragma once

#include <QLayout>
#include <QList>

namespace drawlume::ui {

// Lays its items out in one row at their preferred widths while they fit, and wraps them onto
// further rows where the width runs out, so no item is ever squeezed or laid over another. On a
// row of several items the first sits at the left edge, the last at the right and the free width
// is shared evenly between them; an item alone on its row sits as its alignment says (left unless
// told otherwise). Hidden widgets take no room.
class WrappingRowLayout : public QLayout {
 public:
  explicit WrappingRowLayout(QWidget* parent = nullptr, int spacing = 8);
  ~WrappingRowLayout() override;

  void addItem(QLayoutItem* item) override;
  int count() const override;
  QLayoutItem* itemAt(int index) const override;
  QLayoutItem* takeAt(int index) override;

  Qt::Orientations expandingDirections() const override;
  bool hasHeightForWidth() const override;
  int heightForWidth(int width) const override;
  // As wide as the widest item, as high as one row.
  QSize minimumSize() const override;
  // Every item in one row.
  QSize sizeHint() const override;
  void setGeometry(const QRect& rect) override;

 private:
  // The height the items take in `rect`'s width; places them there when `apply` is set.
  int arrange(const QRect& rect, bool apply) const;

  QList<QLayoutItem*> items_;
};

}  // namespace drawlume::ui
