#pragma once

#include <QMessageBox>
#include <QString>

namespace drawlume::testing {

// Waits up to five seconds for a shown message box with this window title; null if none came.
QMessageBox* waitForMessageBox(const QString& title);

// Every shown message box with this window title, at this moment.
QList<QMessageBox*> shownMessageBoxes(const QString& title);

// Closes every top-level window and deletes the dialogs and menus among them, so one test's
// windows cannot take the next one's activation or be mistaken for its dialogs.
void closeAllWindows();

}  // namespace drawlume::testing
