// The end of an APC string on the io stream: the graphics command runs as on
// the terminal-only stream, and its reply is queued for the io thread.

#include <array>

#include "termio/IoHandler.h"

namespace nimbrel::termio {

void IoHandler::apcEnd() noexcept {
  std::array<char, 1024> buffer;
  const Result<std::string_view> answer = runGraphicsCommand(buffer);
  if (!answer) return report("apc_end", fail(answer.error()));
  // Up to a small write's length inline, longer as a copy.
  if (!answer->empty()) report("apc_end", queueWrite(bytesOf(*answer)));
}

}  // namespace nimbrel::termio
