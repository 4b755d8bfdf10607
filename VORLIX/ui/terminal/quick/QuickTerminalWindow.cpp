/*
 * Implements the quick terminal's window over a QWidget: a box layout holds the terminal content
 * and, unless the window is centred, a grip for resizing. The controller places the window with
 * `setFrame` or slides it with `animate`, whose callback runs once the slide ends or is cut short
 * by another. Activation and size changes travel back through `delegate`. Wherever a frame is
 * applied, Wayland gets only its size.
 */
#include "ui/terminal/quick/QuickTerminalWindow.h"

#include <QtCore/QEasingCurve>
#include <QtCore/QParallelAnimationGroup>
#include <QtCore/QPropertyAnimation>
#include <QtGui/QGuiApplication>
#include <QtGui/QMouseEvent>
#include <QtGui/QScreen>
#include <QtGui/QWindow>
#include <QtWidgets/QApplication>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QDialog>
#include <QtWidgets/QMessageBox>
#include <cmath>
#include <limits>
#include <utility>

#include "ui/kit/FullscreenWindowAdapter.h"
#include "ui/surface/SurfaceView.h"
#include "ui/terminal/windows/FloatingPane.h"
#include "ui/terminal/windows/QtWindowSystem.h"
#include "ui/terminal/windows/TerminalViewContainer.h"

namespace vorlix::ui {
namespace {

// Tab pages count up from 1; the one quick terminal never meets them.
constexpr WindowId quick_terminal_id{std::numeric_limits<std::uint64_t>::max()};
constexpr int quick_terminal_grip_thickness = 5;

// The compositor places a Wayland window; it takes only a size.
bool compositorPlacesWindows() { return QGuiApplication::platformName() == QLatin1String("wayland"); }

QString quickTerminalText(const std::string& text) { return QString::fromStdString(text); }

// The edge that faces away from the screen edge the window sits on.
std::optional<Qt::Edge> resizingEdge(QuickTerminalPosition position) {
  switch (position) {
    case QuickTerminalPosition::top: return Qt::BottomEdge;
    case QuickTerminalPosition::bottom: return Qt::TopEdge;
    case QuickTerminalPosition::left: return Qt::RightEdge;
    case QuickTerminalPosition::right: return Qt::LeftEdge;
    case QuickTerminalPosition::center: return std::nullopt;
  }
  // Reached only by a value outside the enumerators; it gets no grip, like the centre.
  return std::nullopt;
}

// A thin strip along the resizing edge: a press hands the resize to the
// window system.
class QuickTerminalResizeGrip final : public QWidget {
 public:
  // Only the thickness is fixed; the window's layout stretches the strip along the edge.
  QuickTerminalResizeGrip(Qt::Edge edge, QWidget* window) : QWidget(window), edge_(edge) {
    const bool vertical = edge == Qt::TopEdge || edge == Qt::BottomEdge;
    setCursor(vertical ? Qt::SizeVerCursor : Qt::SizeHorCursor);
    if (vertical) {
      setFixedHeight(quick_terminal_grip_thickness);
    } else {
      setFixedWidth(quick_terminal_grip_thickness);
    }
  }

 protected:
  void mousePressEvent(QMouseEvent* event) override {
    // The handle is null until the native window exists, and there is nothing to resize before
    // that.
    QWindow* const handle = window()->windowHandle();
    if (event->button() == Qt::LeftButton && handle != nullptr) handle->startSystemResize(edge_);
  }

