#pragma once

// The checks every VT stream makes on a parser action before it carries it
// out: the io thread's stream, its fast path over a byte slice, and the
// terminal-only stream make the same ones, so that they accept the same
// sequences and log the same lines. A malformed or unknown sequence leaves
// one line in scope "stream" and is dropped; the program that sent it is
// never told. CSI and ESC sequences are checked against the table of control
// functions (ControlFunctions.h); controls and OSC commands here.
//
// A line is formatted only for a log destination that is on; with none, a
// refusal costs one relaxed atomic load.

#include <cstdint>

#include "terminal/ControlFunctions.h"
#include "terminal/Parser.h"

namespace nimbrel::terminal {

namespace osc {
struct Command;
}

// A C0 control, met in text or inside a sequence: true for those the streams
// carry out (0x00 to 0x0F but ETX, EOT and ACK); the others are logged.
[[nodiscard]] bool acceptC0(std::uint8_t byte) noexcept;
// A C1 control (from 0x80) is carried out as the ESC sequence with final
// byte (byte - 0x40) and no intermediates: logged as such, then checked as
// that sequence (acceptEsc).
[[nodiscard]] bool acceptC1(std::uint8_t byte, ControlCall& call) noexcept;
// An OSC command the streams may carry out; the others are logged.
[[nodiscard]] bool acceptOsc(const osc::Command& command) noexcept;

enum class StreamVerdict : std::uint8_t {
  dispatch,  // carry the action out
  drop,      // do nothing more with it
};

// The checks above for any action, as one verdict. Print, DCS and APC
// actions are never refused.
[[nodiscard]] StreamVerdict checkStreamAction(const Parser::Action& action) noexcept;

}  // namespace nimbrel::terminal
