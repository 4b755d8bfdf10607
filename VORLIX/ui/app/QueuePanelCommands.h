#pragma once

// The test control's hold on the Queue panel's model of the active
// terminal window, made as its right sidebar makes it and kept while the
// window lives. The request {"cmd":"panes","op":"queuePanel"[,"scope":S]
// [,"autoRun":B][,"pressEnter":B][,"stopOnError":B][,"draft":T]
// [,"enqueue":true]} sets what it gives in that order, then queues the
// draft when asked, and answers {"targetLabel":L,"entries":[{"text",
// "pane","position"}…],"abortNotice":{"exitCode","droppedCount"} or null}.
// Once the window's right sidebar is there, that model is its sidebar's.
// {"cmd":"panes","op":"showQueuePanel"} docks the active window's right
// sidebar when it has none and shows its "queue" tab; the state read-out
// then gives each tab showing the panel {"queuePanel":{"target","rows":
// [{"index" (in its pane, from 1),"text","next","badges"}…],"composer":
// [x,y,w,h] on the screen,"banner":{"title","detail"} or null}}.

#include "ui/app/TestControl.h"

namespace vorlix::ui {

// The "panes" request above when `request` is one, answered through `reply`;
// false, with `reply` untouched, for any other.
bool runQueuePanelRequest(const Json& request, TestControl::Reply& reply);
void addQueuePanelReadout();

}  // namespace vorlix::ui
