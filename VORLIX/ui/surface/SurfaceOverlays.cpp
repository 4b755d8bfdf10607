/*
 * Creates the layers over a pane and keeps them in step with it. Changes come from the view
 * model's published values and from the pane's surroundings, kept in place_inputs_: split, focus
 * and configuration. Both lead to refresh(), which works out the layout afresh, hands each layer
 * its content and ends with place(), where geometry and stacking are set; a resize needs place()
 * alone. The failure screen and the search bar are made when first needed, so their pointers may
 * be null.
 */
#include "ui/surface/SurfaceOverlays.h"

#include <QtCore/QEvent>
#include <QtGui/QPainter>
#include <utility>
#include <QtWidgets/QWidget>

#include "bridge/Config.h"
#include "bridge/SurfaceCommands.h"
#include "bridge/SurfaceViewModel.h"
#include "ui/kit/URLHoverBanner.h"
#include "ui/kit/WindowZoomFactor.h"
#include "ui/surface/BellBorderOverlay.h"
#include "ui/surface/ChildExitedMessageBar.h"
#include "ui/surface/HighlightOverlay.h"
#include "ui/surface/KeyStateIndicator.h"
#include "ui/surface/ReadonlyBadge.h"
#include "ui/surface/SurfaceErrorView.h"
#include "ui/surface/SurfaceGrabHandle.h"
#include "ui/surface/SurfaceProgressBar.h"
#include "ui/surface/SurfaceSearchOverlay.h"

namespace vorlix::ui {
namespace {

// The unfocused split pane's veil: a fill at an opacity, no clicks taken.
class DimmingLayer final : public QWidget {
 public:
  explicit DimmingLayer(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    hide();
  }

  void setFill(QColor fill, double opacity) {
    // Replaces the colour's own alpha: at an opacity of 0.3 the fill covers the pane by 30
    // percent.
    fill.setAlphaF(float(opacity));
    fill_ = fill;
    update();
  }
  QColor fill() const { return fill_; }

 protected:
  void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), fill_); }

 private:
  QColor fill_;
};

QColor qColor(const Rgba& colour) {
  return QColor::fromRgbF(float(colour.red), float(colour.green), float(colour.blue), float(colour.alpha));
}

}  // namespace

SurfaceOverlays::SurfaceOverlays(QWidget& pane, std::shared_ptr<SurfaceViewModel> model)
    : QObject(&pane),
      pane_(pane),
      model_(std::move(model)),
      progress_(new SurfaceProgressBar(&pane)),
      badge_(new ReadonlyBadge([model = std::weak_ptr(model_)] {
        // The badge holds the model weakly, so a click after the pane's model is gone does
        // nothing.
        if (const auto surface = model.lock()) performSurfaceAction(*surface, "toggleReadonly:");
      }, &pane)),
      key_state_(new KeyStateIndicator(&pane)),
      link_banner_(new URLHoverBanner(QString(), 4, 6, &pane)),
      child_exited_(new ChildExitedMessageBar(&pane)),
      bell_(new BellBorderOverlay(&pane)),
      highlight_(new HighlightOverlay(&pane)),
      dimming_(new DimmingLayer(&pane)),
      grab_handle_(new SurfaceGrabHandle(pane, model_)) {
  link_banner_->setAttribute(Qt::WA_TransparentForMouseEvents);
  link_banner_->hide();
  // The event filter sees only later focus changes, so the present state is read here.
  place_inputs_.surfaceFocus = pane.hasFocus();
  // An empty configuration supplies these two values until useConfig() is called.
  const Config none(nullptr);
  place_inputs_.secureInputIndication = none.macosSecureInputIndication();
  place_inputs_.unfocusedSplitOpacity = none.unfocusedSplitOpacity();
  SurfaceViewModel& m = *model_;
  follow(m.progressReport);
  follow(m.readonly);
  follow(m.keyTables);
  follow(m.keySequenceState.keySequence);
  follow(m.hoverUrl);
  follow(m.childExitedMessage);
  follow(m.cellSize);
  follow(m.searchState);
  follow(m.bell);
  follow(m.highlighted);
  follow(m.healthy);
  follow(m.error);
  follow(m.derivedConfig);
  // The bar takes no events: the pane's own pointer tracking says when the
  // pointer is over it.
  connections_.push_back(
      m.mouseTracker.mouseLocationInSurface.changed.connect([this](const auto& at) { followPointer(at); }));
  // Put in place before the first refresh, by which time all the layers place() touches without a
  // check exist.
  pane.installEventFilter(this);
  refresh();
}

SurfaceOverlays::~SurfaceOverlays() = default;

