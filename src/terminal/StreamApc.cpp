// The end of an APC string, on either stream.

#include <array>

#include "terminal/StreamHandler.h"
#include "terminal/kitty/Graphics.h"

namespace nimbrel::terminal {

Result<std::string_view> StreamHandler::runGraphicsCommand(std::span<char> buffer) noexcept {
  // The command owns its decoded payload, freed on the way out.
  const std::optional<kitty::graphics::Command> command = apc.complete();
  if (!command) return std::string_view();
  const std::optional<kitty::graphics::Response> response =
      kitty::graphics::execute(terminal, *command, *environment);
  if (!response) return std::string_view();
  input::SpanWriter out(buffer);
  TRY(response->encode(out));
  // A response naming neither an image nor a number writes nothing.
  if (out.written().size() < 3) return std::string_view();
  return out.written();
}

void StreamHandler::apcEnd() noexcept {
  std::array<char, 1024> buffer;
  // A reply too long for the buffer is dropped.
  if (const Result<std::string_view> answer = runGraphicsCommand(buffer); answer && !answer->empty()) {
    reply(*answer);
  }
}

}  // namespace nimbrel::terminal
