#pragma once

// vorlix-probe's tab-group close decisions, on a virtual main queue.
//
//   close-coordinator SCRIPT   one line each of
//       group G W1 W2...   a tab group G of new windows in that order, each with a controller
//                          that owns a coordinator
//       solo W             a new window in no group, likewise with a controller
//       move W G           W leaves its group and becomes G's last tab (G is made anew when
//                          it has none left)
//       request W          W's controller asks its own coordinator to close W
//       advance SECONDS    the virtual clock moves on
//       destroy W          W's controller, and so its coordinator, goes away
//     after each line "decided:" and the decisions made during it, " W=tab" or " W=window",
//     sorted by window name

#include "vorlix-probe.h"

namespace vorlix::probe {

int closeCoordinator(Arguments arguments);

}  // namespace vorlix::probe