SurfaceOverlays* SurfaceOverlays::of(const QWidget& pane) {
  // Without a meta-object of its own it is found by its C++ type.
  for (QObject* const child : pane.children()) {
    if (auto* const overlays = dynamic_cast<SurfaceOverlays*>(child)) return overlays;
  }
  return nullptr;
}

template <typename Value>
void SurfaceOverlays::follow(Value& published) {
  // The new value is not used: refresh() reads everything again, whichever value changed.
  connections_.push_back(published.changed.connect([this](const auto&) { refresh(); }));
}

void SurfaceOverlays::setSplit(bool isSplit) {
  // Stores the new value and compares the old one, so that setting the same value again costs no
  // refresh.
  if (std::exchange(place_inputs_.isSplit, isSplit) != isSplit) refresh();
}

void SurfaceOverlays::setLastFocused(bool lastFocused) {
  if (std::exchange(place_inputs_.lastFocused, lastFocused) != lastFocused) refresh();
}

void SurfaceOverlays::useConfig(const Config& config) {
  place_inputs_.secureInputIndication = config.macosSecureInputIndication();
  place_inputs_.unfocusedSplitOpacity = config.unfocusedSplitOpacity();
  // From here on this fill is used in place of the pane's background colour.
  dimming_fill_ = qColor(config.unfocusedSplitFill());
  refresh();
}

QColor SurfaceOverlays::background() const {
  if (const std::optional<RgbColor> colour = model_->derivedConfig.get().backgroundColor) {
    return QColor(colour->red, colour->green, colour->blue);
  }
  return pane_.palette().color(QPalette::Window);
}

std::vector<std::string> SurfaceOverlays::presentNames() const {
  std::vector<std::string> names;
  for (const OverlayLayer layer : layout_.present) names.emplace_back(overlayLayerName(layer));
  return names;
}

SurfaceErrorView* SurfaceOverlays::failureScreen() const {
  // isHidden() is false while only a parent is hidden, so a failure is still reported in a window
  // that is not on screen.
  return failure_ != nullptr && !failure_->isHidden() ? failure_ : nullptr;
}

