/*
 * Puts a preview widget into one reusable tool-tip window and keeps the owner's token and anchor
 * in a separate state object of the same name in the outer namespace. That object computes the
 * placement and judges each pointer event, while the class here owns the window, its fade and the
 * application-wide event filter. A showing installs the filter; the filter turns Qt events into
 * the state's own kinds and hides the bubble when the state says so. Hiding removes the filter but
 * keeps the window for the next showing.
 */
#include "ui/terminal/sidebar/SidebarHoverBubble.h"

#include <QtCore/QPropertyAnimation>
#include <QtGui/QGuiApplication>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtGui/QScreen>
#include <QtWidgets/QApplication>
#include <QtWidgets/QVBoxLayout>
#include <QtWidgets/QWidget>

#include "ui/kit/KitColors.h"
#include "ui/terminal/windows/QtWindowSystem.h"

namespace vorlix::ui {
namespace {

// The frame around every preview: a rounded rectangle in the window's colour
// with a faint border of the text's.
class BubbleChrome final : public QWidget {
 public:
  BubbleChrome() : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowTransparentForInput) {
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_TranslucentBackground);
    auto* const layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
  }

  void setContent(QWidget* content) {
    QLayoutItem* const old = layout()->takeAt(0);
    if (old != nullptr) {
      // Deleting a layout item does not delete its widget, so the old preview is deleted on its
      // own. On the first call the layout is empty and takeAt gives null.
      delete old->widget();
      delete old;
    }
    // Centred at its own size, never stretched by a minimum bubble.
    static_cast<QVBoxLayout*>(layout())->addWidget(content, 0, Qt::AlignCenter);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    constexpr double radius = 8;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor border = semanticColor(SemanticColor::label, palette());
    border.setAlphaF(0.1F);
    painter.setPen(QPen(border, 1));
    painter.setBrush(palette().color(QPalette::Window));
    // A pen of width 1 is centred on its path, so the half-pixel inset keeps the border inside the
    // widget: at a width of 100 the path runs from 0.5 to 99.5 and the stroke from 0 to 100.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
  }
};

std::vector<Screen> allScreens() {
  std::vector<Screen> screens;
  for (const QScreen* const screen : QGuiApplication::screens()) screens.push_back(screenOf(*screen));
  return screens;
}

std::optional<Screen> bubbleMainScreen() {
  const QScreen* const screen = QGuiApplication::primaryScreen();
  return screen != nullptr ? std::optional(screenOf(*screen)) : std::nullopt;
}

std::optional<BubbleEvent::Kind> bubbleEventKind(const QEvent& event) {
  switch (event.type()) {
    case QEvent::MouseButtonPress:
    // Qt sends this in place of the second press of a double click.
    case QEvent::MouseButtonDblClick: return BubbleEvent::Kind::mouseDown;
    case QEvent::Wheel: return BubbleEvent::Kind::scrollWheel;
    case QEvent::MouseMove: {
      // A move with only another button held still counts as a plain move.
      const bool leftHeld = (static_cast<const QMouseEvent&>(event).buttons() & Qt::LeftButton) != 0;
      return leftHeld ? BubbleEvent::Kind::leftDragged : BubbleEvent::Kind::mouseMoved;
    }
    default: return std::nullopt;
  }
}

}  // namespace

SidebarHoverBubble::SidebarHoverBubble() {
  connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
    if (state != Qt::ApplicationActive) hide();
  });
}

SidebarHoverBubble& SidebarHoverBubble::shared() {
  // Held by a pointer that is never deleted, so no destructor runs at exit, when the application
  // object may already be gone.
  static SidebarHoverBubble* const bubble = new SidebarHoverBubble();
  return *bubble;
}

