/*
 * Keeps a thin line at the top edge of a row. An event filter on the row keeps the two equally
 * wide, while the drop index, the dragged id and setDisplayedIndex() all lead to follow(), the one
 * place that decides whether the line is lit.
 */
#include "ui/terminal/sidebar/TabRowDropIndicator.h"

#include <QtCore/QEvent>
#include <QtGui/QPainter>

#include "terminal/sidebar/TabDragState.h"
#include "ui/kit/KitColors.h"

namespace vorlix::ui {

namespace {

constexpr int lineHeight = 2;

}  // namespace

TabRowDropIndicator::TabRowDropIndicator(TabDragState& state, int displayedIndex, WindowId ownTabId, QWidget& row)
    : QWidget(&row), state_(state), displayed_index_(displayedIndex), own_tab_id_(ownTabId) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
  row.installEventFilter(this);
  setGeometry(0, 0, row.width(), lineHeight);
  drop_index_ = state_.dropIndex.observe([this](const auto&) { follow(); });
  drag_id_ = state_.dragId.observe([this](const auto&) { follow(); });
}

bool TabRowDropIndicator::eventFilter(QObject* watched, QEvent* event) {
  if (watched == parent() && event->type() == QEvent::Resize) {
    setGeometry(0, 0, parentWidget()->width(), lineHeight);
    raise();
  }
  // False lets the row handle its own resize as well.
  return false;
}

void TabRowDropIndicator::setDisplayedIndex(int displayedIndex) {
  displayed_index_ = displayedIndex;
  follow();
}

void TabRowDropIndicator::paintEvent(QPaintEvent*) {
  QPainter(this).fillRect(rect(), semanticColor(SemanticColor::accent, palette()));
}

void TabRowDropIndicator::follow() {
  const auto& dragged = state_.dragId.get();
  // At displayed index 2, a drop index of 2 lights the line unless the dragged id is this row's
  // own.
  lit_ = state_.dropIndex.get() == displayed_index_ && (!dragged || *dragged != own_tab_id_);
  setVisible(lit_);
  if (lit_) raise();
}

}  // namespace vorlix::ui
