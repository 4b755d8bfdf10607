#include "ui/terminal/search/SurfaceSearchHistoryMenu.h"

#include <utility>

#include <QtCore/QEvent>
#include <QtWidgets/QMenu>

#include "bridge/SearchHistory.h"
#include "ui/kit/SymbolIcon.h"

namespace vorlix::ui {
namespace {

std::vector<std::string> historyEntries() {
  const SearchHistory* const history = SearchHistory::shared();
  return history != nullptr ? history->entries() : std::vector<std::string>{};
}

}  // namespace

SurfaceSearchHistoryMenu::SurfaceSearchHistoryMenu(std::function<void(const std::string&)> onPick, QWidget* parent)
    : QToolButton(parent), on_pick_(std::move(onPick)) {
  setIcon(symbolIcon("clock.arrow.circlepath"));
  setToolTip(QStringLiteral("Recent searches"));
  setAccessibleName(QStringLiteral("Recent searches"));
  setAutoRaise(true);
  setPopupMode(QToolButton::InstantPopup);
  // No menu arrow: the clock alone is the button.
  setStyleSheet(QStringLiteral("QToolButton::menu-indicator { image: none; width: 0px; }"));
  setFocusPolicy(Qt::NoFocus);
  setMenu(new QMenu(this));
  if (parent != nullptr) parent->installEventFilter(this);
  refresh();
}

bool SurfaceSearchHistoryMenu::eventFilter(QObject* watched, QEvent* event) {
  if (watched == parentWidget() && event->type() == QEvent::Show) refresh();
  return QToolButton::eventFilter(watched, event);
}

void SurfaceSearchHistoryMenu::refresh() { list(historyEntries()); }

void SurfaceSearchHistoryMenu::list(std::vector<std::string> entries) {
  entries_ = std::move(entries);
  QMenu& items = *menu();
  items.clear();
  for (std::size_t i = 0; i < entries_.size() && i < listed; ++i) {
    const std::string entry = entries_[i];
    items.addAction(QString::fromStdString(entry), this, [this, entry] { on_pick_(entry); });
  }
  items.addSeparator();
  items.addAction(QStringLiteral("Clear History"), this, [this] {
    if (SearchHistory* const history = SearchHistory::shared()) history->clear();
    entries_.clear();
    setVisible(false);
    // The menu's items go on a later turn: this one runs inside one of them.
    QMetaObject::invokeMethod(this, [this] { list({}); }, Qt::QueuedConnection);
  });
  setVisible(!entries_.empty());
}

}  // namespace vorlix::ui
