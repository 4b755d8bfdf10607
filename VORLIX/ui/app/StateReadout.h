#pragma once

// The application's state as the test control's "state" command gives it:
// its windows with their tabs and panes, what has focus, and the keys the
// application has added at each level.

#include "ui/app/TestControl.h"

namespace vorlix::ui {

class WindowWatch;

// Key names of the objects "state" is built of, the added keys' and the
// built-in ones', so that no key is given twice.
enum class StateLevel { state, window, tab, pane };
void claimStateKey(StateLevel level, const std::string& key);

Json stateReadout(WindowWatch& windows);

// The focused pane of the active window's selected tab, if any.
QWidget* focusedPaneView(WindowWatch& windows);
// The pane of any window's tab with the id, if any.
QWidget* paneView(WindowWatch& windows, std::string_view id);

}  // namespace vorlix::ui
