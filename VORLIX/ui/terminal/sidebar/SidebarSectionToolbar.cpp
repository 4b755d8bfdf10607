/*
 * Lays out one line: the title, the dot with the count when there is one to show, a stretch and
 * the caller's actions. The labels are made once, so a changed count needs a new toolbar.
 */
#include "ui/terminal/sidebar/SidebarSectionToolbar.h"

#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>

#include "terminal/sidebar/SidebarSectionText.h"
#include "ui/terminal/sidebar/SidebarText.h"

namespace vorlix::ui {
SidebarSectionToolbar::SidebarSectionToolbar(const std::string& title, std::optional<std::int64_t> count,
                                             Metrics metrics, QWidget* actions, QWidget* parent)
    : QWidget(parent) {
  auto* const row = new QHBoxLayout(this);
  row->setContentsMargins(metrics.horizontalPadding, metrics.verticalPadding, metrics.horizontalPadding,
                          metrics.verticalPadding);
  row->setSpacing(6);
  row->addWidget(sidebarLabel(QString::fromStdString(title), {.points = metrics.titleSize, .semibold = true},
                              SemanticColor::secondaryLabel));
  // Nothing comes back for a missing, zero or negative count, and then the dot is left out along
  // with the number.
  if (const std::optional<std::string> shown = sectionCountText(count)) {
    row->addWidget(sidebarLabel(QStringLiteral("·"), {.points = 11}, SemanticColor::tertiaryLabel));
    row->addWidget(
        sidebarLabel(QString::fromStdString(*shown), {.points = 10, .monospaced = true}, SemanticColor::tertiaryLabel));
  }
  // Takes the spare width, which holds the actions at the far end.
  row->addStretch(1);
  // Adding the widget to the layout makes the toolbar its parent and owner.
  if (actions != nullptr) row->addWidget(actions);
}

}  // namespace vorlix::ui
