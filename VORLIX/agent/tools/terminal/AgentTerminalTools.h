#pragma once

// The bodies of the tools that read a terminal pane and type into it:
// read_terminal, send_keys, terminal_press_enter, terminal_press_key and
// run_command. Each aims at its pane through terminal targeting, then the
// context's pane host, and refuses in its result. Main thread.

#include "agent/tools/AgentToolRunner.h"

namespace vorlix::AgentTerminalTools {

Task<AgentToolRunner::Result> readTerminal(AgentToolRunner::Invocation invocation);
Task<AgentToolRunner::Result> sendKeys(AgentToolRunner::Invocation invocation);
Task<AgentToolRunner::Result> pressEnter(AgentToolRunner::Invocation invocation);
Task<AgentToolRunner::Result> pressKey(AgentToolRunner::Invocation invocation);
Task<AgentToolRunner::Result> runCommand(AgentToolRunner::Invocation invocation);

}  // namespace vorlix::AgentTerminalTools
