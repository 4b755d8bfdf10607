/*
 * Stacks a pane's surface with its banner, number badge and drop highlight, and turns a pane
 * dropped on it into an operation. Changes of focus, numbering or broadcast lead to
 * refreshOverlays, which reads the shared state again. Drag events go through nextDropState into
 * drop_state_. Both paths end in placeOverlays, the one place that sets geometry and stacking. A
 * drop decodes its pane at once but runs the action later on the main queue.
 */
#include "ui/terminal/splits/TerminalSplitLeaf.h"

#include <QtCore/QMimeData>
#include <QtCore/QPointer>
#include <QtGui/QDropEvent>
#include <QtGui/QPainter>

#include "base/MainQueue.h"
#include "bridge/App.h"
#include "bridge/FocusedSurface.h"
#include "bridge/SurfaceViewModel.h"
#include "terminal/splits/PaneNumberingStore.h"
#include "terminal/splits/PaneOverlays.h"
#include "terminal/windows/BaseTerminalController.h"
#include "terminal/windows/BroadcastMembership.h"
#include "ui/kit/KitColors.h"
#include "ui/surface/SurfaceGrabHandle.h"
#include "ui/surface/SurfaceOverlays.h"
#include "ui/surface/SurfaceRepresentable.h"
#include "ui/surface/SurfaceScrollView.h"
#include "ui/surface/SurfaceView.h"
#include "ui/terminal/splits/BroadcastBannerView.h"
#include "ui/terminal/splits/InspectableSurface.h"
#include "ui/terminal/splits/PaneNumberBadge.h"
#include "ui/terminal/splits/SplitDivider.h"

namespace vorlix::ui {
namespace {

constexpr int badgeInset = 6;

const QString& paneMimeType() {
  static const QString type = QString::fromLatin1(SurfaceViewModel::transferMimeType);
  return type;
}

// The accent colour at 30 % over the half of the pane a drop would fill.
class DropHighlight final : public QWidget {
 public:
  // The highlight lies over the surface while shown, so the mouse has to pass through it.
  explicit DropHighlight(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_TransparentForMouseEvents); }

 protected:
  void paintEvent(QPaintEvent* /*event*/) override {
    QPainter(this).fillRect(rect(), withAlpha(semanticColor(SemanticColor::accent, palette()), 0.3));
  }
};

}  // namespace

// surface_view_ is built from pane_ and scroll_view_ from surface_view_, so their declaration
// order matters. The app and the focus are held by reference and must outlive the leaf.
TerminalSplitLeaf::TerminalSplitLeaf(const App& app, std::shared_ptr<SurfaceViewModel> pane, FocusedSurface& focus,
                                     Action action, QWidget* parent)
    : QWidget(parent),
      app_(app),
      pane_(std::move(pane)),
      action_(std::move(action)),
      focus_(focus),
      surface_view_(new SurfaceView(pane_)),
      scroll_view_(SurfaceRepresentable::make({}, surface_view_)),
      highlight_(new DropHighlight(this)),
      banner_(new BroadcastBannerView(this)),
      badge_(new PaneNumberBadge(this)) {
  setAccessibleName(QStringLiteral("Terminal pane"));
  inspectable_ = new InspectableSurface(app_, pane_, scroll_view_, this);
  setAcceptDrops(true);
  highlight_->hide();
  badge_->hide();
  // The pane's grab handle tells the window's panes which one is dragged.
  if (SurfaceOverlays* const overlays = SurfaceOverlays::of(*surface_view_)) {
    overlays->grabHandle().model().publishDraggingTo(&focus_);
  }
  // An empty value is unequal to the pane's id, so the flag falls back to false once no pane is
  // dragged.
  connections_.push_back(focus_.draggingSurfaceKey.observe([this](const std::optional<UUID>& dragged) {
    self_dragging_ = dragged == pane_->id;
    if (self_dragging_) apply({TerminalSplitDropEvent::Kind::selfDragStarted});
  }));
  connections_.push_back(focus_.lastFocused.changed.connect([this](const WeakSurface&) { refreshOverlays(); }));
  connections_.push_back(PaneNumberingStore::shared().generation.changed.connect([this](int) { refreshOverlays(); }));
  // Changes reach this leaf only if the membership was installed before it was built;
  // refreshOverlays looks it up afresh each time.
  if (BroadcastMembership* const membership = BroadcastMembership::installed()) {
    connections_.push_back(membership->changed.connect([this] { refreshOverlays(); }));
  }
  refreshOverlays();
}

TerminalSplitLeaf::~TerminalSplitLeaf() = default;

void TerminalSplitLeaf::setSplit(bool split) {
  // The tree view calls this for each shown leaf at every layout, so an unchanged value stops
  // here.
  if (split == split_) return;
  split_ = split;
  refreshOverlays();
}

void TerminalSplitLeaf::resetDropState() {
  // Cleared before apply, whose placeOverlays reads the flag.
  self_dragging_ = false;
  apply({TerminalSplitDropEvent::Kind::leave});
}

std::optional<QRect> TerminalSplitLeaf::highlight() const {
  // isHidden reads the highlight's own state, so the answer holds even while the leaf is not on
  // screen, when isVisible would be false.
  if (highlight_->isHidden()) return std::nullopt;
  return highlight_->geometry();
}

void TerminalSplitLeaf::useConfig(const Config& config) {
  if (SurfaceOverlays* const overlays = SurfaceOverlays::of(*surface_view_)) overlays->useConfig(config);
}

