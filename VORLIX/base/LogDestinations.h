#pragma once

// Where the system log sink writes: the journal, standard error, both or
// neither, read from VORLIX_LOG by the rule the core applies to NIMBREL_LOG.

#include <optional>
#include <string_view>

namespace vorlix {

struct LogDestinations {
  bool standardError = false;
  bool journal = true;

  friend bool operator==(const LogDestinations&, const LogDestinations&) = default;
};

// A boolean word ("1", "t", "T", "true", "0", "f", "F", "false") turns both
// destinations on or off; otherwise comma-separated tokens "stderr", "macos"
// (the journal), "no-stderr" and "no-macos", blanks around each ignored,
// applied left to right over the defaults. One unknown or empty token makes the
// whole value the defaults, as does an unset variable.
LogDestinations parseLogDestinations(std::optional<std::string_view> value);

}  // namespace vorlix
