#pragma once

// The application's open modal dialog as the test control's "state" gives
// it, under "modal": {"title", "message", "informative", "buttons": [...],
// "rows": [{"id", "title", "count", "checked", "badge"}]}, the rows those of
// the quit dialog's running items; null while none is open. An
// application-modal dialog and a sheet on a window both count.

namespace vorlix::ui {

// Once, before the test control answers.
void addModalReadout();

}  // namespace vorlix::ui
