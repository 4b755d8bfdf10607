#pragma once

// What a terminal window saves with the session beside its version: the
// code that restores windows installs the encoder of their state. With none
// installed a window saves its version only, and restores as nothing.

#include <optional>

#include <nlohmann/json.hpp>

namespace vorlix {

class TerminalController;

class TerminalStateEncoder {
 public:
  virtual ~TerminalStateEncoder() = default;

  // The window's state as its restoration reads it back.
  virtual nlohmann::json encode(const TerminalController& controller) const = 0;

  static TerminalStateEncoder* installed();
  // The caller keeps it alive while installed; none removes it.
  static void install(TerminalStateEncoder* encoder);
};

}  // namespace vorlix
