#pragma once

// The widget of one terminal pane: it takes the keyboard focus (Tab and
// Backtab included, which never move it), hands keys, the input method's
// composition, focus, size and scale to its view model's surface, and holds
// the one canvas that shows the surface's frames, chosen by the process's
// renderer. A key chord that is a core binding wins over the window's
// shortcuts; one the core takes as it is goes to the menu action carrying
// it, when one does. When the pane asks to close, its window closes.

#include <QtWidgets/QWidget>
#include <memory>
#include <optional>
#include <span>

#include "base/Connection.h"
#include "ui/surface/QtInput.h"

namespace vorlix {
class MenuShortcutManager;
class SurfaceViewModel;
}

namespace vorlix::ui {

class SurfaceCanvas;
class SurfaceWindowing;

class SurfaceView final : public QWidget {
 public:
  explicit SurfaceView(std::shared_ptr<SurfaceViewModel> model, QWidget* parent = nullptr);
  ~SurfaceView() override;

  const std::shared_ptr<SurfaceViewModel>& model() const { return model_; }
  // The canvas's widget, the size of the view.
  QWidget* canvas() const;
  // The core's frames the canvas has painted.
  std::uint64_t framesPainted() const;
  // The menu actions that key chords may perform; none: the core gets
  // every chord it binds.
  void useMenuShortcuts(MenuShortcutManager* manager) { menu_shortcuts_ = manager; }

  // The pane as shown, both canvases drawing into it (SurfaceSnapshot.cpp):
  // none for a view narrower or lower than one point. The PNG is scaled
  // smoothly to a longest side of at most `maxSide` pixels, never enlarged.
  std::optional<QImage> snapshotImage();
  std::optional<QByteArray> snapshotPNG(int maxSide);

  QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

 protected:
  bool event(QEvent* event) override;
  bool focusNextPrevChild(bool next) override;
  void inputMethodEvent(QInputMethodEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  // Reached only by a right press the core left to the window.
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  // Whether a chord Qt offers before its shortcuts is the pane's.
  bool takesShortcut(QKeyEvent& event);
  // The pointer over the pane: its events reach the view through the
  // canvas, and the view shows the pointer the core asks for.
  void followPointer();
  void showPointer();

  std::shared_ptr<SurfaceViewModel> model_;
  std::unique_ptr<SurfaceCanvas> canvas_;
  std::unique_ptr<SurfaceWindowing> windowing_;
  Connection close_window_;
  MenuShortcutManager* menu_shortcuts_ = nullptr;
  ScrollMomentumTracker scroll_momentum_;
  Connection pointer_style_;
  Connection pointer_visibility_;
  // The core hid the pointer until it next moves.
  bool pointer_hidden_ = false;
};

// Every view of `pane`, in or out of a window, oldest first.
std::span<SurfaceView* const> surfaceViewsOf(const SurfaceViewModel& pane);

// The view of `pane` among the widgets under `root`; none while none shows
// it.
SurfaceView* surfaceViewOf(const QWidget& root, const SurfaceViewModel& pane);

}  // namespace vorlix::ui
