#pragma once

// The folder strip of each tab as the test control reads it: "folderStrip"
// is null while the strip is absent, else its shown path, branch (null
// without one), the paperclip's help and the pane menu's titles in order,
// dividers left out and a submenu as the list of its titles.

namespace vorlix::ui {

// Once, before the test control answers.
void addFolderStripReadout();

}  // namespace vorlix::ui
