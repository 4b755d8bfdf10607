/*
 * Picks out of a tool call's JSON input the text that would be run or typed as a command. The tool
 * name selects the key to read, and for schedules the input itself also decides whether there is a
 * command at all. Unknown tools and input of the wrong shape end in none, not in an error.
 */
#include <array>
#include <string_view>
#include <utility>

#include <nlohmann/json.hpp>

#include "agent/safety/guards/AgentCommandRules.h"
#include "base/AsciiText.h"

namespace vorlix {
namespace {

using nlohmann::json;

// Names are matched exactly; a tool missing here yields no command text.
constexpr std::array<std::pair<std::string_view, std::string_view>, 12> command_keys{{
    {"run_command", "command"},
    {"bash", "command"},
    {"run_background_job", "command"},
    {"run_in_new_tab", "command"},
    {"spawn_and_read", "command"},
    {"run_in_pane", "command"},
    {"ssh_exec", "command"},
    {"container_exec", "command"},
    {"queue_command", "command"},
    {"pane_spawn", "command"},
    {"send_keys", "text"},
    {"pane_type", "text"},
}};

// A schedule's body is a command unless its target is a prompt; without a
// target, a new schedule is a command only when it says how to type it.
bool scheduleRunsCommand(std::string_view toolName, const json& input) {
  const auto target = input.find("target");
  // A target that is not a string is treated as if it were absent.
  if (target != input.end() && target->is_string()) {
    const std::string kind = asciiLowercased(target->get<std::string>());
    return kind != "agent" && kind != "prompt" && kind != "agent_prompt";
  }
  if (toolName == "schedule_update") return true;
  // The key's presence is enough, whatever its value.
  return input.contains("press_enter") || input.contains("stop_on_error");
}

std::optional<std::string_view> commandKey(std::string_view toolName, const json& input) {
  if (toolName == "schedule_create" || toolName == "schedule_update") {
    return scheduleRunsCommand(toolName, input) ? std::optional<std::string_view>("body") : std::nullopt;
  }
  const auto found = std::ranges::find(command_keys, toolName, &std::pair<std::string_view, std::string_view>::first);
  return found == command_keys.end() ? std::nullopt : std::optional(found->second);
}

}  // namespace

std::optional<std::string> AgentCommandRules::commandText(std::string_view toolName, std::string_view inputJSON) {
  // With exceptions off, malformed JSON gives a discarded value, which is no object and so ends in
  // none below.
  const json input = json::parse(inputJSON, nullptr, false);
  if (!input.is_object()) return std::nullopt;
  const std::optional<std::string_view> key = commandKey(toolName, input);
  if (!key) return std::nullopt;
  const auto value = input.find(*key);
  if (value == input.end() || !value->is_string()) return std::nullopt;
  return value->get<std::string>();
}

}  // namespace vorlix
