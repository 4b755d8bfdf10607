#pragma once

// A terminal window's right sidebar, docked right of the page's content
// the first time it is asked for, over a sidebar model of the window's
// project, and kept with the page from then on. Main thread.

namespace vorlix::ui {

class TabPage;
class TerminalRightSidebarHostingView;

TerminalRightSidebarHostingView& windowRightSidebar(TabPage& page);
// None until it was asked for.
TerminalRightSidebarHostingView* existingWindowRightSidebar(const TabPage& page);

}  // namespace vorlix::ui
