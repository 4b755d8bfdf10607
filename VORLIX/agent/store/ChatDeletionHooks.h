#pragma once

// The other agent stores' share of deleting a chat: each store that keeps
// something per chat (its traces, pinned tabs, scratchpad) installs the
// step that drops it, once, when it is made; deleting a chat runs every
// installed step with the chat's id, in the order installed. A step stays
// installed for as long as its connection lives. Main thread.

#include <functional>

#include "base/Connection.h"
#include "base/Signal.h"
#include "base/UUID.h"

namespace vorlix {

class ChatDeletionHooks {
 public:
  using Hook = std::function<void(const UUID& sessionId)>;

  static ChatDeletionHooks& shared();

  Connection install(Hook hook);
  void run(const UUID& sessionId) const;

 private:
  Signal<const UUID&> hooks_;
};

}  // namespace vorlix
