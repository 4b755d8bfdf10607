#pragma once

// What must happen before the QApplication exists, in order: changes to the
// environment (no thread runs yet) and to how Qt starts.

#include <optional>
#include <string>

namespace vorlix::ui {

struct EarlyStart {
  // The test control socket's path, taken out of the environment.
  std::optional<std::string> test_control;
};

EarlyStart runStepsBeforeApplication();

}  // namespace vorlix::ui
