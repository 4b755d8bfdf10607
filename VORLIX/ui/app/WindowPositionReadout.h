#pragma once

// Where the next terminal window opens, as the test control reads it:
// "lastPosition", the frame the last moved or resized window left in the
// defaults, or null.

namespace vorlix::ui {

// Once, before the test control answers.
void addWindowPositionReadout();

}  // namespace vorlix::ui
