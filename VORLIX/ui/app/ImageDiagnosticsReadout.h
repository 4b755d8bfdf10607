#pragma once

// The control socket's "imageProtocolDiagnostics" state key: null while the
// window is closed, else {"title", "switch": {"on", "status", "at"},
// "rows": [{"title", "send"}]}, where "at" and "send" are the screen points
// (in device pixels) at the middle of the switch and of a row's "Send test".

namespace vorlix::ui {

void addImageDiagnosticsReadout();

}  // namespace vorlix::ui
