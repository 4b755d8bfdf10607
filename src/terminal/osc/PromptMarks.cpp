// OSC 133 (shell prompt marks) and OSC 3008 (context signals): both describe
// the structure of what is printed, and both fail on any malformed text.

#include "platform/log/Log.h"
#include "terminal/osc/CommandParsers.h"

namespace nimbrel::terminal::osc {

namespace {

using Action = SemanticPrompt::Action;

// The letter of each action, in the order of the actions.
constexpr std::string_view action_letters = "LANPBICD";

}  // namespace

// OSC 133: a letter, then optionally ";" and options passed on unparsed.
std::optional<Command> parseSemanticPrompt(std::string_view text) {
  if (text.empty()) return std::nullopt;
  const std::size_t letter = action_letters.find(text[0]);
  if (letter == std::string_view::npos) return std::nullopt;
  const auto action = Action(letter);
  if (text.size() == 1) return SemanticPrompt{action, {}};
  if (action == Action::fresh_line || text[1] != ';') return std::nullopt;
  return SemanticPrompt{action, text.substr(2)};
}

// OSC 3008: "start=" or "end=", the context id, then optionally ";" and metadata.
std::optional<Command> parseContextSignal(std::string_view text) {
  constexpr Scope scope = "osc_context_signal";
  constexpr std::size_t quoted_prefix_bytes = 10;
  if (text.empty()) return std::nullopt;

  ContextSignal signal{};
  std::string_view rest;
  if (text.starts_with("start=")) {
    signal.action = ContextSignal::Action::start;
    rest = text.substr(6);
  } else if (text.starts_with("end=")) {
    signal.action = ContextSignal::Action::end;
    rest = text.substr(4);
  } else {
    log(Level::warning, scope, "OSC 3008: expected 'start=' or 'end=' prefix, got: {}",
        text.substr(0, quoted_prefix_bytes));
    return std::nullopt;
  }
  if (rest.empty()) {
    log(Level::warning, scope, "OSC 3008: missing context ID");
    return std::nullopt;
  }

  const std::size_t id_end = rest.find(';');
  signal.id = rest.substr(0, id_end);
  if (signal.id.empty() || signal.id.size() > ContextSignal::max_id_bytes) {
    log(Level::warning, scope, "OSC 3008: context ID length {} out of range (1-{})", signal.id.size(),
        ContextSignal::max_id_bytes);
    return std::nullopt;
  }
  for (const char c : signal.id) {
    const auto byte = std::uint8_t(c);
    if (byte < 0x20 || byte > 0x7E) {
      log(Level::warning, scope, "OSC 3008: invalid character 0x{:x} in context ID", byte);
      return std::nullopt;
    }
  }
  if (id_end != std::string_view::npos) signal.metadata = rest.substr(id_end + 1);
  return signal;
}

}  // namespace nimbrel::terminal::osc
