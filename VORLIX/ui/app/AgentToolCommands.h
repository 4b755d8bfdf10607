#pragma once

// Test control: {"cmd":"agentTool","name","input","approved","paneId"?}
// runs the tool as the agent does, with the context of the front terminal
// window (pinned to the pane when one is given), and answers {"ok":true,
// "text","isError","replaySurfaceId"}. A tool that acts runs only when the
// request says it was approved; otherwise {"ok":false,"error":"needs
// approval"} and nothing runs.

namespace vorlix::ui {

void addAgentToolCommands();

}  // namespace vorlix::ui
