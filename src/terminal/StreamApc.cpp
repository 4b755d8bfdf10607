// The end of an APC string on the terminal-only stream.

#include <array>

#include "terminal/StreamHandler.h"
#include "terminal/kitty/Graphics.h"

namespace nimbrel::terminal {

void StreamHandler::apcEnd() noexcept {
  const std::optional<kitty::graphics::Command> command = apc.complete();
  if (!command) return;
  const std::optional<kitty::graphics::Response> response =
      kitty::graphics::execute(terminal, *command, *environment);
  if (!response || write_pty == nullptr) return;
  std::array<char, 1024> buffer;
  input::SpanWriter out(buffer);
  // A reply too long for the buffer is dropped; one of under 3 bytes says
  // nothing.
  if (response->encode(out) && out.written().size() >= 3) reply(out.written());
}

}  // namespace nimbrel::terminal
