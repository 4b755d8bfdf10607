#pragma once

// What other stores drop when a chat is deleted: each store that keeps
// something per chat installs its step once, at launch, and the session
// store runs every step with the deleted chat's id. Main thread.

#include <functional>
#include <vector>

#include "base/UUID.h"

namespace vorlix {

class ChatDeletionHooks {
 public:
  using Hook = std::function<void(const UUID& chatId)>;

  static ChatDeletionHooks& shared();

  void install(Hook hook);
  // In the order they were installed.
  void run(const UUID& chatId) const;

 private:
  std::vector<Hook> hooks_;
};

}  // namespace vorlix
