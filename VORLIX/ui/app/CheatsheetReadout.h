#pragma once

// The control socket's "shortcutCheatsheet" and "preferences" state keys.

namespace vorlix::ui {

class KeybindingsOverlayWindowController;

void addCheatsheetReadout(const KeybindingsOverlayWindowController& overlay);

}  // namespace vorlix::ui
