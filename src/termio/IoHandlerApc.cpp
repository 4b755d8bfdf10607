// The end of an APC string on the io stream: the graphics command runs as on
// the terminal-only stream, and its reply is queued for the io thread.

#include <array>

#include "terminal/Screen.h"
#include "termio/IoHandler.h"

namespace nimbrel::termio {

void IoHandler::apcEnd() noexcept {
  std::array<char, 1024> buffer;
  // Saved output played back reads no image from a file or shared memory:
  // what it names may be another's by now, and a temporary file would go.
  terminal::kitty::graphics::MediaSet& media = terminal.screen().kitty_images.accepted_media;
  const terminal::kitty::graphics::MediaSet accepted = media;
  if (replaying) media = {};
  const Result<std::string_view> answer = runGraphicsCommand(buffer);
  media = accepted;
  if (!answer) return report("apc_end", fail(answer.error()));
  // Up to a small write's length inline, longer as a copy.
  if (!answer->empty()) report("apc_end", queueWrite(bytesOf(*answer)));
}

}  // namespace nimbrel::termio
