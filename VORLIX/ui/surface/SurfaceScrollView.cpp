/*
 * Keeps a pane's scroll bar and the core's scrollback position in step. Reports arrive as
 * notifications and move the bar with its signals blocked; a move by the user comes back through
 * the bar's own signal and leaves as a binding action. Both directions restart one timer, and the
 * bar's opacity follows from that timer, hovering and dragging together. Each resize refits the
 * surface view, puts the scroller back on the right edge and sends the new size to the model.
 */
#include "ui/surface/SurfaceScrollView.h"

#include <QtCore/QEvent>
#include <QtCore/QPointer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QGraphicsOpacityEffect>
#include <QtWidgets/QScrollBar>
#include <algorithm>
#include <climits>

#include "base/MainQueue.h"
#include "base/Rgba.h"
#include "bridge/ActionNames.h"
#include "bridge/SurfaceViewModel.h"
#include "ui/kit/WindowZoomFactor.h"
#include "ui/surface/ResizeOverlay.h"
#include "ui/surface/SurfaceView.h"

namespace vorlix::ui {
namespace {

// Used by both the style sheet and the bar's geometry, which have to agree.
constexpr int scrollerWidth = 10;
// How long the scroller stays after the pane last scrolled.
constexpr int scrollingShowsMs = 1000;

// A thumb over the pane and nothing else: no arrows, no track.
QString scrollerStyle(bool light) {
  const char* const thumb = light ? "rgba(0, 0, 0, 110)" : "rgba(255, 255, 255, 110)";
  return QStringLiteral(
             "QScrollBar:vertical { background: transparent; width: %1px; margin: 0; }"
             "QScrollBar::handle:vertical { background: %2; border-radius: 4px; min-height: 24px; margin: 1px; }"
             "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }"
             "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: none; }")
      .arg(scrollerWidth)
      .arg(QLatin1String(thumb));
}

// Scrollback rows are 64-bit but a QScrollBar counts in int, so larger values stop at INT_MAX
// instead of wrapping to a negative row.
int rowOf(std::uint64_t rows) { return int(std::min<std::uint64_t>(rows, INT_MAX)); }

// Gives channels from 0 to 1, so a configured 128 becomes about 0.502. Without a configured colour
// the widget's window colour stands in.
Rgba backgroundOf(const DerivedConfig& config, const QWidget& widget) {
  if (config.backgroundColor) {
    const RgbColor& c = *config.backgroundColor;
    return {c.red / 255.0, c.green / 255.0, c.blue / 255.0};
  }
  const QColor window = widget.palette().color(QPalette::Window);
  return {window.redF(), window.greenF(), window.blueF()};
}

}  // namespace

SurfaceScrollView::SurfaceScrollView(Size contentSize, SurfaceView* surfaceView, QWidget* parent)
    : QWidget(parent),
      surface_view_(surfaceView),
      scroll_bar_(new QScrollBar(Qt::Vertical, this)),
      scroller_opacity_(new QGraphicsOpacityEffect(scroll_bar_)),
      offered_size_(contentSize) {
  // The container becomes the view's Qt parent here and so deletes it.
  surface_view_->setParent(this);
  resize_overlay_ = new ResizeOverlay(*surface_view_);
  scroll_bar_->setGraphicsEffect(scroller_opacity_);
  scroll_bar_->setFocusPolicy(Qt::NoFocus);
  scroll_bar_->setSingleStep(1);
  scroll_bar_->setRange(0, 0);
  scroll_bar_->setCursor(Qt::ArrowCursor);
  scroll_bar_->installEventFilter(this);
  scroller_opacity_->setOpacity(0);
  scrolling_.setSingleShot(true);
  scrolling_.setInterval(scrollingShowsMs);
  // A single-shot timer is no longer active when it fires, so this call hides the scroller unless
  // it is hovered or dragged.
  connect(&scrolling_, &QTimer::timeout, this, [this] { showScroller(); });
  connect(scroll_bar_, &QScrollBar::sliderPressed, this, [this] {
    scroller_.setLiveScrolling(true);
    showScroller();
  });
  connect(scroll_bar_, &QScrollBar::sliderReleased, this, [this] {
    scroller_.setLiveScrolling(false);
    showScroller();
  });
  connect(scroll_bar_, &QScrollBar::valueChanged, this, [this](int row) { userMoved(row); });
  SurfaceViewModel& model = *surface_view_->model();
  notices_.observe(Notifications::didUpdateScrollbar, &model, [this](const Notification& note) {
    if (const auto report = note.userInfo.get<Action::Scrollbar>(UserInfoKeys::scrollbar)) reported(*report);
  });
  // The work is put off to the main queue, and the container may be deleted before it runs; the
  // QPointer turns that case into a no-op. The posted code reads the configuration from the model
  // again, so it applies whatever is current by then.
  derived_config_ = model.derivedConfig.observe([this](const DerivedConfig&) {
    MainQueue::shared().post([view = QPointer(this)] {
      if (view.isNull()) return;
      view->applyScrollbarConfig();
      view->sendSize();
    });
  });
  resize(int(contentSize.width), int(contentSize.height));
}

SurfaceScrollView::~SurfaceScrollView() = default;

// The bar widget exists even when the configuration says never; it is merely hidden, and callers
// get null.
QScrollBar* SurfaceScrollView::scrollBar() const {
  return surface_view_->model()->derivedConfig.get().scrollbar == Config::Scrollbar::never ? nullptr : scroll_bar_;
}

bool SurfaceScrollView::scrollerShown() const {
  return scrollBar() != nullptr && scroller_opacity_->opacity() > 0;
}

SurfaceScrollView* SurfaceScrollView::of(const QWidget& pane) {
  return dynamic_cast<SurfaceScrollView*>(pane.parentWidget());
}

void SurfaceScrollView::setOfferedSize(Size size) { offered_size_ = size; }

QSize SurfaceScrollView::sizeHint() const { return {int(offered_size_.width), int(offered_size_.height)}; }

void SurfaceScrollView::applyScrollbarConfig() {
  const DerivedConfig& config = surface_view_->model()->derivedConfig.get();
  scroll_bar_->setVisible(config.scrollbar != Config::Scrollbar::never);
  // The threshold is exclusive: a luminance of exactly 0.5 counts as dark and gets the white
  // thumb.
  light_scroller_ = backgroundOf(config, *this).luminance() > 0.5;
  scroll_bar_->setStyleSheet(scrollerStyle(light_scroller_));
  placeScroller();
}

void SurfaceScrollView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  surface_view_->setGeometry(rect());
  placeScroller();
  sendSize();
}

