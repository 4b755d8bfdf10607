/*
 * Turns a move with Left held on the handle into a drag and drop of the pane, and tells the model
 * how it ended. The model's changes repaint the handle, and place() follows the pane's size.
 * drag() asks the model first, builds the data and the picture, and runs the drag to its end,
 * during which other events are handled. The handle can be destroyed meanwhile, so drag() checks
 * that it still exists before it touches a member again.
 */
#include "ui/surface/SurfaceGrabHandle.h"

#include <QtCore/QMimeData>
#include <QtGui/QCursor>
#include <QtGui/QDrag>
#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <QtGui/QWindow>
#include <cmath>

#include "bridge/SurfaceViewModel.h"
#include "ui/kit/WindowZoomFactor.h"
#include "ui/surface/SurfaceView.h"

namespace vorlix::ui {
namespace {

// Notes Escape pressed while a drag runs. It is put in place from inside
// the drag's own event loop, after the filter through which the drag takes
// every key, so that it sees the keys first.
class DragEscapeWatch final : public QObject {
 public:
  explicit DragEscapeWatch(std::function<void()> pressed) : pressed_(std::move(pressed)) {
    // The zero timer fires once the drag's event loop turns; Qt asks the filter installed last
    // first. If the drag ends before that, the timer goes with this object.
    QTimer::singleShot(0, this, [this] { qApp->installEventFilter(this); });
  }
  ~DragEscapeWatch() override { qApp->removeEventFilter(this); }

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
      pressed_();
    }
    // Escape is only noted: the key goes on to the drag, which cancels itself by it.
    return false;
  }

 private:
  std::function<void()> pressed_;
};

// The drag's own picture is a window too, but one no pointer reaches.
bool overApplicationWindow(QPoint global) {
  for (const QWindow* const window : QGuiApplication::topLevelWindows()) {
    // The frame counts, so a drag ending on a title bar is still over the window.
    if (window->isVisible() && !window->flags().testFlag(Qt::WindowTransparentForInput) &&
        window->frameGeometry().contains(global)) {
      return true;
    }
  }
  return false;
}

// The screen coordinates of the logic: from the primary screen's bottom
// left, y up.
Point screenPoint(QPoint global) {
  const QScreen* const primary = QGuiApplication::primaryScreen();
  if (primary == nullptr) return {double(global.x()), double(global.y())};
  const QRect frame = primary->geometry();
  // With a primary screen of height 1080 at the origin, (300, 200) becomes (300, 880). A point on
  // a screen to the left has a negative x.
  return {double(global.x() - frame.x()), double(frame.y() + frame.height() - global.y())};
}

QMimeData* paneData(const SurfaceViewModel& pane) {
  const UUID::Bytes& bytes = pane.transferData();
  auto* const data = new QMimeData;
  // QByteArray copies the identifier's bytes, so the data outlives the pane if need be.
  data->setData(QString::fromLatin1(SurfaceViewModel::transferMimeType),
                QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size())));
  return data;
}

void showSnapshot(QDrag& drag, const QImage& snapshot, QPointF at) {
  const QSizeF points = snapshot.deviceIndependentSize();
  const Rect frame = GrabHandleModel::dragImageFrame({points.width(), points.height()}, {at.x(), at.y()});
  const qreal scale = snapshot.devicePixelRatio();
  // The frame is in points and the scaling in pixels: at a ratio of 2, a frame of 100 × 60 needs
  // 200 × 120 pixels, which the pixmap's own ratio shows as 100 × 60 again. At least 1 keeps a
  // tiny pane's picture from being empty.
  const QSize pixels(std::max(int(std::lround(frame.size.width * scale)), 1),
                     std::max(int(std::lround(frame.size.height * scale)), 1));
  QPixmap image = QPixmap::fromImage(snapshot.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
  image.setDevicePixelRatio(scale);
  drag.setPixmap(image);
  // The hot spot counts from the picture's corner: a pointer at (44, 6) and a frame from (-6, -24)
  // give (50, 30).
  drag.setHotSpot(QPoint(int(std::lround(at.x() - frame.origin.x)), int(std::lround(at.y() - frame.origin.y))));
}

// The primary colour of the pane's own appearance: light over a dark
// terminal, whatever the window's palette.
QColor glyphColour(const SurfaceViewModel& pane, const QPalette& palette) {
  const std::optional<RgbColor> background = pane.derivedConfig.get().backgroundColor;
  const QColor under = background ? QColor(background->red, background->green, background->blue)
                                  : palette.color(QPalette::Base);
  return under.lightnessF() < 0.5 ? QColor(Qt::white) : QColor(Qt::black);
}

}  // namespace

