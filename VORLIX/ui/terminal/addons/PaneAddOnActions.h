#pragma once

// The panes' add-on actions on the desktop: the copy feedback and the
// prompt-jump indicator over the pane's view, web addresses opened with the
// desktop's handler, the clipboard, the key window's agent, the
// shell-integration offer, the scrollback export's save dialog and the
// image-protocol diagnostics; and Ctrl-clicks on links and file references.
// Every pane made while it lives answers them.

#include "base/Connection.h"
#include "terminal/intel/PaneActions.h"

namespace vorlix::ui {

class PaneAddOnActions {
 public:
  // After the pasteboards are installed.
  PaneAddOnActions();
  PaneAddOnActions(const PaneAddOnActions&) = delete;
  PaneAddOnActions& operator=(const PaneAddOnActions&) = delete;

 private:
  PaneActionServices services_;
  Connection panes_;
};

}  // namespace vorlix::ui
