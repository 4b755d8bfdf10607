#pragma once

// An environment for tests: the variables and the user the test gives.

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>
#include <map>
#include <optional>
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

  int lookUpAccount(uid_t user, ::passwd& entry, std::span<char> buffer, ::passwd*& found) const noexcept override {
    return accounts ? accounts(user, entry, buffer, found) : Environment::lookUpAccount(user, entry, buffer, found);
  }

  std::map<std::string, std::string, std::less<>> variables;
  uid_t uid = getuid();
  // Stands in for the account database when set.
  std::function<int(uid_t, ::passwd&, std::span<char>, ::passwd*&)> accounts;
};

// An account database holding one entry, whose texts need at least `needed`
// bytes of the caller's buffer, as a directory service's large entries do.
struct FakeAccount {
  std::string shell;
  std::string home;
  std::string name;
  std::size_t needed = 0;

  int operator()(uid_t, ::passwd& entry, std::span<char> buffer, ::passwd*& found) const {
    found = nullptr;
    if (buffer.size() < std::max(needed, shell.size() + home.size() + name.size() + 3)) return ERANGE;
    char* next = buffer.data();
    const auto place = [&next](const std::string& text) {
      char* const at = next;
      std::memcpy(at, text.c_str(), text.size() + 1);
      next += text.size() + 1;
      return at;
    };
    entry = {};
    entry.pw_shell = place(shell);
    entry.pw_dir = place(home);
    entry.pw_name = place(name);
    found = &entry;
    return 0;
  }
};

// An account database without an entry for anyone.
inline int noAccount(uid_t, ::passwd&, std::span<char>, ::passwd*& found) {
  found = nullptr;
  return 0;
}

// A user id that has no account entry, if one can be found: with HOME unset,
// such a user has no home directory.
inline std::optional<uid_t> userWithoutAccount() {
  for (uid_t user = 4'000'000'000u; user < 4'000'000'100u; ++user) {
    if (getpwuid(user) == nullptr) return user;
  }
  return std::nullopt;
}

}  // namespace nimbrel::platform::testing
