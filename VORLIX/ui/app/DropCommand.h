#pragma once

// The test control's drop onto the focused pane, as a drag from elsewhere
// would make it:
//   {"cmd":"drop","urls":[U…],"text":T,"alt":B}
//       the pane is offered, then given, data of the URLs U (encoded, as in
//       a URL list) and the plain text T, each optional, with Alt held when
//       B; {"accepted": A, "dropped": D}: whether it took the drag and the
//       drop.

namespace vorlix::ui {

// Once, before the test control answers.
void addDropCommand();

}  // namespace vorlix::ui
