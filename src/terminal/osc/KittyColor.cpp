/*
 * Turns the text of an OSC 21 string into a list of colour requests and names the special colours
 * for replies. The text is split at ";", and each entry becomes a query, a set or a reset of one
 * key. A bad entry is logged and skipped, while too many requests drop the whole command. One
 * table of names serves both reading and writing, so the two directions agree.
 */
#include "terminal/osc/KittyColor.h"

#include <array>

#include "platform/log/Log.h"
#include "terminal/color/TextReading.h"
#include "terminal/osc/CommandParsers.h"
#include "terminal/osc/Tokens.h"

namespace nimbrel::terminal::kitty::color {

namespace {

// Indexed by the value of Special, so the order must be that of its enumerators.
constexpr std::array<std::string_view, 8> special_names = {
    "foreground", "background",  "selection_foreground", "selection_background",
    "cursor",     "cursor_text", "visual_bell",          "second_transparent_background",
};

}  // namespace

std::string_view specialName(Special special) noexcept { return special_names[std::size_t(special)]; }

}  // namespace nimbrel::terminal::kitty::color

namespace nimbrel::terminal::osc {

namespace {

using kitty::color::Kind;
using kitty::color::OSC;
using kitty::color::special_names;
using terminal::color::RGB;

constexpr Scope scope = "osc_kitty_color";

// Names are matched exactly, with case. Other keys must be a decimal index up to 255: "0_1" is
// entry 1, and "256" is unknown.
std::optional<Kind> keyNamed(std::string_view key) {
  for (std::size_t i = 0; i < special_names.size(); ++i) {
    if (special_names[i] == key) return kitty::color::Special(i);
  }
  const std::optional<std::uint64_t> index = terminal::color::parseUnsigned(key, 10, 255);
  if (!index) return std::nullopt;
  return kitty::color::Palette{std::uint8_t(*index)};
}

// The request of one key=value entry; none (and a warning) for a malformed one.
std::optional<OSC::Request> requestOf(std::string_view entry) {
  const std::size_t equals = entry.find('=');
  // Without a "=", find gives npos and the key is the whole entry, so "background" alone is a
  // reset.
  const std::string_view key = entry.substr(0, equals);
  if (key.empty()) {
    log(Level::warning, scope, "zero length key in kitty color protocol");
    return std::nullopt;
  }
  const std::optional<Kind> kind = keyNamed(key);
  if (!kind) {
    log(Level::warning, scope, "unknown key in kitty color protocol: {}", key);
    return std::nullopt;
  }
  // Only the value is trimmed; a space before the key makes it unknown.
  const std::string_view value = terminal::color::trimSpaces(
      equals == std::string_view::npos ? std::string_view() : entry.substr(equals + 1));
  if (value.empty()) return OSC::Reset{*kind};
  if (value == "?") return OSC::Query{*kind};
  const Result<RGB> color = RGB::parse(value);
  if (!color) {
    log(Level::warning, scope, "invalid color format in kitty color protocol: {}", value);
    return std::nullopt;
  }
  return OSC::Set{*kind, *color};
}

}  // namespace

std::optional<Command> parseKittyColorProtocol(Allocator& alloc, std::string_view text,
                                               Terminator terminator) {
  OSC command{.list = {}, .terminator = terminator};
  Tokens entries(text, ';');
  while (const std::optional<std::string_view> entry = entries.next()) {
    // Checked before the entry is read, so after 526 kept requests even an empty entry from a
    // trailing ";" drops the command. Skipped entries do not count.
    if (command.list.size() == OSC::max_requests) {
      log(Level::warning, scope, "exceeded limit for number of keys in kitty color protocol, ignoring");
      // The list has no destructor that frees it, so its storage must be released before it goes
      // out of scope.
      command.list.release(alloc);
      return std::nullopt;
    }
    const std::optional<OSC::Request> request = requestOf(*entry);
    if (!request) continue;
    // A failed append leaves the list as it was, so only this request is lost and the next entry
    // is tried.
    if (const Result<void> appended = command.list.append(alloc, *request); !appended) {
      log(Level::warning, scope, "unable to append kitty color protocol option: {}", appended.error());
    }
  }
  // The storage goes to the caller with the command, also when the list is empty.
  return command;
}

}  // namespace nimbrel::terminal::osc
