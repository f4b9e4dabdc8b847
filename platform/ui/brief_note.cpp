/*
 * Shows a text label as a child of the given widget and lets it delete itself after kBriefNoteMs.
 */
#include "platform/ui/brief_note.h"

#include <QLabel>
#include <QTimer>
#include <QWidget>

namespace drawlume::ui {

void showBriefNote(QWidget* over, const QString& text) {
  if (!over) return;
  const QString name = QStringLiteral("briefNote");
  for (QLabel* earlier : over->findChildren<QLabel*>(name, Qt::FindDirectChildrenOnly)) {
    earlier->deleteLater();
  }
  auto* note = new QLabel(text, over);
  note->setObjectName(name);
  note->setAttribute(Qt::WA_TransparentForMouseEvents);
  note->setStyleSheet(QStringLiteral("QLabel { background: rgba(20, 20, 24, 215); color: white;"
                                     " border-radius: 8px; padding: 8px 18px; }"));
  // Sized first, since the centring below uses the label's final width and height.
  note->adjustSize();
  note->move((over->width() - note->width()) / 2, over->height() - note->height() - 48);
  note->show();
  note->raise();
  // With the note as context, the timer is dropped if the note is destroyed earlier.
  QTimer::singleShot(kBriefNoteMs, note, &QObject::deleteLater);
}

}  // namespace drawlume::ui
