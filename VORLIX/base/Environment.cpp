/*
 * Reads the process's surroundings once into an Environment and looks up home folders in the
 * account database.
 */
#include "base/Environment.h"

#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

extern char** environ;

namespace vorlix {

std::optional<std::string_view> Environment::variable(std::string_view name) const {
  const auto found = variables.find(name);
  if (found == variables.end()) return std::nullopt;
  return found->second;
}

const Environment& Environment::process() {
  static const Environment environment = [] {
    Environment read{.user = ::getuid(), .accountHome = accountDatabaseHome};
    for (char** entry = environ; *entry != nullptr; ++entry) {
      const std::string_view text = *entry;
      // Splits at the first equals sign, so A=b=c gives the name A and the value b=c.
      const auto equals = text.find('=');
      if (equals == std::string_view::npos) continue;
      read.variables.emplace(text.substr(0, equals), text.substr(equals + 1));
    }
    return read;
  }();
  return environment;
}

std::optional<std::string> accountDatabaseHome(uid_t user) {
  std::vector<char> buffer(1024);
  for (;;) {
    passwd entry{};
    passwd* found = nullptr;
    const int result = ::getpwuid_r(user, &entry, buffer.data(), buffer.size(), &found);
    // ERANGE means the buffer was too small; it doubles from 1024 bytes and gives up at 1 MiB.
    if (result == ERANGE && buffer.size() < (1u << 20)) {
      buffer.resize(buffer.size() * 2);
      continue;
    }
    if (result != 0 || found == nullptr || found->pw_dir == nullptr) return std::nullopt;
    // Copied because pw_dir points into the buffer, which is freed on return.
    return std::string(found->pw_dir);
  }
}

}  // namespace vorlix
