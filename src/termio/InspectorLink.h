#pragma once

// What the io side knows of a surface's terminal inspector, which lives in a
// module above it: while one is linked, every byte of child output is handed
// to it, one at a time, before the io stream parses that byte, so that it
// sees the terminal as it was before the byte. The surface hands it the
// record of each key event it handles.

#include <cstdint>

#include "base/Error.h"
#include "terminal/Terminal.h"
#include "termio/KeyEventRecord.h"

namespace nimbrel::termio {

class InspectorLink {
 public:
  // Called under the terminal lock, on the thread that feeds the io stream.
  // Must not change the terminal.
  virtual void recordByte(const terminal::Terminal& terminal, std::uint8_t byte) noexcept = 0;
  // Keeps the record of a key event; on the main thread. OutOfMemory, the
  // record then freed.
  [[nodiscard]] virtual Result<void> recordKeyEvent(KeyEventRecord record) noexcept = 0;

 protected:
  // Not virtual: the link is never deleted through this interface.
  ~InspectorLink() = default;
};

}  // namespace nimbrel::termio
