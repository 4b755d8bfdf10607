// Printing a UTF-8 text through the ordinary print path, as the surface does
// for its own messages.

#include <string_view>

#include "terminal/Terminal.h"
#include "terminal/UTF8Decoder.h"

namespace nimbrel::terminal {

namespace {

// A sequence cut off at the end leaves a state that is neither accept nor reject, so the last test
// is what catches it.
bool isValidUtf8(std::string_view text) {
  std::uint8_t state = UTF8Decoder::accept;
  for (const char byte : text) {
    state = UTF8Decoder::transitions[state + UTF8Decoder::byte_class[std::uint8_t(byte)]];
    if (state == UTF8Decoder::reject) return false;
  }
  return state == UTF8Decoder::accept;
}

Result<void> lineFeed(Terminal& terminal) {
  terminal.carriageReturn();
  TRY(terminal.index());
  if (terminal.modes.get(Mode::linefeed)) terminal.carriageReturn();
  return {};
}

}  // namespace

// The whole text is validated before anything prints, so invalid text leaves the screen alone. A
// failing print or line feed stops the loop, and what came before it stays printed.
Result<void> Terminal::printString(std::string_view text) noexcept {
  if (!isValidUtf8(text)) return fail(Error::InvalidUtf8);
  UTF8Decoder decoder;
  Result<void> printed;
  for (const char byte : text) {
    decoder.next(std::uint8_t(byte), [&](char32_t codepoint) {
      printed = codepoint == U'\n' ? lineFeed(*this) : print(codepoint);
    });
    if (!printed) return printed;
  }
  return {};
}

}  // namespace nimbrel::terminal
