#pragma once

// Secure keyboard entry for the whole process: each pane that shows a
// password prompt records its request with its focus, and the result is
// applied. Linux has no secure keyboard entry, so the requests are kept
// and nothing is ever claimed: `enabled` stays false. Main thread.

#include <map>

#include "base/Published.h"

namespace vorlix {

class SecureInput {
 public:
  static SecureInput& shared();

  // Each requesting pane, with whether it has keyboard focus.
  std::map<const void*, bool> scoped;
  Published<bool> enabled{false};

  void apply();
  // Forgets the pane's request, when it made one, and applies the rest.
  void removeScoped(const void* pane);
};

}  // namespace vorlix
