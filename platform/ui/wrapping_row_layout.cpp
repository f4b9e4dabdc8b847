/*
 * Breaks the items into rows that fit a given width and stacks the rows downwards from the top.
 * Measuring and placing share one routine, arrange: heightForWidth runs it as a dry run,
 * setGeometry runs it for real. The item list is the only state kept here, so rows are worked out
 * afresh on each call and a changed list needs no more than an invalidate().
 */
#include "platform/ui/wrapping_row_layout.h"

#include <algorithm>
#include <vector>

#include <QWidget>

namespace drawlume::ui {

namespace {

// The maximum is applied last and so wins over the minimum: a hint of 50 with minimum 80 and
// maximum 60 gives 60.
QSize preferredSize(const QLayoutItem& item) {
  return item.sizeHint().expandedTo(item.minimumSize()).boundedTo(item.maximumSize());
}

}  // namespace

WrappingRowLayout::WrappingRowLayout(QWidget* parent, int spacing) : QLayout(parent) {
  setSpacing(spacing);
  // Without this the layout would take its margins from the widget style.
  setContentsMargins(0, 0, 0, 0);
}

// The layout owns its items. takeAt(0) returns null once the list is empty, which ends the loop.
WrappingRowLayout::~WrappingRowLayout() {
  while (QLayoutItem* item = takeAt(0)) delete item;
}

void WrappingRowLayout::addItem(QLayoutItem* item) {
  items_.append(item);
  invalidate();
}

int WrappingRowLayout::count() const { return static_cast<int>(items_.size()); }

// QList::value gives null for an index out of range, which is how callers walking a layout find
// its end.
QLayoutItem* WrappingRowLayout::itemAt(int index) const { return items_.value(index); }

// Hands the item over to the caller, who must delete it or add it to a layout again.
QLayoutItem* WrappingRowLayout::takeAt(int index) {
  if (index < 0 || index >= items_.size()) return nullptr;
  QLayoutItem* item = items_.takeAt(index);
  invalidate();
  return item;
}

Qt::Orientations WrappingRowLayout::expandingDirections() const { return Qt::Horizontal; }

bool WrappingRowLayout::hasHeightForWidth() const { return true; }

int WrappingRowLayout::heightForWidth(int width) const {
  const QMargins margins = contentsMargins();
  return arrange(QRect(0, 0, width, 0), false) + margins.top() + margins.bottom();
}

QSize WrappingRowLayout::minimumSize() const {
  QSize size;
  for (const QLayoutItem* item : items_) {
    if (!item->isEmpty()) size = size.expandedTo(preferredSize(*item));
  }
  const QMargins margins = contentsMargins();
  return size + QSize(margins.left() + margins.right(), margins.top() + margins.bottom());
}

QSize WrappingRowLayout::sizeHint() const {
  int width = 0;
  int height = 0;
  int shown = 0;
  for (const QLayoutItem* item : items_) {
    if (item->isEmpty()) continue;
    const QSize preferred = preferredSize(*item);
    width += preferred.width();
    height = std::max(height, preferred.height());
    ++shown;
  }
  // Spacing counts only between shown items: widths 40 and 60 with spacing 8 give 108. With
  // nothing shown, max keeps the -1 from taking a spacing off.
  width += std::max(0, shown - 1) * spacing();
  const QMargins margins = contentsMargins();
  return {width + margins.left() + margins.right(), height + margins.top() + margins.bottom()};
}

void WrappingRowLayout::setGeometry(const QRect& rect) {
  // Must come first: contentsRect() is derived from the rectangle stored here.
  QLayout::setGeometry(rect);
  arrange(contentsRect(), true);
}

int WrappingRowLayout::arrange(const QRect& rect, bool apply) const {
  struct Placed {
    QLayoutItem* item;
    QSize size;
  };
  // Starts with one empty row so that rows.back() is valid from the first item on.
  std::vector<std::vector<Placed>> rows(1);
  int rowWidth = 0;
  for (QLayoutItem* item : items_) {
    if (item->isEmpty()) continue;
    // An item wider than the whole row gets the row, rather than reaching past its edge.
    const QSize size = preferredSize(*item).boundedTo(QSize(rect.width(), QWIDGETSIZE_MAX));
    const int needed = rows.back().empty() ? size.width() : rowWidth + spacing() + size.width();
    // The first item of a row is taken without this test, so no row is left empty by a wide item.
    // At width 200 and spacing 8, items of 90, 90 and 50 need 90, 188 and then 246, so the third
    // starts a new row.
    if (!rows.back().empty() && needed > rect.width()) {
      rows.emplace_back();
      rowWidth = size.width();
    } else {
      rowWidth = needed;
    }
    rows.back().push_back({item, size});
  }

  int y = rect.top();
  for (const std::vector<Placed>& row : rows) {
    if (row.empty()) continue;
    if (y > rect.top()) y += spacing();
    int height = 0;
    int used = 0;
    for (const Placed& placed : row) {
      height = std::max(height, placed.size.height());
      used += placed.size.width();
    }
    if (apply) {
      // The sum in used leaves spacing out, so the free width already contains it. Three items of
      // 50 in a width of 171 leave 21 for two gaps, 11 and 10, which puts them at 0, 61 and 121.
      const int free = std::max(0, rect.width() - used);
      const int gaps = static_cast<int>(row.size()) - 1;
      int x = rect.left();
      if (gaps == 0) {
        const Qt::Alignment alignment = row.front().item->alignment();
        if (alignment & Qt::AlignRight) x += free;
        if (alignment & Qt::AlignHCenter) x += free / 2;
      }
      for (int i = 0; i < static_cast<int>(row.size()); ++i) {
        const Placed& placed = row[static_cast<std::size_t>(i)];
        // Centres a lower item in its row: 20 high in a row of 40 starts 10 down.
        const int top = y + (height - placed.size.height()) / 2;
        placed.item->setGeometry(QRect(QPoint(x, top), placed.size));
        // The free width shared between the gaps, the remainder going to the first ones.
        if (gaps > 0 && i < gaps) x += placed.size.width() + free / gaps + (i < free % gaps ? 1 : 0);
      }
    }
    y += height;
  }
  // The margins are not in this height; heightForWidth adds them.
  return y - rect.top();
}

}  // namespace drawlume::ui
