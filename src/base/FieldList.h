#pragma once

// Field lists: comma-separated fields, each a name, a colon and a value
// ("light:Paper,dark:\"Night Sky\""). A comma inside a double-quoted part of a
// field does not separate.

#include <cstddef>
#include <optional>
#include <string_view>

#include "base/Allocator.h"
#include "base/Error.h"

namespace nimbrel::config {

class FieldList {
 public:
  explicit FieldList(std::string_view text) noexcept : text_(text) {}

  // The next field as written, quotes and escapes included; nothing once the
  // text is used up (a comma at the end makes no empty field).
  // UnclosedQuote, UnfinishedEscape (the text ends inside an escape) or
  // IllegalEscape: escapes are checked inside and outside quotes.
  [[nodiscard]] Result<std::optional<std::string_view>> next() noexcept;

 private:
  std::string_view text_;
  std::size_t position_ = 0;
};

struct Field {
  std::string_view name;
  std::string_view value;
};

// A field split at its first colon, both sides trimmed of spaces and tabs;
// nothing when it has no colon.
[[nodiscard]] std::optional<Field> splitField(std::string_view field) noexcept;

// A value of at least two bytes between double quotes, which is decoded as a
// quoted string before use.
[[nodiscard]] constexpr bool isQuoted(std::string_view value) noexcept {
  return value.size() >= 2 && value.front() == '"' && value.back() == '"';
}

// The value as written, or a quoted one decoded into memory from `allocator`
// (zero-terminated). InvalidValue when it does not decode; OutOfMemory.
[[nodiscard]] Result<std::string_view> decodeValue(std::string_view value, Allocator& allocator) noexcept;

}  // namespace nimbrel::config