SurfaceGrabHandle::SurfaceGrabHandle(QWidget& pane, std::shared_ptr<SurfaceViewModel> model)
    : QWidget(&pane), pane_(pane), model_(std::move(model)) {
  setCursor(Qt::OpenHandCursor);
  SurfaceViewModel& m = *model_.pane();
  const auto repaint = [this](const auto&) { update(); };
  connections_.push_back(m.mouseTracker.mouseLocationInSurface.changed.connect(repaint));
  connections_.push_back(m.cursorVisibilityState.cursorVisible.changed.connect(repaint));
  connections_.push_back(model_.hovering.changed.connect(repaint));
  connections_.push_back(model_.dragging.changed.connect([this](bool dragging) {
    setCursor(dragging ? Qt::ClosedHandCursor : Qt::OpenHandCursor);
    update();
  }));
  place();
}

SurfaceGrabHandle::~SurfaceGrabHandle() = default;

// The pane in the unzoomed points the core's pointer is in.
Size SurfaceGrabHandle::paneBounds() const {
  const double zoom = zoomFactorOf(pane_);
  // At a zoom of 2, a pane 500 wide is 250 wide here.
  return {pane_.width() / zoom, pane_.height() / zoom};
}

bool SurfaceGrabHandle::glyphShown() const { return isVisible() && model_.glyphVisible(paneBounds()); }

void SurfaceGrabHandle::place() {
  const Rect frame = GrabHandleModel::frame({double(pane_.width()), double(pane_.height())});
  setGeometry(QRect(int(std::lround(frame.origin.x)), int(frame.origin.y), int(frame.size.width),
                    int(frame.size.height)));
  setVisible(model_.shown());
}

void SurfaceGrabHandle::paintEvent(QPaintEvent*) {
  if (!model_.glyphVisible(paneBounds())) return;
  QPainter painter(this);
  QFont glyphFont = font();
  glyphFont.setPointSize(10);
  glyphFont.setWeight(QFont::DemiBold);
  painter.setFont(glyphFont);
  painter.setOpacity(model_.glyphOpacity());
  painter.setPen(glyphColour(*model_.pane(), palette()));
  // The dots lie on the text's baseline, low in its box, so the box is moved up by 3.
  painter.drawText(rect().translated(0, -3), Qt::AlignCenter, QStringLiteral("…"));
}

void SurfaceGrabHandle::enterEvent(QEnterEvent*) { model_.hovering.set(true); }

void SurfaceGrabHandle::leaveEvent(QEvent*) { model_.hovering.set(false); }

// Accepting the press also makes Qt send the moves that follow to the handle while the button is
// held.
void SurfaceGrabHandle::mousePressEvent(QMouseEvent* event) { event->accept(); }

void SurfaceGrabHandle::mouseMoveEvent(QMouseEvent* event) {
  event->accept();
  if (event->buttons().testFlag(Qt::LeftButton)) drag(event->position());
}

void SurfaceGrabHandle::drag(QPointF at) {
  // Each move with Left held comes here, with no least distance; the model alone decides whether a
  // drag begins.
  if (!model_.beginDrag()) return;
  // An own reference keeps the view model alive while the drag runs, even if the pane closes.
  const std::shared_ptr<SurfaceViewModel> pane = model_.pane();
  // Qt deletes the drag once it ran.
  auto* const drag = new QDrag(this);
  drag->setMimeData(paneData(*pane));
  // Without a SurfaceView or a snapshot the drag still runs, only with no picture of the pane.
  if (auto* const view = dynamic_cast<SurfaceView*>(&pane_)) {
    if (const std::optional<QImage> snapshot = view->snapshotImage()) showSnapshot(*drag, *snapshot, at);
  }
  const QPointer<SurfaceGrabHandle> alive(this);
  Qt::DropAction result = Qt::IgnoreAction;
  {
    // The block ends the watch before the outcome is reported; its callback checks the handle too,
    // as Escape may come after the handle is gone.
    const DragEscapeWatch escape([alive] {
      if (alive != nullptr) alive->model_.escapePressed();
    });
    result = run_drag_ ? run_drag_(*drag) : drag->exec(Qt::MoveAction);
  }
  // The pane may have closed while the drag ran.
  if (alive == nullptr) return;
  const QPoint end = QCursor::pos();
  // IgnoreAction means that no target took the pane.
  model_.endDrag(result != Qt::IgnoreAction, overApplicationWindow(end), screenPoint(end));
}

}  // namespace vorlix::ui
