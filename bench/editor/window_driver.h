#pragma once

#include <chrono>
#include <functional>

#include <QString>

namespace drawlume {

class EditorViewController;
class MainWindow;

namespace bench {

// Runs the event loop until `done` holds or `timeout` passes; whether it held.
bool waitUntil(const std::function<bool()>& done,
               std::chrono::milliseconds timeout = std::chrono::minutes(2));

// Opens the photo file in the window as the user would and waits for its editor (and its working
// copy); null if it did not open.
EditorViewController* openAndWait(MainWindow& window, const QString& photo);

// Taps `row` in tab `segment` as the picker does and waits until the result is on screen (the
// overlay gone and the preview painted); false if it never came.
bool tapAndWait(EditorViewController& editor, int segment, int row);

// Picks a segment of the version control as the user does and waits for the result.
bool chooseVersionAndWait(EditorViewController& editor, int segment);

}  // namespace bench
}  // namespace drawlume
