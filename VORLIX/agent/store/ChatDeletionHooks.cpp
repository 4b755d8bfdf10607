#include "agent/store/ChatDeletionHooks.h"

#include "base/MainThread.h"

namespace vorlix {

ChatDeletionHooks& ChatDeletionHooks::shared() {
  static ChatDeletionHooks hooks;
  return hooks;
}

void ChatDeletionHooks::install(Hook hook) {
  assertMainThread("ChatDeletionHooks::install");
  hooks_.push_back(std::move(hook));
}

void ChatDeletionHooks::run(const UUID& chatId) const {
  assertMainThread("ChatDeletionHooks::run");
  for (const Hook& hook : hooks_) hook(chatId);
}

}  // namespace vorlix
