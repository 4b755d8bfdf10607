/*
 * Builds the column around one scrolling list and lends that list the drag, scroll and picker
 * state which the column itself owns.
 */
#include "ui/terminal/sidebar/TerminalSidebarTabListColumn.h"

#include <QtWidgets/QVBoxLayout>

namespace vorlix::ui {

namespace {

// A given drag controller brings its own center, so the column's drag state uses the same one as
// the controller; without a controller the shared center serves.
NotificationCenter& centerOf(const TerminalSidebarTabListContent::Services& services) {
  return services.dragController != nullptr ? services.dragController->center() : NotificationCenter::shared();
}

}  // namespace

TerminalSidebarTabListColumn::TerminalSidebarTabListColumn(std::shared_ptr<TerminalSidebarViewModel> model,
                                                           TerminalSidebarTabListContent::Services services,
                                                           QWidget* parent)
    : QWidget(parent), state_(centerOf(services)) {
  setObjectName(QStringLiteral("tab-list-column"));
  setMinimumWidth(minimumColumnWidth);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  auto* const layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  // The services are moved away only here, after the initializer list has read the center from
  // them.
  content_ = new TerminalSidebarTabListContent(std::move(model), state_, std::move(services));
  layout->addWidget(content_);
}

// The content's parts watch the state: they go before it does.
TerminalSidebarTabListColumn::~TerminalSidebarTabListColumn() { delete content_; }

}  // namespace vorlix::ui
