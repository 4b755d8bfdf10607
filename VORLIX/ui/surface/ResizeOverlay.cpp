/*
 * Floats a label over a pane and keeps its text, place and visibility in step with the pane's
 * model. A grid size sets the text and, if there is none yet, creates the ResizeLabelModel, whose
 * `shown` value then drives the label's visibility; losing the grid size destroys that model and
 * hides the label. Config changes and resizes of the pane feed the same model and end in place(),
 * which measures the label and moves it.
 */
#include "ui/surface/ResizeOverlay.h"

#include <QtCore/QEvent>
#include <QtWidgets/QGraphicsDropShadowEffect>
#include <cstddef>

#include "bridge/ResizeLabelModel.h"
#include "bridge/SurfaceViewModel.h"
#include "ui/surface/SurfaceView.h"

namespace vorlix::ui {
namespace {

enum class Edge : std::uint8_t { start, middle, end };

struct Placement {
  Edge horizontal;
  Edge vertical;
};

// By position, in the order of its cases.
constexpr Placement placements[] = {
    {Edge::middle, Edge::middle}, {Edge::start, Edge::start}, {Edge::middle, Edge::start}, {Edge::end, Edge::start},
    {Edge::start, Edge::end},     {Edge::middle, Edge::end},  {Edge::end, Edge::end},
};

// `room` is the pane's extent less the label's: a pane 800 wide and a label 60 wide leave 740, so
// the offsets are 0, 370 and 740.
int offsetAlong(Edge edge, int room) {
  switch (edge) {
    case Edge::start:
      return 0;
    case Edge::middle:
      return room / 2;
    case Edge::end:
      return room;
  }
  return 0;
}

}  // namespace

ResizeOverlay::ResizeOverlay(SurfaceView& pane) : QLabel(&pane), pane_(pane) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setFocusPolicy(Qt::NoFocus);
  setAutoFillBackground(false);
  setStyleSheet(QStringLiteral("QLabel { background: palette(window); color: palette(window-text);"
                               " border-radius: 4px; padding: 5px; }"));
  auto* const shadow = new QGraphicsDropShadowEffect(this);
  shadow->setBlurRadius(3);
  shadow->setOffset(0, 0);
  setGraphicsEffect(shadow);
  hide();
  // A child widget gets no event when its parent is resized, so the pane's own events are watched.
  pane_.installEventFilter(this);
  SurfaceViewModel& model = *pane_.model();
  surface_size_ = model.surfaceSize.observe([this](const std::optional<SurfaceSize>&) { surfaceSizeChanged(); });
  derived_config_ = model.derivedConfig.changed.connect([this](const DerivedConfig&) { configure(); });
  focus_instant_ = model.focusInstant.changed.connect([this](const auto& instant) {
    if (label_) label_->setFocusInstant(instant);
  });
}

ResizeOverlay::~ResizeOverlay() = default;

std::optional<QString> ResizeOverlay::shownText() const {
  if (!label_ || !label_->shown.get()) return std::nullopt;
  return text();
}

void ResizeOverlay::surfaceSizeChanged() {
  const std::optional<SurfaceSize>& size = pane_.model()->surfaceSize.get();
  if (!size) {
    // The subscription is cut before the model it listens to is destroyed.
    shown_.disconnect();
    label_.reset();
    return hide();
  }
  setText(QString::fromStdString(ResizeLabelModel::text(size->columns, size->rows)));
  // Later sizes keep the model and change only the text and the place.
  if (!label_) {
    label_ = std::make_unique<ResizeLabelModel>();
    // Focus, config and geometry are set before `shown` is observed, so the label follows a model
    // that is already set up.
    label_->setFocusInstant(pane_.model()->focusInstant.get());
    configure();
    label_->setGeometrySize({double(pane_.width()), double(pane_.height())});
    shown_ = label_->shown.observe([this](bool shown) {
      setVisible(shown);
      if (shown) raise();
    });
  }
  place();
}

void ResizeOverlay::configure() {
  if (!label_) return;
  const DerivedConfig& config = pane_.model()->derivedConfig.get();
  label_->setDuration(config.resizeOverlayDuration);
  label_->setOverlay(config.resizeOverlay);
  place();
}

void ResizeOverlay::place() {
  // Must come first: the offsets below use the label's own width and height, which change with its
  // text.
  adjustSize();
  // The config's enum value is the index, so a new position needs its entry in the table at the
  // same place; value 3 picks end and start.
  const Placement placement = placements[std::size_t(pane_.model()->derivedConfig.get().resizeOverlayPosition)];
  move(offsetAlong(placement.horizontal, pane_.width() - width()),
       offsetAlong(placement.vertical, pane_.height() - height()));
}

bool ResizeOverlay::eventFilter(QObject* watched, QEvent* event) {
  if (watched == &pane_ && event->type() == QEvent::Resize) {
    place();
    if (label_) label_->setGeometrySize({double(pane_.width()), double(pane_.height())});
  }
  return QLabel::eventFilter(watched, event);
}

}  // namespace vorlix::ui
