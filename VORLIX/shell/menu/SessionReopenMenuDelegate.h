#pragma once

// The Reopen Session submenu's contents, made anew each time it is about to
// open so that it always lists the store's named sessions as they are:
// newest first, each item sending "reopenNamedSession:" along the responder
// chain with the session's id. Main thread.

#include <string_view>

#include "base/Menu.h"

namespace vorlix {

class SessionStore;

class SessionReopenMenuDelegate {
 public:
  static constexpr std::string_view reopenAction = "reopenNamedSession:";
  static constexpr std::string_view emptyTitle = "No saved sessions";

  // `store` outlives the delegate.
  explicit SessionReopenMenuDelegate(const SessionStore& store) : store_(store) {}

  void menuNeedsUpdate(Menu& menu) const;

 private:
  const SessionStore& store_;
};

}  // namespace vorlix
