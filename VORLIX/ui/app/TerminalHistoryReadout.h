#pragma once

// Terminal history as the test control reads it: "terminalHistory", with
// the stored "mode" and "retentionDays", whether the recorder hands output
// to the history ("recording"), the folder of the files ("root") and the
// writer's "lastError", or null.

namespace vorlix::ui {

// Once, before the test control answers.
void addTerminalHistoryReadout();

}  // namespace vorlix::ui