void SidebarHoverBubble::makePanel() {
  if (panel_ != nullptr) return;
  panel_ = new BubbleChrome();
  // The panel is a child of the window it was last shown on and is deleted with it. The fade is
  // the panel's child, so both pointers are cleared and the next showing builds a new pair.
  connect(panel_, &QObject::destroyed, this, [this] {
    panel_ = nullptr;
    fade_ = nullptr;
  });
  fade_ = new QPropertyAnimation(panel_, "windowOpacity", panel_);
  fade_->setDuration(100);
  fade_->setStartValue(0.0);
  fade_->setEndValue(1.0);
}

void SidebarHoverBubble::show(const UUID& token, QWidget& anchor, HoverEdge edge, QWidget* preview) {
  QWidget* const window = anchor.window();
  if (window == nullptr || !window->isVisible() || !anchor.isVisible()) {
    delete preview;
    return;
  }
  makePanel();
  auto* const chrome = static_cast<BubbleChrome*>(panel_);
  // Taken before the reparenting below, which hides the panel; a bubble coming from another window
  // counts as new and fades in.
  const bool wasShown = chrome->isVisible() && chrome->parentWidget() == window;
  if (chrome->parentWidget() != window) {
    chrome->hide();
    // The flags are passed again because setParent without them would make the panel an ordinary
    // child inside the window.
    chrome->setParent(window, chrome->windowFlags());
  }
  chrome->setContent(preview);
  const QSize natural = chrome->sizeHint();
  // Measured after the new content is in; a preview of 10 by 30 gets a bubble of 24 by 30.
  const Size size{double(std::max(natural.width(), minimumSize.width())),
                  double(std::max(natural.height(), minimumSize.height()))};
  const Rect anchorRect = toScreenCoordinates(QRect(anchor.mapToGlobal(QPoint(0, 0)), anchor.size()));
  state_.show(token, anchorRect);
  const Rect frame = vorlix::SidebarHoverBubble::placement(edge, anchorRect, size, allScreens(), bubbleMainScreen());
  chrome->setGeometry(toQtCoordinates(frame));
  if (wasShown) {
    fade_->stop();
    // A stopped fade leaves the opacity part-way, so it is set to full; going from row to row in
    // one window does not fade again.
    chrome->setWindowOpacity(1);
  } else {
    // Set before show(), so the panel does not flash at full opacity ahead of the fade.
    chrome->setWindowOpacity(0);
    chrome->show();
    chrome->raise();
    fade_->start();
  }
  watchEvents(true);
}

void SidebarHoverBubble::hide(const UUID& token) {
  // A row whose bubble has already passed to another row cannot take that one down.
  if (state_.owner() == token) hide();
}

void SidebarHoverBubble::hide() {
  state_.hide();
  watchEvents(false);
  if (panel_ != nullptr && panel_->isVisible()) {
    fade_->stop();
    panel_->hide();
  }
}

void SidebarHoverBubble::watchEvents(bool watching) {
  // Keeps installs and removals in pairs, so repeated calls to show or hide change nothing here.
  if (watching == watching_) return;
  watching_ = watching;
  if (watching) {
    qApp->installEventFilter(this);
  } else {
    qApp->removeEventFilter(this);
  }
}

bool SidebarHoverBubble::eventFilter(QObject* watched, QEvent* event) {
  // Each event reaches the filter once, through the widget it is for.
  if (!watched->isWidgetType()) return false;
  const std::optional<BubbleEvent::Kind> kind = bubbleEventKind(*event);
  if (!kind) return false;
  // Only a plain move hands over its real position; the other kinds go in with the point (0, 0).
  // The cast relies on that test, as a wheel event is no QMouseEvent.
  const QPoint global = *kind == BubbleEvent::Kind::mouseMoved
                            ? static_cast<QMouseEvent*>(event)->globalPosition().toPoint()
                            : QPoint();
  const Point location = toScreenCoordinates(QRect(global, QSize(0, 0))).origin;
  if (state_.handle(BubbleEvent{*kind, location})) hide();
  return false;
}

}  // namespace vorlix::ui
