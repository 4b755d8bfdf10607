#pragma once

// A sheet on a tab's page as the test control reads it: under "alert"
// {"message", "informative", "buttons"} and "title" when it has one (for
// the clipboard question the contents stand as "informative"; for the
// project settings window its "title", the form's "fields" by name and
// under "fieldCentres" the screen point of each field in view), or null
// while none is up.

namespace vorlix::ui {

// Once, before the test control answers.
void addAlertReadout();

}  // namespace vorlix::ui
