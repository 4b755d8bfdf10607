#pragma once

// The explain-config action: prints the help text of one configuration key
// or one binding action, through the pager on a terminal.

#include <cstdint>
#include <optional>
#include <string_view>

#include "base/AllocatedText.h"
#include "base/Error.h"
#include "base/Writer.h"
#include "platform/ArgIterator.h"
#include "platform/Environment.h"

namespace nimbrel::cli::explainConfig {

// What the words asked for, each text the last word of its kind, copied.
struct Request {
  std::optional<AllocatedText> word;     // the last word not beginning with "-"
  std::optional<AllocatedText> option;   // "--option=NAME"
  std::optional<AllocatedText> keybind;  // "--keybind=NAME"
  bool no_pager = false;                 // "--no-pager"
};

// Reads the action's words itself: those beginning with "+" and unknown
// ones beginning with "-" are passed over. ActionHelpRequested for "-h" or
// "--help"; OutOfMemory.
[[nodiscard]] Result<Request> readWords(platform::ArgIterator& words, Allocator& allocator) noexcept;

// The help text lookups by name: a configuration key's and an action's.
struct Lookups {
  std::optional<std::string_view> (*option)(std::string_view name) noexcept;
  std::optional<std::string_view> (*action)(std::string_view name) noexcept;
};
const Lookups& helpTexts() noexcept;

// The name to explain: the keybind, else the option, else the plain word.
std::optional<std::string_view> nameToExplain(const Request& request) noexcept;

// Writes the text of `name` and a line feed, looked up among the actions for
// a keybind, among the keys for an option, among the keys and then the
// actions for a plain word: 0. Otherwise "Unknown: 'NAME'." and 1. The
// writer's error.
[[nodiscard]] Result<std::uint8_t> explain(const Request& request, std::string_view name, const Lookups& lookups,
                                           input::Writer& out) noexcept;

// The whole action on standard output, or the pager unless "--no-pager";
// without a name the usage on standard error, and 1.
[[nodiscard]] Result<std::uint8_t> run(platform::ArgIterator& words, const platform::Environment& environment) noexcept;

}  // namespace nimbrel::cli::explainConfig
