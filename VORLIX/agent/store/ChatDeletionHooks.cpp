#include "agent/store/ChatDeletionHooks.h"

#include <utility>

namespace vorlix {

ChatDeletionHooks& ChatDeletionHooks::shared() {
  // Never destroyed: stores made at launch hold their connections to the end.
  static ChatDeletionHooks* const hooks = new ChatDeletionHooks();
  return *hooks;
}

Connection ChatDeletionHooks::install(Hook hook) { return hooks_.connect(std::move(hook)); }

void ChatDeletionHooks::run(const UUID& sessionId) const { hooks_.emit(sessionId); }

}  // namespace vorlix
