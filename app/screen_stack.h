#pragma once

#include <QStackedWidget>

#include "app/base_view_controller.h"

namespace drawlume {

// The pages of the main window: presenting a screen pushes it over the current one, dismissing
// takes it off and shows the one beneath again. The stack owns the screens it holds.
class ScreenStack : public QStackedWidget {
  Q_OBJECT

 public:
  explicit ScreenStack(QWidget* parent = nullptr);

  // Loads `screen` if needed, then shows it on top. The screen's dismissRequested dismisses it;
  // the screens it presents go on top of it in turn.
  void present(BaseViewController* screen);
  // Takes `screen` and everything above it off the stack and deletes them later.
  void dismiss(BaseViewController* screen);

  BaseViewController* topScreen() const;

 signals:
  void topScreenChanged(BaseViewController* screen);
};

}  // namespace drawlume
