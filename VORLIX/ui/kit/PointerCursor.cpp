/*
 * Watches a widget's events and gives it the pointing hand while it is hovered and enabled. Enter
 * mounts the hand at once; Leave posts a delayed check that takes it away unless the hover state
 * has changed since. The modifier is a child of the widget, which owns it and through which
 * applyPointerCursor() finds it again.
 */
#include "ui/kit/PointerCursor.h"

#include <QtCore/QEvent>
#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

#include "base/MainQueue.h"

namespace vorlix::ui {

namespace {

constexpr std::chrono::milliseconds unmount_delay{400};

}  // namespace

PointerCursorModifier::PointerCursorModifier(QWidget* widget) : QObject(widget), widget_(widget) {
  widget_->installEventFilter(this);
}

bool PointerCursorModifier::eventFilter(QObject* watched, QEvent* event) {
  if (watched != widget_) return false;
  switch (event->type()) {
    case QEvent::Enter: hoverChanged(true); break;
    case QEvent::Leave: hoverChanged(false); break;
    case QEvent::EnabledChange: showCursor(); break;
    case QEvent::Hide: setMounted(false); break;
    default: break;
  }
  // False lets the widget handle the event as usual.
  return false;
}

void PointerCursorModifier::hoverChanged(bool inside) {
  // Counts exits as well as entries, so a check posted by an earlier exit no longer matches.
  ++generation_;
  if (inside) {
    setMounted(true);
    return;
  }
  // A later hover moves the generation on, and the check lets the hand be.
  const std::uint32_t left = generation_;
  // The QPointer is null if the widget took its modifier with it during the delay.
  MainQueue::shared().postAfter(unmount_delay, [modifier = QPointer(this), left] {
    if (modifier && modifier->generation_ == left) modifier->setMounted(false);
  });
}

void PointerCursorModifier::setMounted(bool mounted) {
  mounted_ = mounted;
  showCursor();
}

void PointerCursorModifier::showCursor() {
  // mounted_ outlives a disabling, so enabling the widget again brings the hand back without a new
  // hover.
  if (mounted_ && widget_->isEnabled()) {
    widget_->setCursor(Qt::PointingHandCursor);
  } else {
    widget_->unsetCursor();
  }
}

PointerCursorModifier& applyPointerCursor(QWidget* widget) {
  if (auto* const existing = widget->findChild<PointerCursorModifier*>(QString(), Qt::FindDirectChildrenOnly)) {
    return *existing;
  }
  return *new PointerCursorModifier(widget);
}

}  // namespace vorlix::ui

#include "moc_PointerCursor.cpp"
