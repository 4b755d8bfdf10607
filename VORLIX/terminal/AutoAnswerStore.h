#pragma once

// The panes whose terminal prompts are answered automatically, as the
// windows switch them on and off. The auto-answer feature registers the
// store that does the answering; until it has, the installed store is a
// stand-in that answers nothing and says so, so that no menu item can claim
// the prompts are answered. Main thread.

#include <set>
#include <string_view>

#include "base/UUID.h"

namespace vorlix {

class SurfaceViewModel;

class AutoAnswerStore {
 public:
  // Posted with the pane as sender when its setting really changed.
  static constexpr std::string_view enabledChanged = "vorlix.autoAnswer.enabledChanged";

  virtual ~AutoAnswerStore() = default;

  // False for the stand-in: nothing would answer the prompts.
  virtual bool isAvailable() const = 0;
  // The panes, by identifier, for which it is on.
  virtual std::set<UUID> enabledSurfaceIds() const = 0;
  virtual void setEnabled(bool enabled, const SurfaceViewModel& pane) = 0;
  // Forgets the panes not in `live`: closed panes keep nothing on.
  virtual void pruneSurfaceIds(const std::set<UUID>& live) = 0;

  // The registered store, else the stand-in.
  static AutoAnswerStore& shared();
  // None puts the stand-in back. The caller keeps it alive while
  // registered.
  static void registerStore(AutoAnswerStore* store);
};

}  // namespace vorlix
