#pragma once

// The "Project Order" sheet as the test control's "state" gives it, under
// "projectOrder": null while it is not open, else its "title" and "size"
// ([width, height]), its "rows" in order, each {"number", "name",
// "hidden", "pinned", "up", "down"} (the arrows' enabled states, null
// without arrows) with the centres of its arrows on the screen ("upCentre",
// "downCentre", null without), and the centre of its Done button ("done").

namespace vorlix::ui {

// Once, before the test control answers.
void addProjectOrderReadout();

}  // namespace vorlix::ui
