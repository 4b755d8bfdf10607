#pragma once

// A pane's find bar as the test control reads it: under "searchBar" its
// corner, its match counter (null when it shows none) and whether its field
// has the keyboard focus; null while the pane shows no find bar.

namespace vorlix::ui {

// Once, before the test control answers.
void addSearchBarReadout();

}  // namespace vorlix::ui
