#pragma once

// The application's open modal dialog as the test control's "state" gives
// it, under "modal": {"title", "message", "informative", "buttons": [...],
// "labels": [...], "fields": [...], "rows": [{"id", "title", "count",
// "checked", "badge"}]}; null while none is open. An application-modal
// dialog and a sheet on a window both count, a message box or a dialog of
// any other kind. "labels" are its texts top to bottom; a dialog that is no
// message box has the first as its message and the second as its
// informative text. "fields" are its text fields ({"kind": "text", "text",
// "placeholder"}), check boxes ({"kind": "check", "title",
// "checked"}) and choices ({"kind": "choice", "text", "choices"}) in reading
// order; "rows" those of the quit dialog's running items.

#include "ui/app/ControlCommands.h"

namespace vorlix::ui {

// The readout of the open modal dialog, null without one.
Json modalReadout();

// Once, before the test control answers.
void addModalReadout();

}  // namespace vorlix::ui