void TerminalSplitLeaf::refreshOverlays() {
  // An expired reference locks to null, which is unequal to pane_, so no pane then counts as last
  // focused.
  const bool lastFocused = focus_.lastFocused.get().lock() == pane_;
  if (SurfaceOverlays* const overlays = SurfaceOverlays::of(*surface_view_)) {
    overlays->setSplit(split_);
    overlays->setLastFocused(lastFocused);
  }
  const std::shared_ptr<BaseTerminalController> controller = BaseTerminalController::controllerForView(*pane_);
  banner_->setShown(showsBroadcastBanner(split_, controller.get(), BroadcastMembership::installed()));
  const std::optional<int> number = paneBadgeNumber(PaneNumberingStore::shared(), *pane_);
  // setNumber resizes the badge and placeOverlays positions it by its width, so the placement
  // comes last.
  if (number) badge_->setNumber(*number, lastFocused);
  badge_->setVisible(number.has_value());
  placeOverlays();
}

void TerminalSplitLeaf::placeOverlays() {
  inspectable_->setGeometry(rect());
  banner_->setGeometry(0, 0, width(), banner_->sizeHint().height());
  // In a leaf 300 wide, a badge of 17 starts at 300 - 6 - 17 = 277, which leaves 6 free on the
  // right.
  badge_->move(width() - badgeInset - badge_->width(), badgeInset);
  if (drop_state_.dropping && !self_dragging_) {
    const SplitRect half = dropHighlight(*drop_state_.dropping, {double(width()), double(height())});
    highlight_->setGeometry(pixelRect(half));
    highlight_->show();
  } else {
    highlight_->hide();
  }
  // Each raise puts its widget on top, so the badge ends above the highlight and the highlight
  // above the banner.
  banner_->raise();
  highlight_->raise();
  badge_->raise();
}

void TerminalSplitLeaf::resizeEvent(QResizeEvent* /*event*/) { placeOverlays(); }

bool TerminalSplitLeaf::offersDrop(const QDropEvent& event) const {
  return !self_dragging_ && event.mimeData()->hasFormat(paneMimeType());
}

TerminalSplitDropZone TerminalSplitLeaf::zoneAt(const QPointF& at) const {
  return calculateDropZone({at.x(), at.y()}, {double(width()), double(height())});
}

void TerminalSplitLeaf::apply(TerminalSplitDropEvent event) {
  // The step's proposal is dropped here; dragMoveEvent needs it and so calls nextDropState itself.
  drop_state_ = nextDropState(drop_state_, event).state;
  placeOverlays();
}

void TerminalSplitLeaf::dragEnterEvent(QDragEnterEvent* event) {
  if (!offersDrop(*event)) return event->ignore();
  apply({TerminalSplitDropEvent::Kind::enter, zoneAt(event->position())});
  // accept keeps the action set here, while acceptProposedAction would go back to the one the
  // source proposed.
  event->setDropAction(Qt::MoveAction);
  event->accept();
}

void TerminalSplitLeaf::dragMoveEvent(QDragMoveEvent* event) {
  if (!offersDrop(*event)) return event->ignore();
  const TerminalSplitDropStep step =
      nextDropState(drop_state_, {TerminalSplitDropEvent::Kind::move, zoneAt(event->position())});
  // Stored before the proposal is looked at, so a forbidden move still brings the highlight up to
  // date.
  drop_state_ = step.state;
  placeOverlays();
  if (step.proposal == TerminalSplitDropProposal::forbidden) return event->ignore();
  event->setDropAction(Qt::MoveAction);
  event->accept();
}

void TerminalSplitLeaf::dragLeaveEvent(QDragLeaveEvent* /*event*/) { apply({TerminalSplitDropEvent::Kind::leave}); }

// The zone is the drop point's, not the last one shown.
void TerminalSplitLeaf::dropEvent(QDropEvent* event) {
  if (!offersDrop(*event)) return event->ignore();
  const TerminalSplitDropZone zone = zoneAt(event->position());
  apply({TerminalSplitDropEvent::Kind::perform});
  // Must stay alive through the decoding below, because the span only points into its buffer.
  const QByteArray bytes = event->mimeData()->data(paneMimeType());
  const auto payload = SurfaceViewModel::fromTransferData(
      app_, std::span(reinterpret_cast<const std::uint8_t*>(bytes.constData()), static_cast<std::size_t>(bytes.size())));
  event->setDropAction(Qt::MoveAction);
  event->accept();
  // The event is already accepted, so data that yields no pane still ends the drag normally and
  // merely sends no operation.
  if (!payload) return;
  // Posting lets Qt finish the drop before the tree changes, which may delete this leaf. The
  // QPointer turns null if the leaf goes first, and the captured payload keeps the dragged pane
  // alive until then.
  MainQueue::shared().post([leaf = QPointer<TerminalSplitLeaf>(this), payload = *payload, zone] {
    // A pane dropped on itself has nowhere to move.
    if (leaf == nullptr || leaf->pane_ == payload) return;
    // The owner's new tree may take this leaf away while it acts.
    const Action action = leaf->action_;
    // Calling the copy keeps the callable and its captures alive even if action_ is destroyed on
    // the way.
    action(TerminalSplitOperation{TerminalSplitOperation::Drop{payload, leaf->pane_, zone}});
  });
}

}  // namespace vorlix::ui
