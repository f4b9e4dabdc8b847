#pragma once

#include <QString>

class QWidget;

namespace drawlume::ui {

inline constexpr int kBriefNoteMs = 1500;

// A short text shown for a moment at the bottom of `over`, which asks nothing and takes no input,
// as "Copied" after a copy: not an alert to dismiss. A newer note replaces one still showing.
void showBriefNote(QWidget* over, const QString& text);

}  // namespace drawlume::ui
