#pragma once

// A tab's close confirmation as the test control reads it: under "alert"
// the sheet on the tab's page ({"message", "informative", "buttons"}), or
// null while none is up.

namespace vorlix::ui {

// Once, before the test control answers.
void addAlertReadout();

}  // namespace vorlix::ui
