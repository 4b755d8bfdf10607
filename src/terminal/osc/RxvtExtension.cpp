#include <algorithm>

#include "platform/log/Log.h"
#include "terminal/osc/CommandParsers.h"

namespace nimbrel::terminal::osc {

// OSC 777: an rxvt extension name, ";" and its arguments. Only "notify"
// (title ";" body) is served.
std::optional<Command> parseRxvtExtension(std::span<char> text) {
  constexpr Scope scope = "osc_rxvt_extension";
  const auto name_end = std::ranges::find(text, ';');
  if (name_end == text.end()) return std::nullopt;
  const std::string_view name = asView(std::span(text.begin(), name_end));
  if (name != "notify") {
    log(Level::warning, scope, "unknown rxvt extension: {}", name);
    return std::nullopt;
  }
  const auto title_end = std::find(name_end + 1, text.end(), ';');
  if (title_end == text.end()) {
    log(Level::warning, scope, "rxvt notify extension is missing the title");
    return std::nullopt;
  }
  *title_end = 0;
  return ShowDesktopNotification{TerminatedString(asView(std::span(name_end + 1, title_end))),
                                 TerminatedString(asView(std::span(title_end + 1, text.end())))};
}

}  // namespace nimbrel::terminal::osc
