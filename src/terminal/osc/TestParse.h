#pragma once

// For tests and fuzzers: whole OSC strings through a parser, and a readable
// form of the command they yield.

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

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

// The command as an optional value, for comparing with expected ones.
inline std::optional<Command> parsedCommand(Parser& parser, std::string_view body,
                                            std::optional<std::uint8_t> terminator = bel) {
  const Command* command = parseString(parser, body, terminator);
  return command != nullptr ? std::optional(*command) : std::nullopt;
}

inline void PrintTo(const Command& command, std::ostream* out) {
  *out << "Command with tag " << command.index();
}

}  // namespace nimbrel::terminal::osc
