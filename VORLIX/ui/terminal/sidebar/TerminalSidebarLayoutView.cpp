#include "ui/terminal/sidebar/TerminalSidebarLayoutView.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <QtCore/QCoreApplication>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QVBoxLayout>

#include "ui/terminal/sidebar/SidebarExpandRail.h"
#include "ui/terminal/sidebar/SidebarResizeHandle.h"

namespace vorlix::ui {
namespace {

constexpr int left_index = 0;
constexpr int content_index = 1;
constexpr int right_index = 2;

class SidebarSplitter final : public QSplitter {
 public:
  using QSplitter::QSplitter;

 protected:
  QSplitterHandle* createHandle() override { return new SidebarResizeHandle(orientation(), this); }
};

// A place of the splitter, holding at most one widget. It takes no size
// limits from what it holds: the widths are given here.
QWidget* makePlace() {
  auto* const place = new QWidget;
  auto* const layout = new QVBoxLayout(place);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSizeConstraint(QLayout::SetNoConstraint);
  place->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Expanding);
  return place;
}

}  // namespace

TerminalSidebarLayoutView::TerminalSidebarLayoutView(QWidget* sidebar, QWidget* content, QWidget* rightSidebar,
                                                     Options options, QWidget* parent)
    : SidebarArrangement(parent),
      state_(options.services),
      show_left_rail_only_(std::move(options.showLeftRailOnly)),
      splitter_(new SidebarSplitter(Qt::Horizontal)),
      rail_(new SidebarExpandRail) {
  setObjectName(QStringLiteral("sidebar-layout"));
  auto* const row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  row->addWidget(splitter_, 1);
  row->addWidget(rail_);
  splitter_->setChildrenCollapsible(false);
  splitter_->setHandleWidth(int(SidebarLayoutState::handleWidth));
  splitter_->setOpaqueResize(true);
  for (const int index : {left_index, content_index, right_index}) {
    splitter_->addWidget(makePlace());
    splitter_->setStretchFactor(index, index == content_index ? 1 : 0);
  }
  place(sidebar, left_index);
  place(content, content_index);
  place(rightSidebar, right_index);

  const auto connect = [this](SidebarResizeHandle& handle, SidebarSide side) {
    handle.onDrag = [this, side](double distance) { state_.resize(side, distance); };
    handle.onDragEnd = [this, side] { state_.saveWidth(side); };
  };
  connect(leftHandle(), SidebarSide::left);
  connect(rightHandle(), SidebarSide::right);
  QObject::connect(rail_, &QAbstractButton::pressed, this, [this] { state_.setRightSidebarCollapsed(false); });

  animation_.setDuration(int(SidebarLayoutState::collapseAnimation.count()));
  animation_.setStartValue(0.0);
  animation_.setEndValue(1.0);
  presentation_changed_ = state_.presentationChanged.connect([this](bool animated) { showState(animated); });
  showState(false);
}

SidebarResizeHandle& TerminalSidebarLayoutView::leftHandle() const {
  return *static_cast<SidebarResizeHandle*>(splitter_->handle(content_index));
}

SidebarResizeHandle& TerminalSidebarLayoutView::rightHandle() const {
  return *static_cast<SidebarResizeHandle*>(splitter_->handle(right_index));
}

void TerminalSidebarLayoutView::place(QWidget* widget, int index) {
  QWidget* const place = splitter_->widget(index);
  QWidget* const before = placed(index);
  if (before == widget) return;
  // Whatever its owner left here goes with the place's layout.
  delete before;
  if (widget == nullptr) return;
  if (index != content_index) {
    // A sidebar fills its place, however wide the state makes it.
    widget->setMinimumWidth(0);
    widget->setMaximumWidth(QWIDGETSIZE_MAX);
    widget->setSizePolicy(QSizePolicy::Ignored, widget->sizePolicy().verticalPolicy());
  }
  place->layout()->addWidget(widget);
}

QWidget* TerminalSidebarLayoutView::placed(int index) const {
  const QLayoutItem* const item = splitter_->widget(index)->layout()->itemAt(0);
  return item != nullptr ? item->widget() : nullptr;
}

