/*
 * Turns a NIMBREL_LOG value into a LogDestinations and defines the process-wide byte that log
 * calls read. Parsing tries the whole value as a boolean word, then passes each comma-separated
 * token to applyToken, which edits a value that started as the defaults. The result is returned,
 * not stored.
 */
#include "platform/log/LogDestinations.h"

#include "base/BooleanWords.h"

namespace nimbrel {

// Constant-initialised to 2 (journal on, standard error off), so code that logs before main
// already sees the defaults.
std::atomic<std::uint8_t> detail::log_destinations{LogDestinations{}.bits()};

namespace {

std::string_view trimSpacesAndTabs(std::string_view text) {
  constexpr std::string_view blanks = " \t";
  const auto first = text.find_first_not_of(blanks);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

// False when the token names no destination.
bool applyToken(std::string_view token, LogDestinations& destinations) {
  token = trimSpacesAndTabs(token);
  const bool on = !token.starts_with("no-");
  // Strips one prefix without trimming again, so "no- stderr" leaves " stderr", which matches
  // nothing.
  if (!on) token.remove_prefix(3);
  if (token == "stderr") {
    destinations.stderr_ = on;
  } else if (token == "macos") {
    destinations.journal = on;
  } else {
    return false;
  }
  return true;
}

}  // namespace

LogDestinations parseLogDestinations(std::optional<std::string_view> value,
                                     LogDestinations current) noexcept {
  if (!value) return current;
  if (const auto all = parseBooleanWord(*value)) return {.stderr_ = *all, .journal = *all};

  LogDestinations parsed;
  std::string_view rest = *value;
  for (;;) {
    const auto comma = rest.find(',');
    // For the last token `comma` is npos and substr takes the rest. After "stderr," the rest is
    // empty, and that empty token fails.
    if (!applyToken(rest.substr(0, comma), parsed)) return LogDestinations{};
    if (comma == std::string_view::npos) return parsed;
    rest.remove_prefix(comma + 1);
  }
}

}  // namespace nimbrel
