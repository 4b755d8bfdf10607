#pragma once

// The login shell, home directory and name of the user the process runs as,
// for the default command and working directory of new terminals.

#include <optional>
#include <string_view>

#include "base/Allocator.h"
#include "base/Error.h"
#include "platform/Environment.h"

namespace nimbrel::passwd {

struct Entry {
  // Zero-terminated copies in the caller's allocator; an empty field of the
  // account counts as absent, as the account database means it.
  std::optional<std::string_view> shell;
  std::optional<std::string_view> home;
  std::optional<std::string_view> name;

  friend bool operator==(const Entry&, const Entry&) = default;
};

// The entry of the environment's user. A failed lookup and a user without
// an entry are logged and give an entry with nothing set; only OutOfMemory
// is an error, after which nothing stays allocated.
[[nodiscard]] Result<Entry> get(Allocator& allocator,
                                const platform::Environment& environment = platform::processEnvironment()) noexcept;

}  // namespace nimbrel::passwd
