#pragma once

// Ctrl-click (or Super-click) on a pane opens what it shows under the
// pointer: a web link with the desktop's handler, a file reference in the
// user's editor at its line and column. One watcher of the application's
// mouse presses, installed at the first change of any window's panes; a
// click it used goes no further, any other reaches the terminal unchanged.
// Main thread.

#include <memory>

#include <QtCore/QPointF>

#include "base/Subscriptions.h"
#include "terminal/addons/FileLineColClick.h"

class QMouseEvent;
class QObject;
class QWidget;

namespace vorlix::ui {

class SurfaceView;

class FileLineColClickInstaller {
 public:
  static FileLineColClickInstaller& shared();

  // Web links through the desktop, files through the editor.
  explicit FileLineColClickInstaller(FileLineColClick::Openers openers = desktopOpeners());
  ~FileLineColClickInstaller();
  FileLineColClickInstaller(const FileLineColClickInstaller&) = delete;
  FileLineColClickInstaller& operator=(const FileLineColClickInstaller&) = delete;

  static FileLineColClick::Openers desktopOpeners();

  // Installs the watcher at the first split-tree change of any window.
  void installAtFirstTreeChange();
  // Installs the watcher now, once.
  void installMonitor();
  bool hasMonitor() const { return monitor_ != nullptr; }

  // A mouse press `receiver` got: true when it opened something.
  bool handle(QObject& receiver, const QMouseEvent& event);
  // The link or file under `point` (in the view's coordinates).
  bool openLink(SurfaceView& view, QPointF point);

 private:
  class Monitor;

  FileLineColClick::Openers openers_;
  std::unique_ptr<Monitor> monitor_;
  Subscriptions tree_changes_;
};

}  // namespace vorlix::ui
