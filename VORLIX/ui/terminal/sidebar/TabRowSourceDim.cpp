/*
 * Puts the content under an opacity effect driven by the dragged id. The opacity is 0.5 while that
 * id equals the row's own and 1.0 otherwise, also with no drag, since an empty optional does not
 * equal a plain id.
 */
#include "ui/terminal/sidebar/TabRowSourceDim.h"

#include <QtWidgets/QGraphicsOpacityEffect>
#include <QtWidgets/QVBoxLayout>
#include <optional>

#include "terminal/sidebar/TabDragState.h"

namespace vorlix::ui {

namespace {

constexpr double draggedOpacity = 0.5;

}  // namespace

TabRowSourceDim::TabRowSourceDim(TabDragState& state, WindowId ownTabId, QWidget* content, QWidget* parent)
    : QWidget(parent), effect_(new QGraphicsOpacityEffect(this)) {
  auto* const layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(content);
  setGraphicsEffect(effect_);
  drag_id_ = state.dragId.observe([this, ownTabId](const std::optional<WindowId>& dragged) {
    effect_->setOpacity(dragged == ownTabId ? draggedOpacity : 1.0);
  });
}

double TabRowSourceDim::opacity() const { return effect_->opacity(); }

}  // namespace vorlix::ui
