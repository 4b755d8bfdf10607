#pragma once

// The fullscreen styles' window for a Qt top-level: the window manager's
// fullscreen is showFullScreen and showNormal, followed by the widget's
// window-state changes; frameless chrome is Qt::FramelessWindowHint; the
// menu bar is the window's own QMenuBar and the tab strip the container
// of its TabStrip. A window that has gone leaves the calls without effect.
// The window is a whole frame: its tabs go fullscreen with it, so none of
// them leaves the frame's group, and coming back rejoins nothing.

#include <QtCore/QMetaObject>
#include <QtCore/QObject>
#include <QtGui/QWindow>
#include <QtWidgets/QWidget>

#include "base/FullscreenWindow.h"

namespace vorlix::ui {

class FullscreenWindowAdapter final : public QObject, public FullscreenWindow {
 public:
  FullscreenWindowAdapter(QWidget* window, WindowId id);
  ~FullscreenWindowAdapter() override;
  FullscreenWindowAdapter(const FullscreenWindowAdapter&) = delete;
  FullscreenWindowAdapter& operator=(const FullscreenWindowAdapter&) = delete;

  WindowId id() const override { return id_; }
  Rect frame() const override;
  void setFrame(const Rect& frame) override;
  std::optional<FullscreenScreen> screen() const override;
  bool canGoFullscreen() const override;
  bool isNativeFullscreen() const override;
  void toggleNativeFullscreen() override;
  WindowChrome chrome() const override;
  void setChrome(const WindowChrome& chrome) override;
  std::any firstResponder() const override;
  void setFirstResponder(const std::any& responder) override;
  void makeKeyAndOrderFront() override;
  void leaveTabGroup() override {}
  bool joinTabGroup(TabGroup& /*group*/, TabOrdering /*ordering*/, WindowId /*anchor*/) override { return true; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Follows the screen of the window's current platform window, which a
  // widget has only once shown and gets anew when it is made native again.
  void followScreenChanges();

  // Null once the window is destroyed.
  QWidget* window_;
  WindowId id_;
  bool native_fullscreen_;
  QMetaObject::Connection screen_changes_;
};

}  // namespace vorlix::ui
