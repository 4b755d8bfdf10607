#pragma once

// What the io side knows of a surface's terminal inspector, which lives in a
// module above it: while one is linked, every byte of child output is handed
// to it, one at a time, before the io stream parses that byte, so that it
// sees the terminal as it was before the byte. The surface hands it the
// record of each key event it handles, and where the pointer last moved.

#include <cstdint>
#include <optional>

#include "base/Error.h"
#include "terminal/Pin.h"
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

  // The pointer's last position in surface pixels and the cell under it,
  // none off the grid. Written by the main thread under the terminal lock;
  // the pin is good only while the terminal has not changed since.
  struct Pointer {
    double x = 0;
    double y = 0;
    std::optional<terminal::Pin> pin;
  };
  Pointer mouse;

 protected:
  // Not virtual: the link is never deleted through this interface.
  ~InspectorLink() = default;
};

}  // namespace nimbrel::termio
