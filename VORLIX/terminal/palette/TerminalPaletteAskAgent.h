#pragma once

// The palette's offer to send a typed sentence to the window's agent
// instead of running it.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "terminal/palette/CommandOption.h"

namespace vorlix::TerminalPaletteAskAgent {

using CommandTest = std::function<bool(std::string_view)>;
// The window whose agent sidebar should take the prompt, looked up when the
// option runs; null when the pane has none.
using WindowLookup = std::function<const void*()>;

// One "Ask the agent" option for a query of at least 3 characters that reads
// as natural language; none otherwise.
std::vector<CommandOption> askAgentOptions(const std::string& query, const CommandTest& isCommand,
                                           WindowLookup window);

// Posts "vorlix.showAgentSidebar" from the window with the query as "prompt".
void askAgent(const void* window, const std::string& query);

}  // namespace vorlix::TerminalPaletteAskAgent
