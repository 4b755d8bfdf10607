#pragma once

// The live pane with an id: the first in the leaves of a terminal window's
// tree, the windows in their list's order. Panes of other windows are not
// searched. Main thread.

#include <memory>

#include "base/UUID.h"

namespace vorlix {

class SurfaceViewModel;

std::shared_ptr<SurfaceViewModel> findSurfaceByID(const UUID& id);

}  // namespace vorlix
