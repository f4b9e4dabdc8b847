#pragma once

#include <QMainWindow>
#include <QString>

#include "app/screen_stack.h"
#include "platform/imaging/image.h"

namespace drawlume {

class EditorViewController;

// The one application window: a stack of screens with the open page at the bottom. It opens
// photos from the file dialog, from a file dropped on it or from the command line, each in a new
// editor that takes the place of the one before.
class MainWindow : public QMainWindow {
  Q_OBJECT

 public:
  explicit MainWindow(QWidget* parent = nullptr);

  ScreenStack* screens() const { return screens_; }
  // The editor on top, if one is open.
  EditorViewController* editor() const;

  // Asks for a photo in the user's Pictures folder, image files only.
  void importFromPhotoLibrary();
  // Reads the photo in the background; an editor opens on it, or an alert says why it cannot.
  void openPhotoFile(const QString& path);

 signals:
  // An editor is on screen with a newly opened photo.
  void editorOpened(EditorViewController* editor);

 protected:
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  void openEditor(ImagePtr photo, const QString& path);
  void updateTitle();

  ScreenStack* screens_;
};

}  // namespace drawlume
