/*
 * Turns a query that reads as a sentence into one palette option, whose action posts the query to
 * the agent sidebar.
 */
#include "terminal/palette/TerminalPaletteAskAgent.h"

#include "base/AppEvent.h"
#include "base/NotificationCenter.h"
#include "base/UserCharacters.h"
#include "terminal/palette/TerminalInputCommandIndex.h"

namespace vorlix::TerminalPaletteAskAgent {

std::vector<CommandOption> askAgentOptions(const std::string& query, const CommandTest& isCommand,
                                           WindowLookup window) {
  if (userCharacters(query).size() < 3 || !TerminalInputCommandIndex::classify(query, isCommand)) return {};
  CommandOptionFields fields;
  fields.commandID = "ai:ask_agent";
  fields.title = "Ask the agent: " + query;
  fields.description = "Send this to the agent sidebar instead of running it";
  fields.leadingIcon = "sparkles";
  // The query is captured by value because the option can outlive the caller's string. An empty
  // lookup posts with a null window.
  fields.action = [window = std::move(window), query] { askAgent(window ? window() : nullptr, query); };
  return {CommandOption(std::move(fields))};
}

void askAgent(const void* window, const std::string& query) {
  NotificationCenter::shared().post(rawValue(AppEvent::vorlixShowAgentSidebar), window, {{"prompt", query}});
}

}  // namespace vorlix::TerminalPaletteAskAgent
