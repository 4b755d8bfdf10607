/*
 * Shows the listening panel and brings every way of closing it down to one dismissal. A voice
 * state passes through the close tracker to close(), which closes the widget; the widget's
 * accepted close event then calls dismissOnce(), as it also does when the widget is closed
 * directly. The dismissal callback may destroy the wake window, so code that runs after it must
 * not touch a member without first checking that the object is still there.
 */
#include "ui/agent/WakeWindow.h"

#include <QtGui/QCloseEvent>
#include <QtGui/QGuiApplication>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtGui/QScreen>
#include <QtGui/QWindow>
#include <QtWidgets/QLabel>
#include <optional>

namespace vorlix::ui {
namespace {

// Fits the fixed panel of 320 by 80: 12 + 296 leaves 12 at the right, and 28 + 40 leaves 12 below.
constexpr QRect label_frame{12, 28, 296, 40};

// Moves with a drag of its background and reports an accepted close.
class WakePanel final : public QWidget {
 public:
  // The window flag asks the window manager not to give it the focus, the attribute keeps show()
  // from activating it, and the focus policy keeps its own widget from taking focus on a click.
  WakePanel()
      : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus |
                             Qt::WindowStaysOnTopHint) {
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    setObjectName(QStringLiteral("wakeWindow"));
  }

  std::function<void()> willClose;

 private:
  // Where the pointer holds it while it follows a drag.
  std::optional<QPoint> grab_offset_;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    painter.setPen(palette().mid().color());
    // A one-pixel outline is drawn one pixel past the rectangle's width and height, so without the
    // adjustment its right and bottom edges would fall outside the widget.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
  }

  // The window manager moves it where it can; without one it follows the
  // pointer itself.
  void mousePressEvent(QMouseEvent* event) override {
    if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    event->accept();
    const bool managed = windowHandle() != nullptr && windowHandle()->startSystemMove();
    // The offset is pointer minus corner: grabbed at (1110, 30) with the panel at (1100, 20) it is
    // (10, 10), and a pointer at (1200, 130) then puts the panel at (1190, 120).
    grab_offset_ = managed ? std::nullopt : std::optional(event->globalPosition().toPoint() - pos());
  }

  void mouseMoveEvent(QMouseEvent* event) override {
    // A move event names no single button, so the set of held buttons is asked.
    if (!grab_offset_ || !event->buttons().testFlag(Qt::LeftButton)) return QWidget::mouseMoveEvent(event);
    move(event->globalPosition().toPoint() - *grab_offset_);
  }

  void mouseReleaseEvent(QMouseEvent* event) override {
    grab_offset_.reset();
    QWidget::mouseReleaseEvent(event);
  }

  void closeEvent(QCloseEvent* event) override {
    QWidget::closeEvent(event);
    if (event->isAccepted() && willClose) willClose();
  }
};

}  // namespace

QPoint WakeWindow::placement(const QRect& available) {
  // QRect::right() is one less than x plus width, so the edge is summed here. A space 1440 wide
  // starting at 0 gives 1440 - 320 - 20 = 1100.
  return {available.x() + available.width() - width - margin, available.y() + margin};
}

WakeWindow::WakeWindow(std::function<void()> onDismiss, Published<VoiceState>& voice)
    : on_dismiss_(std::move(onDismiss)) {
  auto* const panel = new WakePanel;
  panel->setFixedSize(width, height);
  panel->willClose = [this] { dismissOnce(); };
  auto* const label = new QLabel(QString::fromUtf8(listeningText), panel);
  label->setGeometry(label_frame);
  label->setWordWrap(true);
  label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  if (const QScreen* const screen = QGuiApplication::primaryScreen()) {
    panel->move(placement(screen->availableGeometry()));
  }
  window_ = panel;
  panel->show();
  panel->raise();
  // This comes last because the current state is delivered first, and its handler may need
  // window_.
  cancellable_ = voice.observe([this](const VoiceState& state) { handleVoiceState(state); });
}

WakeWindow::~WakeWindow() {
  // Ends the states first, so that none reaches an object being taken apart.
  cancellable_.disconnect();
  auto* const panel = static_cast<WakePanel*>(window_);
  // It may be closing right now, with this in its close handler.
  panel->willClose = nullptr;
  // Hiding sends no close event, so destroying the wake window does not report a dismissal.
  // Deletion is deferred because the panel's own handler may still be on the stack.
  panel->hide();
  panel->deleteLater();
}

void WakeWindow::handleVoiceState(const VoiceState& state) {
  if (close_tracker_.shouldClose(state)) close();
}

void WakeWindow::close() {
  // The weak pointer is a local, so it can still be asked after the close handler has destroyed
  // this. If the object survives, the direct call covers a close that reported nothing; otherwise
  // dismissed_ makes it do nothing.
  const std::weak_ptr<bool> alive = alive_;
  window_->close();
  if (!alive.expired()) dismissOnce();
}

// The flag is set before the callback, so a close made from inside it returns at once. The
// callback is moved to a local, which keeps it alive while it destroys the member it came from.
void WakeWindow::dismissOnce() {
  if (dismissed_) return;
  dismissed_ = true;
  cancellable_.disconnect();
  // Last: it may destroy this.
  if (const std::function<void()> dismiss = std::move(on_dismiss_)) dismiss();
}

}  // namespace vorlix::ui
