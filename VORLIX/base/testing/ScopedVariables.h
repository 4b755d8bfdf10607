#pragma once

// Environment variables set (or, with nothing, unset) for a scope and put
// back after; tzset() runs both times so the C library sees each zone.

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vorlix::testing {

class ScopedVariables {
 public:
  using Assignment = std::pair<std::string, std::optional<std::string>>;

  explicit ScopedVariables(const std::vector<Assignment>& assignments) {
    for (const auto& [name, value] : assignments) {
      const char* before = std::getenv(name.c_str());
      saved_.emplace_back(name, before == nullptr ? std::nullopt : std::optional<std::string>(before));
      apply(name, value);
    }
    ::tzset();
  }
  ~ScopedVariables() {
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) apply(it->first, it->second);
    ::tzset();
  }
  ScopedVariables(const ScopedVariables&) = delete;
  ScopedVariables& operator=(const ScopedVariables&) = delete;

 private:
  static void apply(const std::string& name, const std::optional<std::string>& value) {
    if (value) {
      ::setenv(name.c_str(), value->c_str(), 1);
    } else {
      ::unsetenv(name.c_str());
    }
  }

  std::vector<Assignment> saved_;
};

}  // namespace vorlix::testing
