/*
 * Ties the enclosing scroll area to offsets stored per tab group. Showing the probe queues
 * resolveScrollView, which finds the area, puts it in the holder and connects its vertical bar.
 * From then on didScroll reports each change of the bar, and restoreOffset applies a stored offset
 * after a show or when the key page's window is activated. restoring_ tells the probe's own
 * scrolling from other changes.
 */
#include "ui/terminal/sidebar/TabListScrollProbe.h"

#include <QtCore/QEvent>
#include <QtWidgets/QScrollBar>
#include <cmath>
#include <optional>

#include "platform/WindowSystem.h"
#include "terminal/sidebar/TabListScrollOffsets.h"
#include "ui/terminal/sidebar/NSScrollViewHolder.h"

namespace vorlix::ui {

// Null `offsets` selects the shared store. A store passed in is kept by reference and must outlive
// the probe.
TabListScrollProbe::TabListScrollProbe(std::weak_ptr<NSScrollViewHolder> holder, QWidget* parent,
                                       TabListScrollOffsets* offsets)
    : QWidget(parent),
      holder_(std::move(holder)),
      offsets_(offsets != nullptr ? *offsets : TabListScrollOffsets::shared()) {
  setFixedHeight(0);
  setAttribute(Qt::WA_TransparentForMouseEvents);
}

void TabListScrollProbe::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // The scroll area holds the content by the time the list is shown, not
  // necessarily while it is being built.
  QMetaObject::invokeMethod(this, [this] { resolveScrollView(); }, Qt::QueuedConnection);
}

bool TabListScrollProbe::event(QEvent* event) {
  // A frame's activation reaches the widgets shown in it.
  if (event->type() == QEvent::WindowActivate) {
    const PlatformWindow* const window = page();
    // Pages in the background leave their lists alone until they become key.
    if (window != nullptr && window->isKey()) restoreOffset();
  }
  return QWidget::event(event);
}

void TabListScrollProbe::resolveScrollView() {
  QScrollArea* area = nullptr;
  for (QWidget* ancestor = parentWidget(); ancestor != nullptr && area == nullptr;
       ancestor = ancestor->parentWidget()) {
    area = qobject_cast<QScrollArea*>(ancestor);
  }
  if (area == nullptr) return;
  // Each show comes through here again; without this, one scroll would be reported once per
  // earlier show.
  disconnect(scrolled_);
  scroll_view_ = area;
  if (const auto holder = holder_.lock()) holder->scrollView = area;
  scrolled_ = connect(area->verticalScrollBar(), &QScrollBar::valueChanged, this,
                      [this](int offset) { didScroll(offset); });
  restoreOffset();
}

void TabListScrollProbe::didScroll(int offset) const {
  const PlatformWindow* const window = page();
  if (window == nullptr) return;
  offsets_.didScroll(window->tabGroup(), offset, window->isKey(), restoring_);
}

void TabListScrollProbe::restoreOffset() {
  const PlatformWindow* const window = page();
  const QWidget* const document = scroll_view_ ? scroll_view_->widget() : nullptr;
  // Nothing can be restored before the area is found, or after it was destroyed, when the QPointer
  // reads null.
  if (window == nullptr || scroll_view_ == nullptr) return;
  const std::optional<double> target =
      offsets_.restoreTarget(window->tabGroup(), document != nullptr ? document->height() : 0,
                             scroll_view_->viewport()->height(), scroll_view_->verticalScrollBar()->value());
  if (!target) return;
  // setValue emits valueChanged before it returns, so didScroll runs within these lines and passes
  // the flag on to the store.
  restoring_ = true;
  scroll_view_->horizontalScrollBar()->setValue(0);
  scroll_view_->verticalScrollBar()->setValue(static_cast<int>(std::lround(*target)));
  restoring_ = false;
}

// Searched anew on each call, so a page moved to another frame is seen with its current tab group.
PlatformWindow* TabListScrollProbe::page() const {
  for (QWidget* ancestor = parentWidget(); ancestor != nullptr; ancestor = ancestor->parentWidget()) {
    if (auto* const window = dynamic_cast<PlatformWindow*>(ancestor)) return window;
  }
  return nullptr;
}

}  // namespace vorlix::ui
