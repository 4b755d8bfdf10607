#pragma once

// How the launch and the termination name their steps in the log.

#include <string>
#include <string_view>
#include <vector>

namespace vorlix {

// The names joined by ", ".
inline std::string joinedStepNames(const std::vector<std::string_view>& names) {
  std::string text;
  for (const std::string_view name : names) {
    if (!text.empty()) text += ", ";
    text += name;
  }
  return text;
}

}  // namespace vorlix
