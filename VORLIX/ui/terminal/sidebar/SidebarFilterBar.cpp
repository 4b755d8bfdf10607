/*
 * Ties a line edit to a text owned elsewhere, in both directions: edits are written to the owner,
 * and the owner's changes are written back into the field. A comparison on each side ends the loop
 * once both hold the same text. Focus requests travel separately, as notifications that carry a
 * surface's raw value, and are heard only between a show and the next hide.
 */
#include "ui/terminal/sidebar/SidebarFilterBar.h"

#include <QtGui/QKeyEvent>
#include <utility>

#include "ui/kit/SymbolIcon.h"
#include "ui/terminal/windows/TabPage.h"

namespace vorlix::ui {

SidebarFilterBar::SidebarFilterBar(Published<std::string>& text, const QString& placeholder,
                                   SidebarFilterSurface surface, QWidget* parent)
    : QLineEdit(parent), text_(text), surface_(surface) {
  setPlaceholderText(placeholder);
  setClearButtonEnabled(true);
  addAction(symbolIcon("magnifyingglass"), QLineEdit::LeadingPosition);
  QFont small = font();
  small.setPointSizeF(11);
  setFont(small);
  setAttribute(Qt::WA_MacSmallSize);
  // Every edit, the clear button's included.
  connect(this, &QLineEdit::textChanged, this, [this](const QString& now) {
    std::string typed = now.toStdString();
    // Text that has just come from the owner is equal here and is not sent back.
    if (typed != text_.get()) text_.set(std::move(typed));
  });
  // Copied in only when it differs, so that the caret and selection stay.
  owner_text_ = text_.observe([this](const std::string& owner) {
    const QString shown = QString::fromStdString(owner);
    if (shown != QLineEdit::text()) setText(shown);
  });
}

void SidebarFilterBar::requestFocus(SidebarFilterSurface surface) {
  UserInfo info;
  info.set(std::string(sidebarFilterSurfaceKey), std::string(rawValue(surface)));
  NotificationCenter::shared().post(sidebarFilterFocusRequest, nullptr, info);
}

void SidebarFilterBar::keyPressEvent(QKeyEvent* event) {
  // Escape with a modifier held is left to the line edit like other keys.
  if (event->key() != Qt::Key_Escape || event->modifiers() != Qt::NoModifier) return QLineEdit::keyPressEvent(event);
  // Only the owner's text is set; the observer made in the constructor then empties the field.
  text_.set("");
  if (QWidget* const focused = window()->focusWidget()) focused->clearFocus();
  event->accept();
}

void SidebarFilterBar::showEvent(QShowEvent* event) {
  QLineEdit::showEvent(event);
  // Dropping the old subscription first leaves just one, even when two show events come without a
  // hide between them.
  focus_requests_.removeAll();
  focus_requests_.observe(sidebarFilterFocusRequest, nullptr,
                          [this](const Notification& note) { focusRequested(note.userInfo); });
}

void SidebarFilterBar::hideEvent(QHideEvent* event) {
  focus_requests_.removeAll();
  QLineEdit::hideEvent(event);
}

void SidebarFilterBar::focusRequested(const UserInfo& info) {
  const std::optional<std::string> raw = info.get<std::string>(sidebarFilterSurfaceKey);
  // A missing entry, one that is not a string, or another surface's name ends the request here.
  if (!raw || sidebarFilterSurfaceFromRaw(*raw) != surface_) return;
  if (isInFrontWindow()) setFocus(Qt::OtherFocusReason);
}

bool SidebarFilterBar::isInFrontWindow() const {
  // The nearest enclosing page decides; only a field outside any page falls back on its window
  // being active.
  for (const QWidget* widget = parentWidget(); widget != nullptr; widget = widget->parentWidget()) {
    if (const auto* const page = dynamic_cast<const TabPage*>(widget)) return page->isKey();
  }
  return isActiveWindow();
}

}  // namespace vorlix::ui
