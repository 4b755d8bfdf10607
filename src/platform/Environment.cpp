/*
 * Answers questions about the process from the C library: environment variables, the real user and
 * account entries, the last through a base method that an implementation may override.
 */
#include "platform/Environment.h"

#include <unistd.h>

#include <cstdlib>

namespace nimbrel::platform {

namespace {

class ProcessEnvironment final : public Environment {
 public:
  std::optional<std::string_view> variable(std::string_view name) const noexcept override {
    // getenv wants a terminated name; names are short, so a small buffer is enough.
    char terminated[256];
    // 255 characters still fit with the terminator; a longer name is reported as not set.
    if (name.size() >= sizeof terminated) return std::nullopt;
    name.copy(terminated, name.size());
    terminated[name.size()] = '\0';
    const char* const value = std::getenv(terminated);
    if (value == nullptr) return std::nullopt;
    // The view points at getenv's own storage, so changing the variable can invalidate it.
    return value;
  }

  uid_t user() const noexcept override { return getuid(); }
};

}  // namespace

int Environment::lookUpAccount(uid_t user, ::passwd& entry, std::span<char> buffer, ::passwd*& found) const noexcept {
  return getpwuid_r(user, &entry, buffer.data(), buffer.size(), &found);
}

const Environment& processEnvironment() noexcept {
  static const ProcessEnvironment environment;
  return environment;
}

}  // namespace nimbrel::platform
