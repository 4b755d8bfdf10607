// The clipboard OSCs: 52 (xterm), 1337 (iTerm2's Copy and CurrentDir) and
// 5522 (kitty's clipboard protocol).

#include <algorithm>

#include "terminal/color/TextReading.h"
#include "terminal/osc/CommandParsers.h"

namespace nimbrel::terminal::osc {

// OSC 52: an optional one-byte clipboard name, ";" and the data.
std::optional<Command> parseClipboard(std::string_view text) {
  if (text.starts_with(';')) return ClipboardContents{'c', TerminatedString(text.substr(1))};
  if (text.size() < 2 || text[1] != ';') return std::nullopt;
  return ClipboardContents{text[0], TerminatedString(text.substr(2))};
}

// OSC 1337: key=value. Every other key of iTerm2's family yields no command.
Command parseITerm2(std::span<char> text) {
  const auto equals = std::ranges::find(text, '=');
  if (equals == text.end()) return Invalid{};
  *equals = 0;
  const std::string_view key = asView(std::span(text.begin(), equals));
  const std::string_view value = asView(std::span(equals + 1, text.end()));
  if (terminal::color::equalsIgnoringAsciiCase(key, "Copy")) {
    // Copy=:data; queries (":?") are not served.
    if (value.size() < 2 || value[0] != ':' || value == ":?") return Invalid{};
    return ClipboardContents{'c', TerminatedString(value.substr(1))};
  }
  if (terminal::color::equalsIgnoringAsciiCase(key, "CurrentDir") && !value.empty()) {
    return ReportPwd{TerminatedString(value)};
  }
  return Invalid{};
}

// OSC 5522: metadata, then ";" and the payload when there is one.
Command parseKittyClipboard(std::string_view text, Terminator terminator) {
  const std::size_t separator = text.find(';');
  if (separator == std::string_view::npos) return KittyClipboardProtocol{text, std::nullopt, terminator};
  return KittyClipboardProtocol{text.substr(0, separator), text.substr(separator + 1), terminator};
}

}  // namespace nimbrel::terminal::osc
