#pragma once

// The test control's commands on the focused pane's output and record:
//   {"cmd":"tap","action":"start"}  a reader of the pane's raw output, in
//                                   place of any earlier one
//   {"cmd":"tap","action":"read"}   {"bytes": B}: what the reader received
//                                   since it started or was last read, base64
//   {"cmd":"pane-record"}           {"record": R}: the pane's restorable state
//   {"cmd":"queue","text":T}        puts T in the pane's command queue, typed
//                                   with Return when its shell reports the
//                                   command before finished; "stopOnError":
//                                   true drops it and the rest after a failure
//   {"cmd":"pane-action","action":A} performs the action A (an action id
//                                   such as "exportScrollback:") that other
//                                   parts added to the pane

namespace vorlix::ui {

// Once, before the test control answers.
void addPaneOutputCommands();

}  // namespace vorlix::ui
