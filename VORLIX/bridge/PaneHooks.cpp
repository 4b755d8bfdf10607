/*
 * Makes the one shared set of pane hooks on first use.
 */
#include "bridge/PaneHooks.h"

namespace vorlix {

PaneHooks& PaneHooks::shared() {
  static PaneHooks hooks;
  return hooks;
}

}  // namespace vorlix
