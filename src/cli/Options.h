#pragma once

// The options of a command-line action, read from the process's arguments.
// An action declares its options as a table of keys over the fields of its
// own record; the parser fills the fields from words of the form "--key" and
// "--key=value", wherever they stand around the action word.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <variant>

#include "base/Allocator.h"
#include "base/Error.h"
#include "config/DiagnosticList.h"
#include "platform/ArgIterator.h"

namespace nimbrel::cli::args {

// "--key" or "--key=true"; "--key=" restores the default.
struct Flag {
  bool fallback = false;
  bool value = fallback;
};

// An owned copy, zero-terminated; "--key=" makes it absent again.
struct Text {
  std::optional<std::string_view> value;
};

// One of `names`, kept as its index; "--key=" restores the default.
struct Choice {
  std::span<const std::string_view> names;
  std::optional<std::size_t> fallback;
  std::optional<std::size_t> value = fallback;
};

// Decimal, or after "0x", "0o" or "0b"; no more than `max`, and one that
// `accepts` takes when it is given. "--key=" makes it absent again.
struct Number {
  std::uint64_t max;
  bool (*accepts)(std::uint64_t) noexcept = nullptr;
  std::optional<std::uint64_t> value{};
};

struct Option {
  std::string_view key;
  std::variant<Flag*, Text*, Choice*, Number*> field;
};

struct Settings {
  // Where copied texts live; they stay until it is released.
  Allocator& memory;
  // With a list the parser collects: a bad word becomes a diagnostic there
  // and parsing goes on. Without one the first bad word is the error.
  config::DiagnosticList* diagnostics = nullptr;
  // "-h" and "--help" ask for the action's help (ActionHelpRequested)
  // unless the action takes them as its "help" flag.
  bool help_words_are_options = false;
};

// Fills the fields from the words after the program path, passing over plus
// words. ActionHelpRequested at the first help word, whatever came before it.
// Strict: InvalidField, ValueRequired, InvalidValue. Both: OutOfMemory.
[[nodiscard]] Result<void> parse(std::span<const Option> options, const Settings& settings,
                                 platform::ArgIterator words) noexcept;

}  // namespace nimbrel::cli::args
