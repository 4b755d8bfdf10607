#pragma once

// A pane's "Search All Tabs…" opens the search window with the pane's
// selected text as the query. Holds while the connection lives.

#include "base/Connection.h"

namespace vorlix::ui {

Connection installSearchAllTabsAction();

}  // namespace vorlix::ui
