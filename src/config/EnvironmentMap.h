#pragma once

// Variables added to the environment of the commands a terminal starts
// ("env = NAME=value"); they win over the ones the terminal sets itself.

#include <optional>
#include <string_view>

#include "base/Arena.h"
#include "base/ArenaArray.h"
#include "base/Error.h"
#include "base/Writer.h"

namespace nimbrel::config {

class EnvironmentMap {
 public:
  struct Entry {
    // Both zero-terminated.
    std::string_view name;
    std::string_view value;

    // "NAME=value".
    [[nodiscard]] Result<void> format(input::Writer& out) const noexcept;

    friend bool operator==(const Entry&, const Entry&) = default;
  };

  // In the order the names were first set.
  std::span<const Entry> entries() const noexcept { return entries_.items(); }

  // The value of that name, compared byte for byte.
  [[nodiscard]] std::optional<std::string_view> get(std::string_view name) const noexcept;

  // "NAME=value", both sides trimmed of white space: a new name goes to the
  // end, a known one takes the new value in its place; an empty value
  // removes the name. An empty text removes every variable. ValueRequired
  // without a text or without "="; OutOfMemory, the map unchanged.
  [[nodiscard]] Result<void> parseEntry(Arena& arena, std::optional<std::string_view> text) noexcept;

  // The same variables with the same values, in any order.
  friend bool operator==(const EnvironmentMap& a, const EnvironmentMap& b) noexcept;

 private:
  std::optional<std::size_t> indexOf(std::string_view name) const noexcept;

  ArenaArray<Entry> entries_;
};

}  // namespace nimbrel::config
