#pragma once

// What a pane's viewport reads, one text per row from the top, as the core
// gives it: the test control's "text" and the view tests read panes this way.

#include <string>
#include <vector>

namespace vorlix {
class SurfaceViewModel;
}

namespace vorlix::ui {

// No rows without a surface.
std::vector<std::string> viewportRows(const SurfaceViewModel& model);

}  // namespace vorlix::ui
