#pragma once

// The agent's sign in a tab's badges, framed to 10 by 10: nothing while
// idle, a green pulsing dot while it works, a raised hand while it waits
// for input and a red mark after an error, each with its spoken label.

#include <optional>
#include <string>

#include <QtWidgets/QWidget>

#include "terminal/runtime/AgentActivityState.h"

namespace vorlix::ui {

class AgentActivityBadge final : public QWidget {
 public:
  static constexpr int side = 10;

  AgentActivityBadge(AgentActivityState state, std::optional<std::string> reason, QWidget* parent = nullptr);

  AgentActivityState state() const { return state_; }
  const std::optional<std::string>& reason() const { return reason_; }
  // The symbol drawn, if any.
  std::optional<std::string> symbol() const;
  // The spoken label, none while idle.
  static std::optional<std::string> spokenLabel(AgentActivityState state);

 private:
  AgentActivityState state_;
  std::optional<std::string> reason_;
};

}  // namespace vorlix::ui
