/*
 * Shows one pane floating in the middle of a window's content, over a drop shadow, and toggles it.
 * The overlay and its shadow are siblings under the content, so the overlay has to carry the
 * shadow along when it moves, shows, hides or is destroyed. `toggleFloatingPane` finds an existing
 * overlay among the content's children and makes a new one only when there is none, so a hidden
 * pane keeps its state.
 */
#include "ui/terminal/windows/FloatingPane.h"

#include <QtCore/QEvent>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QGraphicsDropShadowEffect>
#include <utility>

#include "ui/surface/SurfaceView.h"

namespace vorlix::ui {
namespace {

constexpr double shadow_opacity = 0.45;
constexpr double shadow_blur = 16;
constexpr QPointF shadow_offset{0, 8};

// Both the pane's mask and the shadow's shape come from here, so their corners agree.
QPainterPath roundedRect(const QRect& rect) {
  QPainterPath path;
  path.addRoundedRect(rect, FloatingPaneOverlay::cornerRadius, FloatingPaneOverlay::cornerRadius);
  return path;
}

// The rounded shape the shadow falls from, hidden under the overlay.
class FloatingPaneShadow final : public QWidget {
 public:
  explicit FloatingPaneShadow(QWidget& content) : QWidget(&content) {
    // The shadow is a widget of its own over the content, and clicks on it must reach what lies
    // beneath.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* const effect = new QGraphicsDropShadowEffect(this);
    QColor colour = Qt::black;
    colour.setAlphaF(shadow_opacity);
    effect->setColor(colour);
    effect->setBlurRadius(shadow_blur);
    effect->setOffset(shadow_offset);
    setGraphicsEffect(effect);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Inside the pane's clipped corners, so that none of it shows beside them.
    painter.fillPath(roundedRect(rect().adjusted(1, 1, -1, -1)), palette().window());
  }
};

// Keeps the overlay centred in its content as the content is resized.
class Centring final : public QObject {
 public:
  // Owned by the overlay, so the event filter ends with it. The first centring happens here, as no
  // resize may follow.
  Centring(FloatingPaneOverlay& overlay, QWidget& content) : QObject(&overlay), overlay_(overlay) {
    content.installEventFilter(this);
    centre(content);
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Resize) centre(static_cast<QWidget&>(*watched));
    return false;
  }

 private:
  void centre(const QWidget& content) {
    QRect frame({}, FloatingPaneOverlay::paneSize);
    // In a content of 800 by 600 a pane of 400 by 300 would land at {200, 150}. A content smaller
    // than the pane gives a negative corner, and the pane overhangs both sides alike.
    frame.moveCenter(content.rect().center());
    overlay_.move(frame.topLeft());
  }

  FloatingPaneOverlay& overlay_;
};

}  // namespace

FloatingPaneOverlay::FloatingPaneOverlay(std::shared_ptr<SurfaceViewModel> pane, QWidget& content)
    : QWidget(&content), surface_view_(new SurfaceView(std::move(pane))), shadow_(new FloatingPaneShadow(content)) {
  setFixedSize(paneSize);
  // The corners clip the pane; the overlay itself does not clip, the
  // shadow showing outside it.
  auto* const container = new QWidget;
  container->setFixedSize(paneSize);
  container->setMask(QRegion(roundedRect(QRect({}, paneSize)).toFillPolygon().toPolygon()));
  auto* const pinned = new QVBoxLayout(container);
  pinned->setContentsMargins(0, 0, 0, 0);
  pinned->addWidget(surface_view_);
  auto* const layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(container);
  shadow_->setFixedSize(paneSize);
  shadow_->hide();
  // The content owns the shadow too and may delete it before the overlay; clearing the pointer
  // keeps the destructor from deleting it twice.
  QObject::connect(shadow_, &QObject::destroyed, this, [this] { shadow_ = nullptr; });
  new Centring(*this, content);
}

FloatingPaneOverlay::~FloatingPaneOverlay() { delete shadow_; }

const QGraphicsDropShadowEffect& FloatingPaneOverlay::shadow() const {
  return static_cast<const QGraphicsDropShadowEffect&>(*shadow_->graphicsEffect());
}

void FloatingPaneOverlay::moveEvent(QMoveEvent* event) {
  // Both share a parent, so the overlay's position is valid for the shadow as it stands.
  if (shadow_ != nullptr) shadow_->move(pos());
  QWidget::moveEvent(event);
}

// `show` and `hide` come through here as well, which keeps the shadow in step. It is restacked on
// each showing, since raising the overlay alone would leave other siblings between the two.
void FloatingPaneOverlay::setVisible(bool visible) {
  QWidget::setVisible(visible);
  if (shadow_ == nullptr) return;
  shadow_->setVisible(visible);
  if (visible) shadow_->stackUnder(this);
}

FloatingPaneOverlay* floatingPaneOf(const QWidget& content) {
  for (QObject* const child : content.children()) {
    if (auto* const overlay = dynamic_cast<FloatingPaneOverlay*>(child)) return overlay;
  }
  return nullptr;
}

void toggleFloatingPane(QWidget& content, const std::function<std::shared_ptr<SurfaceViewModel>()>& make) {
  if (FloatingPaneOverlay* const overlay = floatingPaneOf(content)) {
    // `isHidden` reads the overlay's own state, so the toggle is right even while the content
    // itself isn't on screen.
    const bool show = overlay->isHidden();
    overlay->setVisible(show);
    if (show) overlay->surfaceView().setFocus(Qt::OtherFocusReason);
    return;
  }
  std::shared_ptr<SurfaceViewModel> pane = make();
  // Without a pane nothing is built, and the next toggle asks `make` again.
  if (pane == nullptr) return;
  auto* const overlay = new FloatingPaneOverlay(std::move(pane), content);
  // The shadow was added after the overlay and so lies above it until this.
  overlay->raise();
  overlay->show();
  overlay->surfaceView().setFocus(Qt::OtherFocusReason);
}

}  // namespace vorlix::ui
