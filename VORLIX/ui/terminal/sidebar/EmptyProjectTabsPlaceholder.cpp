/*
 * Builds, once in the constructor, a column with a message over a button whose face is a plus
 * symbol and a label. A click on the button runs the caller's closure.
 */
#include "ui/terminal/sidebar/EmptyProjectTabsPlaceholder.h"

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

#include "terminal/sidebar/TabListSectionText.h"
#include "ui/terminal/sidebar/SidebarBarButton.h"
#include "ui/terminal/sidebar/SidebarSymbol.h"
#include "ui/terminal/sidebar/SidebarText.h"

namespace vorlix::ui {

// The button starts without a parent; adding it to the column at the end hands it to this widget.
EmptyProjectTabsPlaceholder::EmptyProjectTabsPlaceholder(std::function<void()> onNewTab, QWidget* parent)
    : QWidget(parent), new_tab_(new SidebarBarButton({.horizontal = 10, .vertical = 6})) {
  setObjectName(QStringLiteral("empty-project-tabs"));
  auto* const column = new QVBoxLayout(this);
  column->setContentsMargins(12, 8, 12, 8);
  column->setSpacing(8);
  column->addWidget(sidebarLabel(QString::fromStdString(TabListText::placeholderMessage()), {.points = 12},
                                 SemanticColor::secondaryLabel));
  new_tab_->setFill(SemanticColor::label, 0.06);
  new_tab_->content().addWidget(
      sidebarSymbolLabel("plus", 11, semanticColor(SemanticColor::label, palette())));
  QLabel* const title =
      sidebarLabel(QString::fromStdString(TabListText::placeholderNewTab()), {.points = 12}, SemanticColor::label);
  QFont font = title->font();
  font.setWeight(QFont::Medium);
  title->setFont(font);
  new_tab_->content().addWidget(title);
  // The stretch takes the spare width and keeps the symbol and the title together at the leading
  // edge.
  new_tab_->content().addStretch(1);
  new_tab_->setText(title->text());
  new_tab_->setAccessibleName(title->text());
  connect(new_tab_, &QAbstractButton::clicked, this, [onNewTab = std::move(onNewTab)] {
    // Calling an empty std::function would throw, so a caller may pass none.
    if (onNewTab) onNewTab();
  });
  column->addWidget(new_tab_);
}

}  // namespace vorlix::ui
