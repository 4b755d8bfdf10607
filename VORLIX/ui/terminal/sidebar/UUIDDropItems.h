#pragma once

// A Qt drop's text as a UUID drop delegate reads it.

#include <vector>

#include "terminal/sidebar/UUIDDropDelegate.h"

class QMimeData;

namespace vorlix::ui {

// One item offering every accepted type whose MIME type the drop carries;
// none when it carries none of them.
std::vector<DropItemProvider> uuidDropItems(const QMimeData* data);

}  // namespace vorlix::ui
