// The terminal-only stream's dispatch: the shared one, with this handler's
// operations.

#include "terminal/StreamDispatch.h"
#include "terminal/sgr/PlainSequence.h"

namespace nimbrel::terminal {

void StreamHandler::execute(std::uint8_t byte) noexcept { executeControl(*this, byte); }

void StreamHandler::dispatch(const Parser::Action& action) noexcept { dispatchAction(*this, action); }

std::size_t StreamHandler::plainSgr(std::span<const std::uint8_t> bytes) noexcept {
  Screen& screen = terminal.screen();
  // Kept by value, because applyPlainSequence writes straight into the cursor's style.
  const Style old = screen.cursor.style;
  sgr::PlainParams params;
  const std::size_t length = sgr::applyPlainSequence(bytes, screen.cursor.style, params);
  // A length of 0 leaves the bytes to the parser, so a style changed part of the way is put back
  // before the sequence is handled again.
  if (length == 0) {
    screen.cursor.style = old;
    return 0;
  }
  screen.registerAttributes(old, params.view(), {}, attribute_failed);
  return length;
}

}  // namespace nimbrel::terminal
