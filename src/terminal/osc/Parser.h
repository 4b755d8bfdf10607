#pragma once

// The OSC parser. The VT parser recognises where an OSC string (ESC "]"
// number ";" text, ended by BEL or ST) starts and ends, and drives this one:
//
//   parser.reset();                       // on entering the OSC string state
//   for (byte : string) parser.next(byte);
//   if (const Command* command = parser.end(terminator_byte)) dispatch(*command);
//
// While the bytes arrive the parser recognises the OSC number and, from the
// first ";" on, captures the text; `end` builds the command. The command and
// its strings live in the parser until the next reset.

#include <cstdint>
#include <optional>

#include "base/Allocator.h"
#include "terminal/osc/Capture.h"
#include "terminal/osc/Command.h"
#include "terminal/osc/State.h"

namespace nimbrel::terminal::osc {

class Parser {
 public:
  using State = osc::State;

  // The colour OSCs and the kitty colour protocol need an allocator; OSC 52,
  // 66 and 5522 capture into a growable buffer when there is one.
  explicit Parser(Allocator* alloc = nullptr) : alloc_(alloc) {}
  ~Parser();
  // Commands point into the parser, so it stays where it was made.
  Parser(const Parser&) = delete;
  Parser& operator=(const Parser&) = delete;

  // Prepares for a new string: releases what the last one used (the growable
  // buffer, the command's lists) and goes back to `start`. Never fails.
  void reset();

  // One byte of the string, in order.
  void next(std::uint8_t byte);

  // The string has ended; `terminator` is the byte that ended it (BEL makes
  // the terminator `bel`, anything else or none `st`). The command, or null
  // when the string yields none. Valid until the next reset.
  const Command* end(std::optional<std::uint8_t> terminator);

  State state() const { return state_; }

 private:
  void startCapture();
  // The command of the string; nullopt when the string fails, Invalid when it
  // yields no command but leaves the state alone.
  std::optional<Command> build(Terminator terminator);
  std::optional<Command> buildFromCapture(Family family, Terminator terminator);
  void releaseCommand();

  Allocator* alloc_;
  Capture capture_;
  Command command_;
  State state_ = State::start;
};

}  // namespace nimbrel::terminal::osc
