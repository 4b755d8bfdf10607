/*
 * Hands recorded loading steps to an argument parser one argument at a time, and tests conditions
 * against a conditional state. Steps that carry no argument are carried out on the target on the
 * way to the next argument. Their effects therefore keep their recorded place among the arguments,
 * provided the caller applies each argument before it asks for another.
 */
#include "config/ReplayIterator.h"

#include <algorithm>

#include "config/Config.h"
#include "platform/log/Log.h"

namespace nimbrel::config {

namespace {

// Conditions compare with these texts exactly, so the dark theme matches "dark" but not "Dark".
std::string_view currentText(ConditionKey key, const ConditionalState& state) {
  switch (key) {
    case ConditionKey::theme:
      return state.theme == ConditionalTheme::dark ? "dark" : "light";
    case ConditionKey::os:
      return input::enumName(state.os);
  }
  return {};
}

}  // namespace

bool holds(const Condition& condition, const ConditionalState& state) noexcept {
  const bool equal = condition.value == currentText(condition.key, state);
  return condition.op == Condition::Op::eq ? equal : !equal;
}

namespace Replay {

std::optional<std::string_view> Iterator::next() noexcept {
  // The conditions belong to one argument; without this reset a plain argument after a conditional
  // one would be recorded with them.
  conditions_ = {};
  while (index_ < steps_.size()) {
    const Step& step = steps_[index_++];
    if (const auto* arg = std::get_if<Arg>(&step)) return arg->arg;
    if (std::holds_alternative<CommandMarker>(step)) return "-e";
    if (const auto* conditional = std::get_if<ConditionalArg>(&step)) {
      // Reads the state from the target when the step is met, so it must be set before the replay
      // starts. An argument with an empty list of conditions applies.
      const auto applies = [&](const Condition& c) { return holds(c, target_._conditional_state); };
      if (conditional_ && std::ranges::all_of(conditional->conditions, applies)) {
        conditions_ = conditional->conditions;
        return conditional->arg;
      }
    } else if (const auto* expand = std::get_if<Expand>(&step)) {
      // Reaches the paths set so far; those from later arguments wait for a later expand step.
      if (const Result<void> expanded = target_.expandPaths(expand->base, environment_); !expanded) {
        log(Level::warning, "config", "error expanding paths err={}", expanded.error());
      }
    } else if (const auto* diagnostic = std::get_if<DiagnosticStep>(&step)) {
      // The list copies the texts into the target's arena as it appends.
      if (const Result<void> appended = target_._diagnostics.append(diagnostic->diagnostic); !appended) {
        log(Level::warning, "config", "error appending diagnostic err={}", appended.error());
      }
    }
  }
  return std::nullopt;
}

}  // namespace Replay

}  // namespace nimbrel::config