 private:
  Qt::Edge edge_;
};

}  // namespace

QuickTerminalDisplay displayOf(const QScreen& screen) {
  return {screen.name().toStdString(), screen.serialNumber().toStdString(), toScreenCoordinates(screen.geometry()),
          toScreenCoordinates(screen.availableGeometry()), screen.devicePixelRatio()};
}

QuickTerminalWindow::QuickTerminalWindow(QuickTerminalPosition position) {
  setObjectName(QString::fromUtf8(role.data(), qsizetype(role.size())));
  setWindowRole(objectName());
  if (!compositorPlacesWindows()) {
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
  }
  // A centred window has no edge. Both comparisons below are then false, so it gets a vertical
  // layout without a grip.
  const std::optional<Qt::Edge> edge = resizingEdge(position);
  const bool horizontal = edge == Qt::LeftEdge || edge == Qt::RightEdge;
  auto* const layout = new QBoxLayout(horizontal ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom, this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  if (edge) {
    // For a window on the right of the screen the edge is the left one: the layout runs left to
    // right, the grip leads, and `setContent` puts the content at index 1.
    grip_leads_ = edge == Qt::TopEdge || edge == Qt::LeftEdge;
    layout->addWidget(new QuickTerminalResizeGrip(*edge, this));
  }
}

QuickTerminalWindow::~QuickTerminalWindow() {
  // Stops the slide directly and not through `finishAnimation()`, so the waiting callback is not
  // called while the window is being destroyed.
  if (animation_ != nullptr) animation_->stop();
  // The content observes the controller, which goes with the members.
  delete content_;
}

void QuickTerminalWindow::setGeometry(const QRect& geometry) {
  // QWidget's function is not virtual, so this one serves only calls made on this class. The
  // "geometry" property that `animate` slides still uses QWidget's own.
  QWidget::setGeometry(initial_frame_ ? toQtCoordinates(*initial_frame_) : geometry);
}

WindowId QuickTerminalWindow::id() const { return quick_terminal_id; }

Rect QuickTerminalWindow::frame() const { return toScreenCoordinates(frameGeometry()); }

void QuickTerminalWindow::setFrame(const Rect& frame, bool) {
  // An initial frame wins over the one passed in, for the size on Wayland too.
  const QRect wanted = toQtCoordinates(initial_frame_.value_or(frame));
  if (compositorPlacesWindows()) {
    resize(wanted.size());
  } else {
    setGeometry(wanted);
  }
}

std::optional<Screen> QuickTerminalWindow::screen() const {
  const QScreen* const on = QWidget::screen();
  if (on == nullptr) return std::nullopt;
  return screenOf(*on);
}

std::optional<QuickTerminalDisplay> QuickTerminalWindow::display() const {
  const QScreen* const on = QWidget::screen();
  if (on == nullptr) return std::nullopt;
  return displayOf(*on);
}

Size QuickTerminalWindow::contentSize() const { return {double(width()), double(height())}; }

void QuickTerminalWindow::setContentSize(Size size) {
  // Rounds to the nearest pixel: a width of 799.6 gives 800, where a plain cast would give 799.
  resize(int(std::lround(size.width)), int(std::lround(size.height)));
}

bool QuickTerminalWindow::isFirstResponder(const SurfaceViewModel& pane) const {
  const SurfaceView* const view = surfaceViewOf(*this, pane);
  return view != nullptr && view->hasFocus();
}

std::optional<Size> QuickTerminalWindow::paneSize(const SurfaceViewModel& pane) const {
  const SurfaceView* const view = surfaceViewOf(*this, pane);
  // Asks about visibility relative to this window, so a pane keeps its size while the window is
  // ordered out, but has none when hidden inside it.
  if (view == nullptr || !view->isVisibleTo(this)) return std::nullopt;
  return Size{double(view->width()), double(view->height())};
}

bool QuickTerminalWindow::hasFocusedView() const {
  const QWidget* const focused = focusWidget();
  return focused != nullptr && isAncestorOf(focused);
}

void QuickTerminalWindow::setTitle(std::string title) {
  title_ = std::move(title);
  setWindowTitle(quickTerminalText(title_));
}

void QuickTerminalWindow::orderFront() {
  show();
  raise();
}

void QuickTerminalWindow::makeKey() {
  activateWindow();
  if (QWindow* const handle = windowHandle()) handle->requestActivate();
  // Hidden while active, the window may still be the desktop's focus window
  // to Qt, which then sees no change when it takes the focus again.
  if (isVisible() && QGuiApplication::focusWindow() == windowHandle() && !isActiveWindow()) {
    QApplication::setActiveWindow(this);
  }
}

void QuickTerminalWindow::orderOut() { hide(); }

std::shared_ptr<FullscreenWindow> QuickTerminalWindow::fullscreenWindow() {
  // Made at the first request and then shared, so later callers get the same adapter.
  if (!fullscreen_) fullscreen_ = std::make_shared<FullscreenWindowAdapter>(this, id());
  return fullscreen_;
}

void QuickTerminalWindow::setContent(const TerminalContent& content) {
  // Deleting the old container also takes it out of the layout. The index used below therefore
  // counts only the grip: 1 when it leads, otherwise 0.
  delete content_;
  content_ = new TerminalViewContainer(content, this);
  // The grip stays on the side away from the screen edge.
  static_cast<QBoxLayout*>(layout())->insertWidget(grip_leads_ ? 1 : 0, content_, 1);
}

std::optional<Size> QuickTerminalWindow::intrinsicContentSize() const {
  return content_ != nullptr ? content_->intrinsicContentSize() : std::nullopt;
}

void QuickTerminalWindow::toggleFloatingPane(const std::function<std::shared_ptr<SurfaceViewModel>()>& make) {
  if (content_ != nullptr) ui::toggleFloatingPane(*content_, make);
}

void QuickTerminalWindow::finishAnimation() {
  // Both members are cleared before anything is called, so a callback that starts another slide
  // finds a clean state and its own callback is kept. `deleteLater` is needed because this also
  // runs from the group's `finished` signal.
  if (QAbstractAnimation* const running = std::exchange(animation_, nullptr)) {
    running->stop();
    running->deleteLater();
  }
  if (std::function<void()> done = std::exchange(animation_done_, nullptr)) done();
}

void QuickTerminalWindow::animate(const Rect& frame, double alpha, std::chrono::duration<double> duration,
                                  std::function<void()> done) {
  // Comes before the new callback is stored; the other way round, the new callback would replace
  // the old one and run at once.
  finishAnimation();
  animation_done_ = std::move(done);
  // 0.2 seconds gives 200, while 0.0004 rounds to 0 and takes the immediate path.
  const int milliseconds = int(std::lround(duration.count() * 1000));
  if (compositorPlacesWindows() || milliseconds <= 0) {
    if (compositorPlacesWindows()) {
      resize(toQtCoordinates(frame).size());
    } else {
      setGeometry(toQtCoordinates(frame));
    }
    setWindowOpacity(alpha);
    // On this path `done` runs before `animate` returns.
    return finishAnimation();
  }
  // The platform's ease-in: a slow start that speeds up.
  QEasingCurve easeIn(QEasingCurve::BezierSpline);
  easeIn.addCubicBezierSegment(QPointF(0.42, 0), QPointF(1, 1), QPointF(1, 1));
  auto* const group = new QParallelAnimationGroup(this);
  auto* const slide = new QPropertyAnimation(this, "geometry", group);
  // No start value is set, so the slide begins at the current geometry, and the fade likewise at
  // the current opacity.
  slide->setEndValue(toQtCoordinates(frame));
  auto* const fade = new QPropertyAnimation(this, "windowOpacity", group);
  fade->setEndValue(alpha);
  for (QPropertyAnimation* const animation : {slide, fade}) {
    animation->setDuration(milliseconds);
    animation->setEasingCurve(easeIn);
  }
  connect(group, &QAbstractAnimation::finished, this, [this] { finishAnimation(); });
  animation_ = group;
  group->start();
}

bool QuickTerminalWindow::hasAttachedSheet() const {
  // Looks at direct children only, which covers the box from `showWarningSheet`; a hidden dialog
  // does not count.
  const QList<QDialog*> dialogs = findChildren<QDialog*>(Qt::FindDirectChildrenOnly);
  return std::ranges::any_of(dialogs, [](const QDialog* dialog) { return dialog->isVisible(); });
}

void QuickTerminalWindow::showWarningSheet(std::string message, std::string informative) {
  auto* const box = new QMessageBox(this);
  box->setIcon(QMessageBox::Warning);
  box->setText(quickTerminalText(message));
  box->setInformativeText(quickTerminalText(informative));
  box->setStandardButtons(QMessageBox::Ok);
  // The box is shown without waiting for an answer, so nothing here is left to delete it; closing
  // it does.
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->setWindowModality(Qt::WindowModal);
  box->show();
}

void QuickTerminalWindow::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() != QEvent::ActivationChange || delegate == nullptr) return;
  const bool active = isActiveWindow();
  // Tells the delegate only of real changes: two activation events in a row with the same state
  // give one call.
  if (active == was_active_) return;
  was_active_ = active;
  if (active) {
    delegate->windowDidBecomeKey();
  } else {
    delegate->windowDidResignKey();
  }
}

void QuickTerminalWindow::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // Sizes set by code, a slide's steps included, arrive here like the user's own, so the delegate
  // also hears of resizes it caused itself.
  if (delegate != nullptr) delegate->windowDidResize();
}

}  // namespace vorlix::ui