QWidget* TerminalSidebarLayoutView::sidebar() const { return placed(left_index); }
QWidget* TerminalSidebarLayoutView::content() const { return placed(content_index); }
QWidget* TerminalSidebarLayoutView::rightSidebar() const { return placed(right_index); }

void TerminalSidebarLayoutView::setContent(QWidget* content) {
  place(content, content_index);
  showState(false);
}

void TerminalSidebarLayoutView::setRightSidebar(QWidget* sidebar) {
  place(sidebar, right_index);
  showState(false);
}

void TerminalSidebarLayoutView::showState(bool animated) {
  const SidebarLayoutState::Presentation& shown = state_.presentation();
  splitter_->widget(left_index)->setVisible(shown.leftSidebarVisible);
  splitter_->widget(right_index)->setVisible(shown.rightSidebarVisible);
  rail_->setVisible(shown.expandRailVisible);
  leftHandle().setActive(shown.leftHandleVisible);
  rightHandle().setActive(shown.rightHandleVisible);
  if (show_left_rail_only_) show_left_rail_only_(shown.leftShowsRailOnly);
  // The splitter takes its new width and hides the handles of hidden
  // places now, so that the widths below are given against them.
  QCoreApplication::sendPostedEvents(splitter_, QEvent::LayoutRequest);
  layout()->activate();

  animation_.stop();
  QObject::disconnect(&animation_, nullptr, this, nullptr);
  const double left = shown.leftSidebarVisible ? shown.leftWidth : 0;
  const double right = shown.rightSidebarVisible ? shown.rightWidth : 0;
  if (!animated) {
    setSideWidths(left, right);
    return;
  }
  const QList<int> from = splitter_->sizes();
  QObject::connect(&animation_, &QVariantAnimation::valueChanged, this, [this, from, left, right](const QVariant& value) {
    const double progress = value.toDouble();
    setSideWidths(from[left_index] + (left - from[left_index]) * progress,
                  from[right_index] + (right - from[right_index]) * progress);
  });
  animation_.start();
}

void TerminalSidebarLayoutView::setSideWidths(double left, double right) {
  int shown = 0;
  for (int index = 0; index < splitter_->count(); ++index) shown += splitter_->widget(index)->isHidden() ? 0 : 1;
  const int total = std::max(0, splitter_->width() - splitter_->handleWidth() * std::max(0, shown - 1));
  // A narrow window squeezes the right sidebar first, then the left one,
  // each down to its least width (narrower, their texts would be cut), to
  // leave the content the width it asks for; then the content. Only a
  // window too narrow for both sidebars squeezes the right one further.
  const int contentWanted = std::max(0, splitter_->widget(content_index)->sizeHint().width());
  int leftWidth = std::clamp(int(std::lround(left)), 0, total);
  int rightWidth = std::max(0, int(std::lround(right)));
  const auto leastOf = [](SidebarSide side, int width) {
    return std::min(width, int(std::lround(SidebarMeasures::of(side).minimumWidth)));
  };
  int excess = leftWidth + rightWidth + contentWanted - total;
  for (const auto& [side, width] : {std::pair{SidebarSide::right, &rightWidth}, std::pair{SidebarSide::left, &leftWidth}}) {
    const int cut = std::clamp(excess, 0, *width - leastOf(side, *width));
    *width -= cut;
    excess -= cut;
  }
  rightWidth = std::min(rightWidth, total - leftWidth);
  splitter_->setSizes({leftWidth, total - leftWidth - rightWidth, rightWidth});
}

void TerminalSidebarLayoutView::resizeEvent(QResizeEvent* event) {
  SidebarArrangement::resizeEvent(event);
  // The splitter spreads a change of the window's width over all three
  // until its sizes are set; the content takes all of it.
  if (!isAnimating()) {
    const SidebarLayoutState::Presentation& shown = state_.presentation();
    setSideWidths(shown.leftSidebarVisible ? shown.leftWidth : 0, shown.rightSidebarVisible ? shown.rightWidth : 0);
  }
}

QSize TerminalSidebarLayoutView::sizeHint() const {
  QWidget* const content = splitter_->widget(content_index);
  return {-1, content->sizeHint().height()};
}

}  // namespace vorlix::ui
