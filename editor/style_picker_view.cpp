/*
 * Shows a sideways strip of entries whose number, sizes, texts and drawing all come from a data
 * source asked on demand. The model turns the view's queries into calls on that source, the
 * delegate draws entries through one cell, and clicks and the apply keys both end in
 * didSelectItem. The source pointer lives in the model, is not owned and may be null, so each use
 * tests it first. When the source's content changes, reloadData must be called for the view to
 * notice.
 */
#include "editor/style_picker_view.h"

#include <QAbstractListModel>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QWheelEvent>

namespace drawlume {

class StylePickerView::Model : public QAbstractListModel {
 public:
  using QAbstractListModel::QAbstractListModel;

  StylePickerDataSource* source = nullptr;

  // The reset is empty because the model holds no entries of its own; its signals alone make the
  // view drop its old state and ask again.
  void reload() {
    beginResetModel();
    endResetModel();
  }

  int rowCount(const QModelIndex& parent) const override {
    // A valid parent is an entry, and entries of a flat list have no children.
    return parent.isValid() || !source ? 0 : source->numberOfItems();
  }

  QVariant data(const QModelIndex& index, int role) const override {
    if (!source || !index.isValid()) return {};
    switch (role) {
      case Qt::SizeHintRole:
        return source->sizeForItem(index.row());
      case Qt::ToolTipRole: {
        const QString description = source->descriptionForItem(index.row());
        const QString title = source->toolTipForItem(index.row());
        return description.isEmpty() ? title : title + '\n' + description;
      }
      case Qt::AccessibleTextRole:
        return source->toolTipForItem(index.row());
      case Qt::AccessibleDescriptionRole:
        return source->descriptionForItem(index.row());
      default:
        return {};
    }
  }

  Qt::ItemFlags flags(const QModelIndex& index) const override {
    // Zero width doubles as the mark of an unusable entry: without the enabled flag, clicks and
    // the apply keys ignore it and moveCursor steps over it.
    if (!source || !index.isValid() || source->sizeForItem(index.row()).width() <= 0) {
      return Qt::NoItemFlags;
    }
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  }
};

namespace {

// The keyboard's place in the strip: a white ring edged in black in the gap around the entry,
// outside the applied entry's frame and plain to see on any thumbnail and any background.
void paintFocusRing(QPainter& painter, const QRect& entry) {
  constexpr qreal kEdged = 4;
  constexpr qreal kWhite = 2;
  // A pen is centred on its path, so the path runs 5 − 4 / 2 = 3 pixels outside the entry. The
  // dark pen then covers 1 to 5 pixels out and the white one 2 to 4, which leaves a dark pixel on
  // either side of the white.
  constexpr qreal kOffset = kFocusRingOutset - kEdged / 2;
  const QRectF ring = QRectF(entry).adjusted(-kOffset, -kOffset, kOffset, kOffset);
  const qreal radius = kCellCornerRadius + kOffset;
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setBrush(Qt::NoBrush);
  painter.setPen(QPen(QColor(16, 16, 20), kEdged));
  painter.drawRoundedRect(ring, radius, radius);
  painter.setPen(QPen(Qt::white, kWhite));
  painter.drawRoundedRect(ring, radius, radius);
  painter.restore();
}

}  // namespace

// Paints every entry through one reused cell, as the data source configures it.
class StylePickerView::Delegate : public QStyledItemDelegate {
 public:
  Delegate(StylePickerView* view, Model* model) : QStyledItemDelegate(view), view_(view), model_(model) {}

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    if (!model_->source) return;
    cell_.prepareForReuse();
    model_->source->configureCell(cell_, index.row());
    paintCell(*painter, option.rect, cell_);
    if (view_->hasFocus() && index == view_->currentIndex()) paintFocusRing(*painter, option.rect);
  }

  QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const override {
    return model_->source ? model_->source->sizeForItem(index.row()) : QSize();
  }

 private:
  StylePickerView* view_;
  Model* model_;
  // Mutable because paint is const, yet configures this one cell anew for each entry it draws.
  mutable MyCollectionViewCell cell_;
};

