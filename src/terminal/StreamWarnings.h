#pragma once

// The checks every VT stream makes on a parser action before it dispatches
// it: the io thread's stream, its fast path over a byte slice, and the
// terminal-only stream all call checkStreamAction, so that they accept the
// same sequences and log the same lines. A malformed or unknown sequence
// leaves one line in scope "stream" and is dropped; the program that sent it
// is never told.

#include <cstdint>

#include "terminal/Parser.h"

namespace nimbrel::terminal {

enum class StreamVerdict : std::uint8_t {
  dispatch,  // carry the action out
  drop,      // do nothing more with it
};

// Checks `action`, logs what it refuses, and says whether to carry it out.
// A line is formatted only for a log destination that is on; with none, a
// refusal costs one relaxed atomic load.
//
// What a dispatched action asks of the caller beyond its plain meaning:
// - execute of a byte from 0x80 (C1): the checks of the ESC sequence with
//   final byte (byte - 0x40) and no intermediates have been made; carry that
//   ESC sequence out.
// - CSI h, l, ? r and ? s: every parameter that names no mode has had its
//   line already; skip those parameters and handle the others in order.
// - print, DCS and APC actions are never refused.
[[nodiscard]] StreamVerdict checkStreamAction(const Parser::Action& action) noexcept;

}  // namespace nimbrel::terminal
