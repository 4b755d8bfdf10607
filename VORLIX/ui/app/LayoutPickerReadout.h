#pragma once

// The control socket's "layoutPicker" state key: whether the layout picker
// is open, its sections and its buttons with their centres on the screen.

namespace vorlix::ui {

void addLayoutPickerReadout();

}  // namespace vorlix::ui
