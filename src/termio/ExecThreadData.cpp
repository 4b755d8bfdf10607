#include "termio/ExecThreadData.h"

namespace nimbrel::termio {

Result<void> queueWrite(ExecThreadData& data, std::span<const std::uint8_t> bytes, bool linefeed) noexcept {
  if (data.exited || bytes.empty()) return {};
  return data.writer.queue(bytes, linefeed);
}

}  // namespace nimbrel::termio