StylePickerView::StylePickerView(QWidget* parent) : QListView(parent), model_(new Model(this)) {
  // ListMode with a left-to-right flow keeps each entry's own width and puts half the spacing on
  // every side of every entry, so a zero-width entry leaves twice the spacing.
  setViewMode(QListView::ListMode);
  setFlow(QListView::LeftToRight);
  setWrapping(false);
  setMovement(QListView::Static);
  setSpacing(kPickerItemSpacing / 2);
  setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setSelectionMode(QAbstractItemView::NoSelection);
  setFrameShape(QFrame::NoFrame);
  setMouseTracking(true);
  viewport()->setAutoFillBackground(false);
  setAttribute(Qt::WA_TranslucentBackground);
  setModel(model_);
  setItemDelegate(new Delegate(this, model_));
  connect(this, &QListView::clicked, this, [this](const QModelIndex& index) {
    if (model_->source && (index.flags() & Qt::ItemIsEnabled)) model_->source->didSelectItem(index.row());
  });
}

void StylePickerView::setDataSource(StylePickerDataSource* source) {
  model_->source = source;
  reloadData();
}

void StylePickerView::reloadData() {
  // The model reset clears the current index, so the row is noted before it and restored by number
  // afterwards. If the new list is too short for that row, no entry is current.
  const int current = currentIndex().row();
  model_->reload();
  if (current >= 0 && current < model_->rowCount({})) setCurrentIndex(model_->index(current));
}

void StylePickerView::scrollToFirstItem() {
  horizontalScrollBar()->setValue(horizontalScrollBar()->minimum());
  // Makes row 0 the keyboard's place as well, so arrow keys start from the visible beginning. In
  // an empty list the index is invalid and no entry becomes current.
  setCurrentIndex(model_->index(0));
}

QRect StylePickerView::itemRect(std::int64_t row) const {
  return visualRect(model_->index(static_cast<int>(row)));
}

// The focus ring lies outside the entry, where the view's own updates of the entry do not reach.
void StylePickerView::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
  QListView::currentChanged(current, previous);
  viewport()->update();
}

// The ring is painted only while the view has the focus, so gaining or losing it has to repaint
// the viewport, including the gaps around the entries.
void StylePickerView::focusInEvent(QFocusEvent* event) {
  QListView::focusInEvent(event);
  viewport()->update();
}

void StylePickerView::focusOutEvent(QFocusEvent* event) {
  QListView::focusOutEvent(event);
  viewport()->update();
}

QModelIndex StylePickerView::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) {
  QModelIndex next = QListView::moveCursor(cursorAction, modifiers);
  // Step over entries that cannot be used, in the direction of travel.
  const int step = cursorAction == MoveLeft || cursorAction == MovePrevious ||
                           cursorAction == MoveUp || cursorAction == MoveHome
                       ? -1
                       : 1;
  // If the base class lands on an unusable row 3 while moving right, this goes on to 4. Past
  // either end index() returns an invalid index, which ends the loop, and the current entry is
  // then kept.
  while (next.isValid() && !(next.flags() & Qt::ItemIsEnabled)) {
    next = model_->index(next.row() + step);
  }
  return next.isValid() ? next : currentIndex();
}

void StylePickerView::keyPressEvent(QKeyEvent* event) {
  const bool apply = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter ||
                     event->key() == Qt::Key_Space;
  // When there is nothing usable to apply, the key falls through to the base class below instead
  // of being swallowed.
  if (apply && currentIndex().isValid() && (currentIndex().flags() & Qt::ItemIsEnabled) &&
      model_->source) {
    model_->source->didSelectItem(currentIndex().row());
    event->accept();
    return;
  }
  QListView::keyPressEvent(event);
}

void StylePickerView::wheelEvent(QWheelEvent* event) {
  // A strip that only scrolls sideways takes the ordinary up-and-down wheel as sideways.
  const QPoint delta = event->pixelDelta().isNull() ? event->angleDelta() : event->pixelDelta();
  // The larger movement wins, and a tie goes to the vertical one. A wheel step of (0, −120) gives
  // −120, and subtracting it moves the bar 120 to the right; setValue keeps the result within the
  // bar's range.
  const int amount = std::abs(delta.x()) > std::abs(delta.y()) ? delta.x() : delta.y();
  horizontalScrollBar()->setValue(horizontalScrollBar()->value() - amount);
  event->accept();
}

}  // namespace drawlume
