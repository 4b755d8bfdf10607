/*
 * Keeps the standing quit choice and its stored text in step. One table serves both directions:
 * construction turns text into a value, setBehavior a value into text.
 */
#include "shell/quit/QuitBehavior.h"

#include <array>
#include <string>
#include <utility>

#include "base/Defaults.h"

namespace vorlix {
namespace {

// The defaults hold these texts, so a renamed one makes an earlier choice load as ask.
constexpr std::array<std::pair<QuitWithRunningItemsBehavior, std::string_view>, 3> raw_values{{
    {QuitWithRunningItemsBehavior::ask, "ask"},
    {QuitWithRunningItemsBehavior::stopAll, "stopAll"},
    {QuitWithRunningItemsBehavior::leaveRunning, "leaveRunning"},
}};

QuitWithRunningItemsBehavior storedBehavior(const Defaults& defaults) {
  const std::optional<std::string> raw = defaults.stringValue(QuitBehaviorPreference::defaultsKey);
  return raw ? quitWithRunningItemsBehavior(*raw).value_or(QuitWithRunningItemsBehavior::ask)
             : QuitWithRunningItemsBehavior::ask;
}

}  // namespace

std::string_view rawValue(QuitWithRunningItemsBehavior behavior) {
  for (const auto& [value, raw] : raw_values) {
    if (value == behavior) return raw;
  }
  // Reached only by a value without a row in the table.
  return {};
}

std::optional<QuitWithRunningItemsBehavior> quitWithRunningItemsBehavior(std::string_view raw) {
  for (const auto& [value, text] : raw_values) {
    if (text == raw) return value;
  }
  return std::nullopt;
}

QuitBehaviorPreference::QuitBehaviorPreference(Defaults& defaults)
    : defaults_(defaults), behavior_(storedBehavior(defaults)) {}

QuitBehaviorPreference& QuitBehaviorPreference::shared() {
  static QuitBehaviorPreference preference(Defaults::standard());
  return preference;
}

void QuitBehaviorPreference::setBehavior(QuitWithRunningItemsBehavior behavior) {
  behavior_.set(behavior);
  // Written even when the value is the current one: choosing ask while it holds only as the
  // fallback replaces an unknown stored text with "ask".
  defaults_.set(std::string(defaultsKey), DefaultsValue(std::string(rawValue(behavior))));
}

}  // namespace vorlix
