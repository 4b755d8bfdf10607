#pragma once

// Replaying a record's loading steps into another record: the argument
// source of a rebuild under a new conditional state.

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

#include "config/Args.h"
#include "config/ConditionalState.h"
#include "config/Replay.h"
#include "platform/Environment.h"

namespace nimbrel::config {

class Config;

// Whether the condition holds in `state`.
bool holds(const Condition& condition, const ConditionalState& state) noexcept;

namespace Replay {

class Iterator final : public cli::args::Source {
 public:
  // The steps stay the caller's and must not change while iterating; expand
  // steps find the home folder through `environment`.
  Iterator(Config& target, std::span<const Step> steps,
           const platform::Environment& environment = platform::processEnvironment()) noexcept
      : target_(target), steps_(steps), environment_(environment) {}

  // Passes over every conditional argument: an earlier theme's lines, in
  // place of which the target has just loaded its theme again.
  static Iterator withoutConditional(Config& target, std::span<const Step> steps,
                                     const platform::Environment& environment) noexcept {
    Iterator replay(target, steps, environment);
    replay.conditional_ = false;
    return replay;
  }

  // The next argument to apply. Expand steps are carried out on the target,
  // diagnostic steps are copied into it, and conditional arguments whose
  // conditions fail under the target's state are passed over; their
  // failures are logged, never returned.
  std::optional<std::string_view> next() noexcept override;
  // Replayed arguments have lost their file or command-line location.
  Diagnostic::Location location() const noexcept override { return Diagnostic::None{}; }
  // A conditional argument's conditions, which its new record keeps.
  std::span<const Condition> conditions() const noexcept override { return conditions_; }

 private:
  Config& target_;
  std::span<const Step> steps_;
  const platform::Environment& environment_;
  std::size_t index_ = 0;
  std::span<const Condition> conditions_;
  bool conditional_ = true;
};

}  // namespace Replay

}  // namespace nimbrel::config
