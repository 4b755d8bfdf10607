#pragma once

// Byte-at-a-time UTF-8 decoding with Björn Höhrmann's DFA: a 256-entry table
// of byte classes and a 108-entry table of transitions, states being
// multiples of 12 (0 accepts, 12 rejects). The state carries over between
// calls, so a character may be split anywhere. Each ill-formed sequence
// becomes one U+FFFD per maximal ill-formed subpart, as the vector decoder
// (simd/Utf8Decode.h) gives.

#include <array>
#include <cstdint>

namespace nimbrel::terminal {

struct UTF8Decoder {
  static constexpr std::uint8_t accept = 0;
  static constexpr std::uint8_t reject = 12;
  static constexpr char32_t replacement = 0xFFFD;

  // clang-format off
  static constexpr std::array<std::uint8_t, 256> byte_class = {
    0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0, 0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,
    0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0, 0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,
    0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0, 0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,
    0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0, 0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,
    1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1, 9,9,9,9,9,9,9,9,9,9,9,9,9,9,9,9,
    7,7,7,7,7,7,7,7,7,7,7,7,7,7,7,7, 7,7,7,7,7,7,7,7,7,7,7,7,7,7,7,7,
    8,8,2,2,2,2,2,2,2,2,2,2,2,2,2,2, 2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,
   10,3,3,3,3,3,3,3,3,3,3,3,3,4,3,3, 11,6,6,6,5,8,8,8,8,8,8,8,8,8,8,8,
  };
  static constexpr std::array<std::uint8_t, 108> transitions = {
     0,12,24,36,60,96,84,12,12,12,48,72, 12,12,12,12,12,12,12,12,12,12,12,12,
    12, 0,12,12,12,12,12, 0,12, 0,12,12, 12,24,12,12,12,12,12,24,12,24,12,12,
    12,12,12,12,12,12,12,24,12,12,12,12, 12,24,12,12,12,12,12,12,12,24,12,12,
    12,12,12,12,12,12,12,36,12,36,12,12, 12,36,12,12,12,12,12,36,12,36,12,12,
    12,36,12,12,12,12,12,12,12,12,12,12,
  };
  // clang-format on

  std::uint8_t state = accept;
  char32_t codepoint = 0;

  // Feeds one byte; `emit` receives each code point it completes: none, one,
  // or two when the byte breaks a sequence and is itself a whole character or
  // is rejected too.
  template <class Emit>
  constexpr void next(std::uint8_t byte, Emit&& emit) {
    const std::uint8_t before = state;
    step(byte);
    if (state == accept) {
      emit(codepoint);
      codepoint = 0;
    } else if (state == reject) {
      state = accept;
      codepoint = 0;
      emit(replacement);
      if (before != accept) next(byte, emit);
    }
  }

 private:
  constexpr void step(std::uint8_t byte) {
    const std::uint8_t kind = byte_class[byte];
    codepoint = state != accept ? (codepoint << 6) | (byte & 0x3Fu) : (0xFFu >> kind) & byte;
    state = transitions[state + kind];
  }
};

}  // namespace nimbrel::terminal
