#include <algorithm>

#include "platform/log/Log.h"
#include "terminal/osc/CommandParsers.h"
#include "terminal/osc/Tokens.h"

namespace nimbrel::terminal::osc {

// OSC 8: parameters (":"-separated key=value pairs), ";" and the URI.
std::optional<Command> parseHyperlink(std::span<char> text) {
  const auto separator = std::ranges::find(text, ';');
  if (separator == text.end()) return std::nullopt;
  const std::span<char> parameters(text.begin(), separator);
  HyperlinkStart link{.id = std::nullopt,
                      .uri = TerminatedString(asView(std::span(separator + 1, text.end())))};

  Tokens pairs(asView(parameters), ':');
  while (const std::optional<std::string_view> pair = pairs.next()) {
    const std::size_t equals = pair->find('=');
    if (equals == std::string_view::npos) break;
    const std::string_view key = pair->substr(0, equals);
    const std::string_view value = pair->substr(equals + 1);
    if (key != "id") {
      log(Level::warning, "osc_hyperlink", "unknown hyperlink option: '{}'", key);
    } else if (!value.empty()) {
      link.id = TerminatedString(value);  // terminated by the cuts below
    }
  }
  // Cut in place, so that each parameter (the id among them) ends in a 0 byte.
  *separator = 0;
  std::ranges::replace(parameters, ':', '\0');

  if (!link.uri.view().empty()) return link;
  if (link.id) return std::nullopt;
  return HyperlinkEnd{};
}

}  // namespace nimbrel::terminal::osc
