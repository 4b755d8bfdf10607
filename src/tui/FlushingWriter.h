#pragma once

// A writer that keeps what it is given until a flush: how the kit writes to
// the terminal, so that a whole frame goes out in one piece.

#include "base/Error.h"
#include "base/Writer.h"

namespace nimbrel::tui {

class FlushingWriter : public input::Writer {
 public:
  // Sends what is kept. WriteFailed.
  [[nodiscard]] virtual Result<void> flush() noexcept = 0;

 protected:
  ~FlushingWriter() = default;
};

}  // namespace nimbrel::tui
