#pragma once

// One command a project can type into its pane.

#include <optional>
#include <string>

#include "base/UUID.h"

namespace vorlix {

struct RunAction {
  UUID id;
  std::string name;
  // May hold placeholders ("${ASC_KEY_ID}") that running expands.
  std::string command;
  // A symbol's name.
  std::optional<std::string> icon;
  bool sendReturn = false;

  friend bool operator==(const RunAction&, const RunAction&) = default;
};

}  // namespace vorlix