void SurfaceOverlays::refresh() {
  // The inputs are made anew from the model; the lines below put in what this object knows of the
  // pane's surroundings, which the empty configuration cannot give.
  OverlayInputs inputs = OverlayInputs::of(*model_, Config(nullptr));
  inputs.isSplit = place_inputs_.isSplit;
  inputs.surfaceFocus = place_inputs_.surfaceFocus;
  inputs.windowFocus = place_inputs_.windowFocus;
  inputs.lastFocused = place_inputs_.lastFocused;
  inputs.secureInputIndication = place_inputs_.secureInputIndication;
  inputs.unfocusedSplitOpacity = place_inputs_.unfocusedSplitOpacity;
  layout_ = overlayLayout(inputs);

  badge_->setVisible(layout_.has(OverlayLayer::readonlyBadge));
  key_state_->setKeyTables(model_->keyTables.get());
  key_state_->setKeySequence(model_->keySequenceState.keySequence.get());
  const std::optional<std::string>& url = model_->hoverUrl.get();
  link_banner_->setUrl(QString::fromStdString(url.value_or("")));
  // Qt takes only pixel sizes above zero, so otherwise the banner keeps its font.
  if (layout_.bottomBarFontSize > 0) {
    QFont font = link_banner_->font();
    font.setPixelSize(int(layout_.bottomBarFontSize));
    link_banner_->setFont(font);
  }
  link_banner_->setVisible(url.has_value());
  const bool progressShown = layout_.has(OverlayLayer::progressBar);
  // The report is dereferenced without a check, so the layout may list the bar only while a report
  // is set.
  if (progressShown) progress_->setReport(*model_->progressReport.get());
  progress_->setVisible(progressShown);
  if (layout_.bottomBarFontSize > 0) {
    QFont font = child_exited_->font();
    font.setPixelSize(int(layout_.bottomBarFontSize));
    child_exited_->setFont(font);
  }
  child_exited_->present(model_->childExitedMessage.get());
  // Comes before place(), which gives a new search bar its geometry and its height in the stack.
  followSearch();
  bell_->setBell(inputs.bell);
  highlight_->setHighlighted(inputs.highlighted);
  if (layout_.failure) {
    // Made at the first failure, then hidden and shown again rather than replaced.
    if (failure_ == nullptr) {
      failure_ = new SurfaceErrorView(*layout_.failure, background(), &pane_);
      failure_->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    failure_->present(*layout_.failure, background());
  } else if (failure_ != nullptr) {
    failure_->hide();
  }
  // The fill is set even while the layer is hidden, so it is right when the layer appears. The
  // cast holds because the constructor makes dimming_ a DimmingLayer.
  static_cast<DimmingLayer*>(dimming_)->setFill(dimming_fill_.value_or(background()), layout_.dimmingOpacity);
  dimming_->setVisible(layout_.has(OverlayLayer::dimming));
  // Last, since the banner's height depends on the font and text set above.
  place();
}

void SurfaceOverlays::followSearch() {
  const std::shared_ptr<SearchState>& search = model_->searchState.get();
  // Compared by address: another SearchState object means another search, even with equal
  // contents, and gets a bar of its own.
  if (search_bar_ != nullptr && (search == nullptr || &search_bar_->model().search() != search.get())) {
    // Later: the bar may be closing itself from one of its own handlers.
    search_bar_->hide();
    // The pointer is cleared at once, so that place() and the check below no longer meet the bar
    // that is going away.
    std::exchange(search_bar_, nullptr)->deleteLater();
  }
  if (search == nullptr || search_bar_ != nullptr) return;
  search_bar_ = new SurfaceSearchOverlay(model_, search, [model = std::weak_ptr(model_)] {
    if (const auto pane = model.lock()) pane->closeSearch();
  }, &pane_);
  // A child made after its parent was shown stays hidden until it is shown itself.
  search_bar_->show();
}

// The core's pointer is in the pane's unzoomed points.
void SurfaceOverlays::followPointer(const std::optional<Point>& location) {
  // At a zoom of 1.5 the core's (100, 20) is (150, 30) in the widget's coordinates. No location
  // counts as not hovered.
  const double zoom = zoomFactorOf(pane_);
  child_exited_->setHovered(location && child_exited_->isVisible() &&
                            child_exited_->geometry().contains(QPoint(int(location->x * zoom), int(location->y * zoom))));
}

void SurfaceOverlays::place() {
  const QRect whole = pane_.rect();
  progress_->place();
  badge_->place();
  key_state_->place();
  child_exited_->place();
  const int childExitedHeight = child_exited_->message() ? child_exited_->restingGeometry().height() : 0;
  const int bannerHeight = link_banner_->sizeHint().height();
  // The banner rests on the bar: in a pane 300 high, with a bar of 30 and a banner of 20, it
  // starts at 250. The bar's resting height is used, whatever its geometry is at the moment.
  link_banner_->setGeometry(0, whole.height() - childExitedHeight - bannerHeight, whole.width(), bannerHeight);
  if (search_bar_ != nullptr) search_bar_->place();
  for (QWidget* const layer : {static_cast<QWidget*>(bell_), static_cast<QWidget*>(highlight_), dimming_}) {
    layer->setGeometry(whole);
  }
  if (failure_ != nullptr) failure_->setGeometry(whole);
  // Bottom first: each raise puts the layer above the ones before.
  for (QWidget* const layer : {static_cast<QWidget*>(progress_), static_cast<QWidget*>(badge_),
                               static_cast<QWidget*>(key_state_), static_cast<QWidget*>(link_banner_),
                               static_cast<QWidget*>(child_exited_), static_cast<QWidget*>(search_bar_),
                               static_cast<QWidget*>(bell_),
                               static_cast<QWidget*>(highlight_), static_cast<QWidget*>(failure_), dimming_}) {
    // The search bar and the failure screen may not exist.
    if (layer != nullptr) layer->raise();
  }
  grab_handle_->place();
  // Raised after the dimming layer and the failure screen, so that the pane can be dragged from
  // under either.
  grab_handle_->raise();
}

bool SurfaceOverlays::eventFilter(QObject* watched, QEvent* event) {
  // False is returned in every case: the events are only watched, and the pane still handles them.
  if (watched != &pane_) return false;
  switch (event->type()) {
    case QEvent::Resize:
      // A new size changes no input of the layout, so the layers are only placed again.
      place();
      break;
    case QEvent::FocusIn:
    case QEvent::FocusOut:
      place_inputs_.surfaceFocus = event->type() == QEvent::FocusIn;
      refresh();
      break;
    // The pane's window became, or stopped being, the active one.
    case QEvent::WindowActivate:
    // Qt sends these to the widgets of the window as well, so a filter on the pane is enough.
    case QEvent::WindowDeactivate:
      place_inputs_.windowFocus = event->type() == QEvent::WindowActivate;
      refresh();
      break;
    default:
      break;
  }
  return false;
}

std::vector<std::string> overlayNames(const QWidget& pane) {
  const SurfaceOverlays* const overlays = SurfaceOverlays::of(pane);
  // A pane without overlays has no names, which is not an error.
  return overlays != nullptr ? overlays->presentNames() : std::vector<std::string>{};
}

}  // namespace vorlix::ui
