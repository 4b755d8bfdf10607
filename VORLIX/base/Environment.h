#pragma once

// What the application learns from the process's surroundings: environment
// variables, the user it runs as, the account database and the temporary
// folder. Code takes an Environment instead of calling getenv, so tests run
// in parallel with surroundings of their own.

#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace vorlix {

struct Environment {
  std::map<std::string, std::string, std::less<>> variables = {};
  uid_t user = 0;
  // The home folder of a user's account entry; nothing when there is none.
  std::function<std::optional<std::string>(uid_t)> accountHome = {};
  // Where shared temporary folders are made.
  std::filesystem::path temporaryRoot = "/tmp";

  // The variable's value, which may be empty; nothing when it is not set.
  std::optional<std::string_view> variable(std::string_view name) const;

  // The process's variables and real user, read once, with the account
  // database of the system.
  static const Environment& process();
};

// The home folder in the system's account database.
std::optional<std::string> accountDatabaseHome(uid_t user);

}  // namespace vorlix
