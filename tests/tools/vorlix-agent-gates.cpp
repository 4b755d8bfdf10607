// vorlix-agent's `gates`: one page-script tool call a line through one
// registry of grants, as the tools would gate them in one run.

#include <iostream>
#include <optional>
#include <string>

#include "agent/store/AgentSessionToolGates.h"
#include "base/MainThread.h"
#include "vorlix-agent.h"

namespace vorlix_agent {

using nlohmann::json;
using vorlix::AgentSessionToolGates;

namespace {

// {"flag", "tool", "input", "session" (absent or null: no chat)}.
json gated(AgentSessionToolGates& gates, const json& call) {
  // Both checks come before the reads below, so a call with no text for its flag or tool is
  // answered with an error object and the loop goes on.
  if (!call.is_object() || !call.contains("flag") || !call["flag"].is_string() || !call.contains("tool") ||
      !call["tool"].is_string()) {
    return {{"error", "not a call: " + call.dump()}};
  }
  const std::optional<AgentSessionToolGates::Flag> flag =
      AgentSessionToolGates::flagFromRaw(call["flag"].get<std::string>());
  if (!flag) return {{"error", "unknown flag: " + call["flag"].get<std::string>()}};
  std::optional<vorlix::UUID> session;
  // No session means no chat, while one that is there but is not an id is an error, so a mistyped
  // id can't pass for a call outside any chat.
  if (const auto given = call.find("session"); given != call.end() && !given->is_null()) {
    session = given->is_string() ? vorlix::UUID::fromString(given->get<std::string>()) : std::nullopt;
    if (!session) return {{"error", "not an id: " + given->dump()}};
  }
  // A call without "input" is gated with an empty object; an input of null stays null.
  const std::optional<vorlix::AgentToolRunner::Result> refused =
      gates.gate(*flag, call["tool"].get<std::string>(), call.value("input", json::object()), session);
  // An empty result means the gate let the call through. No tool is run here; a refusal gives the
  // text and error mark the gate made.
  if (!refused) return {{"ran", true}};
  return {{"text", refused->text}, {"isError", refused->isError}};
}

}  // namespace

int gates(const Args& args) {
  if (!args.empty()) return badUsage();
  vorlix::MainThread::adopt();
  // One registry serves every line, so what it keeps from one call still counts for the next.
  AgentSessionToolGates& registry = AgentSessionToolGates::shared();
  for (std::string line; std::getline(std::cin, line);) {
    // With exceptions turned off, bad text, an empty line included, gives a discarded value that
    // is answered as an error.
    const json call = json::parse(line, nullptr, false);
    printed(call.is_discarded() ? json{{"error", "not JSON: " + line}} : gated(registry, call));
    // Flushed per line so that a driver that waits for each answer before it writes the next call
    // doesn't hang.
    std::cout.flush();
  }
  return 0;
}

}  // namespace vorlix_agent
