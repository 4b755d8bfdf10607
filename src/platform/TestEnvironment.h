#pragma once

// An environment for tests: the variables and the user the test gives.

#include <unistd.h>

#include <functional>
#include <map>
#include <string>

#include "platform/Environment.h"

namespace nimbrel::platform::testing {

class TestEnvironment final : public Environment {
 public:
  std::optional<std::string_view> variable(std::string_view name) const noexcept override {
    const auto found = variables.find(name);
    if (found == variables.end()) return std::nullopt;
    return found->second;
  }

  uid_t user() const noexcept override { return uid; }

  std::map<std::string, std::string, std::less<>> variables;
  uid_t uid = getuid();
};

}  // namespace nimbrel::platform::testing
