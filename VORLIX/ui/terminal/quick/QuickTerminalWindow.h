#pragma once

// The quick terminal's window. On X11 a frameless tool window kept above
// the others, with the role "com.tobrennik.nimbrel.quickTerminal", that
// slides in and out by animating its geometry and opacity; on Wayland,
// where the compositor places windows, a plain window that only resizes
// and shows or hides at once. The edge facing away from its screen edge
// resizes it. Main thread.

#include <QtCore/QAbstractAnimation>
#include <QtWidgets/QWidget>
#include <chrono>
#include <functional>
#include <optional>

#include "bridge/QuickTerminal.h"
#include "terminal/quick/QuickTerminalWindowView.h"

class QScreen;

namespace vorlix::ui {

class TerminalViewContainer;

// What the desktop says of `screen`.
QuickTerminalDisplay displayOf(const QScreen& screen);

class QuickTerminalWindow final : public QWidget, public QuickTerminalWindowView {
 public:
  static constexpr std::string_view role = "com.tobrennik.nimbrel.quickTerminal";

  explicit QuickTerminalWindow(QuickTerminalPosition position);
  ~QuickTerminalWindow() override;
  QuickTerminalWindow(const QuickTerminalWindow&) = delete;
  QuickTerminalWindow& operator=(const QuickTerminalWindow&) = delete;

  // QWidget's, but while an initial frame is set that frame is applied.
  void setGeometry(const QRect& geometry);
  TerminalViewContainer* content() const { return content_; }

  WindowId id() const override;
  Rect frame() const override;
  void setFrame(const Rect& frame, bool display) override;
  std::optional<Screen> screen() const override;
  Size contentSize() const override;
  void setContentSize(Size size) override;
  void center() override {}

  bool isVisible() const override { return QWidget::isVisible(); }
  bool isKey() const override { return isActiveWindow(); }
  bool isMain() const override { return isKey(); }
  bool isMiniaturized() const override { return isMinimized(); }
  bool isFullScreen() const override { return QWidget::isFullScreen(); }
  bool isOcclusionVisible() const override { return isVisible(); }
  bool isDecorated() const override { return false; }
  bool isFirstResponder(const SurfaceViewModel& pane) const override;
  std::optional<Size> paneSize(const SurfaceViewModel& pane) const override;
  bool hasFocusedView() const override;

  std::string title() const override { return title_; }
  void setTitle(std::string title) override;
  WindowLevel level() const override { return WindowLevel::floating; }
  // Always kept above.
  void setLevel(WindowLevel) override {}
  TabbingMode tabbingMode() const override { return TabbingMode::disallowed; }
  void setTabbingMode(TabbingMode) override {}
  bool isRestorable() const override { return false; }
  void setRestorable(bool) override {}
  std::string identifier() const override { return std::string(role); }
  void setIdentifier(std::string) override {}

  // It is never closed, only ordered out.
  void close() override { orderOut(); }
  void orderFront() override;
  void makeKey() override;
  void deminiaturize() override {}
  std::shared_ptr<FullscreenWindow> fullscreenWindow() override;
  bool addTabbedWindow(PlatformWindow&, TabOrdering) override { return false; }
  void removeFromTabGroup() override {}
  Point cascadeTopLeftFromPoint(Point) override { return {}; }

  void setContent(const TerminalContent& content) override;
  std::optional<Size> intrinsicContentSize() const override;
  void toggleFloatingPane(const std::function<std::shared_ptr<SurfaceViewModel>()>& make) override;

  std::optional<QuickTerminalDisplay> display() const override;
  void setAlpha(double alpha) override { setWindowOpacity(alpha); }
  void animate(const Rect& frame, double alpha, std::chrono::duration<double> duration,
               std::function<void()> done) override;
  void orderOut() override;
  bool hasAttachedSheet() const override;
  void setInitialFrame(std::optional<Rect> frame) override { initial_frame_ = frame; }
  void showWarningSheet(std::string message, std::string informative) override;

 protected:
  void changeEvent(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  // Ends the running slide where it was going, and tells its caller.
  void finishAnimation();

  std::optional<Rect> initial_frame_;
  TerminalViewContainer* content_ = nullptr;
  // The resize grip comes before the content: above or to its left.
  bool grip_leads_ = false;
  // The running slide, a child of the window.
  QAbstractAnimation* animation_ = nullptr;
  std::function<void()> animation_done_;
  std::shared_ptr<FullscreenWindow> fullscreen_;
  std::string title_;
  bool was_active_ = false;
};

}  // namespace vorlix::ui