void SurfaceScrollView::placeScroller() {
  scroll_bar_->setGeometry(width() - scrollerWidth, 0, scrollerWidth, height());
  scroll_bar_->raise();
}

// The scroller lies over the pane, so the content is the whole view.
void SurfaceScrollView::sendSize() {
  // The widget's size is divided by the zoom factor first, so 800 pixels at a factor of 2 are
  // offered as 400. The model hears of it only when sizeToSend yields a size.
  const double zoom = zoomFactorOf(*this);
  if (const std::optional<Size> size = ScrollerModel::sizeToSend({width() / zoom, height() / zoom})) {
    surface_view_->model()->sizeDidChange(*size);
  }
}

void SurfaceScrollView::reported(const Action::Scrollbar& scrollbar) {
  surface_view_->model()->scrollbar = scrollbar;
  // Compared before report() below replaces the stored position. The first report always counts as
  // a move; later ones do only if the row, capped at the total, differs.
  const bool moved = !scroller_.hasReport() || scroller_.value() != std::min(scrollbar.offset, scrollbar.total);
  scroller_.report(scrollbar);
  // Changing the range or value can emit valueChanged, which would reach userMoved and send the
  // core's own position back to it as a request.
  const QSignalBlocker quiet(scroll_bar_);
  scroll_bar_->setRange(0, rowOf(scroller_.maximum()));
  scroll_bar_->setPageStep(std::max(1, rowOf(scroller_.page())));
  // During a drag the thumb stays under the pointer, even when the core reports another row.
  if (!scroller_.liveScrolling()) scroll_bar_->setValue(rowOf(scroller_.value()));
  if (moved) {
    scrolling_.start();
    showScroller();
  }
}

void SurfaceScrollView::userMoved(int row) {
  // The model yields an action only when the core has to be asked, so a drag that stays on one row
  // sends nothing, yet the scroller is still kept visible.
  const std::optional<std::string> action = scroller_.userScrolled(std::uint64_t(std::max(row, 0)));
  if (action) surface_view_->model()->performBindingAction(*action);
  scrolling_.start();
  showScroller();
}

void SurfaceScrollView::showScroller() {
  // Any one of the three reasons is enough. Callers change their own part of the state first and
  // then call this, so the end of one reason cannot hide a bar that another still holds.
  const bool shown = scrolling_.isActive() || hovered_ || scroll_bar_->isSliderDown();
  scroller_opacity_->setOpacity(shown ? 1 : 0);
}

bool SurfaceScrollView::eventFilter(QObject* watched, QEvent* event) {
  if (watched == scroll_bar_ && (event->type() == QEvent::Enter || event->type() == QEvent::Leave)) {
    // The event is only observed and still goes on to the bar, whose own hover handling needs it.
    hovered_ = event->type() == QEvent::Enter;
    showScroller();
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace vorlix::ui
