/*
 * Lays the given parts out in one line, the title and subtitle stacked between the leading and
 * trailing parts, and skips those that are null.
 */
#include "ui/terminal/sidebar/SidebarListRow.h"

#include <QtWidgets/QBoxLayout>

namespace vorlix::ui {

SidebarListRow::SidebarListRow(Metrics metrics, QWidget* leading, QWidget* title, QWidget* subtitle,
                               QWidget* trailing, QWidget* parent)
    : QWidget(parent) {
  // The row takes any width on offer, while its size hint is the most height a parent layout gives
  // it.
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Maximum);
  auto* const row = new QHBoxLayout(this);
  row->setContentsMargins(metrics.horizontalPadding, metrics.verticalPadding, metrics.horizontalPadding,
                          metrics.verticalPadding);
  row->setSpacing(metrics.spacing);
  if (leading != nullptr) row->addWidget(leading, 0, metrics.verticalAlignment);
  auto* const text = new QVBoxLayout;
  text->setSpacing(metrics.innerSpacing);
  for (QWidget* const line : {title, subtitle}) {
    if (line != nullptr) text->addWidget(line, 0, Qt::AlignLeading);
  }
  row->addLayout(text);
  row->setAlignment(text, metrics.verticalAlignment);
  // Takes the spare width, which keeps the text beside the leading part and the trailing part at
  // the far end.
  row->addStretch(1);
  if (trailing != nullptr) row->addWidget(trailing, 0, metrics.verticalAlignment);
}

}  // namespace vorlix::ui
