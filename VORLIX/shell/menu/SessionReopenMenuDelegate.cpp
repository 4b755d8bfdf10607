/*
 * Refills the given menu from a copy of the stored named sessions, or with one disabled line when
 * there are none.
 */
#include "shell/menu/SessionReopenMenuDelegate.h"

#include <algorithm>
#include <vector>

#include "terminal/session/SessionStore.h"

namespace vorlix {

void SessionReopenMenuDelegate::menuNeedsUpdate(Menu& menu) const {
  menu.items.clear();
  // Stored oldest first; sessions saved at one moment keep that order.
  std::vector<TerminalSession> sessions = store_.named.get();
  // Sessions saved at 3, 5 and 5 come out as 5, 5, 3, the two fives in their stored order.
  std::ranges::stable_sort(sessions, std::ranges::greater(), &TerminalSession::savedAt);
  if (sessions.empty()) {
    menu.add({.title = std::string(emptyTitle), .enabled = false});
    return;
  }
  for (TerminalSession& session : sessions) {
    // The name can be moved out because `sessions` is a local copy.
    menu.add({.title = std::move(session.name),
              .action = std::string(reopenAction),
              .target = MenuItemTarget::responderChain,
              .representedObject = session.id});
  }
}

}  // namespace vorlix
