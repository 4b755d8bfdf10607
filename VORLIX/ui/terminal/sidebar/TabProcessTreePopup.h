#pragma once

// A tab's process tree in a popup at the right edge of the row that asked.

#include <QtWidgets/QWidget>
#include <cstdint>

#include "base/MainQueue.h"

namespace vorlix::ui {

// Shows the tree of `rootPid` beside `anchor`, or beside `hostContent` when
// the anchor is on no visible window; none when neither is shown.
QWidget* showProcessTreePopup(std::int32_t rootPid, QWidget* anchor, QWidget* hostContent,
                              MainQueue& queue = MainQueue::shared());

}  // namespace vorlix::ui
