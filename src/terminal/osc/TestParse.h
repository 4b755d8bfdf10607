#pragma once

// For tests and fuzzers: whole OSC strings through a parser, and a readable
// form of the command they yield.

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

#include "terminal/osc/Parser.h"

namespace nimbrel::terminal::osc {

inline constexpr std::uint8_t bel = 0x07;
inline constexpr std::uint8_t esc = 0x1B;

// `body` is what follows ESC "]": the number, ";" and the text.
inline const Command* parseString(Parser& parser, std::string_view body,
                                  std::optional<std::uint8_t> terminator = bel) {
  parser.reset();
  for (const char c : body) parser.next(std::uint8_t(c));
  return parser.end(terminator);
}

// A copy of the command, for comparing with expected ones. The colour
// commands do not copy, since their lists are the parser's: they come back
// as Invalid, which no expected command equals; read those through
// parseString.
inline std::optional<Command> parsedCommand(Parser& parser, std::string_view body,
                                            std::optional<std::uint8_t> terminator = bel) {
  const Command* command = parseString(parser, body, terminator);
  if (command == nullptr) return std::nullopt;
  return std::visit(
      [](const auto& alternative) -> Command {
        if constexpr (std::is_copy_constructible_v<std::remove_cvref_t<decltype(alternative)>>) {
          return alternative;
        } else {
          return Invalid{};
        }
      },
      static_cast<const CommandVariant&>(*command));
}

inline void PrintTo(const Command& command, std::ostream* out) {
  *out << "Command with tag " << command.index();
}

}  // namespace nimbrel::terminal::osc
