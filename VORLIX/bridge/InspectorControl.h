#pragma once

// The inspector control notice of a pane: whether the inspector shows after
// it, by the notice's mode (toggle, show or hide).

#include <optional>

#include "base/UserInfo.h"

namespace vorlix {

// None for a notice without a mode, of another type or of no known value:
// those change nothing.
std::optional<bool> inspectorVisibleAfter(bool visible, const UserInfo& notice);

}  // namespace vorlix
