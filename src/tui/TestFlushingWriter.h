#pragma once

// For tests: a flushing writer that keeps every byte, marks each flush with
// "|" in what it records, and can fail its Nth operation (a write or a
// flush, counted from 1): that one alone, or every one from it on.

#include <cstddef>
#include <string>

#include "tui/FlushingWriter.h"

namespace nimbrel::tui::testing {

class RecordingWriter final : public FlushingWriter {
 public:
  enum class Failing : bool { once, from_then_on };

  explicit RecordingWriter(std::size_t fail_at = 0, Failing failing = Failing::from_then_on) noexcept
      : fail_at_(fail_at), failing_(failing) {}

  Result<void> write(std::string_view bytes) noexcept override {
    if (failing()) return fail(Error::WriteFailed);
    recorded += bytes;
    return {};
  }
  Result<void> flush() noexcept override {
    if (failing()) return fail(Error::WriteFailed);
    recorded += '|';
    return {};
  }

  // What was recorded since the last call.
  std::string take() { return std::exchange(recorded, {}); }

  std::string recorded;
  std::size_t operations = 0;

 private:
  bool failing() noexcept {
    ++operations;
    if (fail_at_ == 0) return false;
    return failing_ == Failing::once ? operations == fail_at_ : operations >= fail_at_;
  }

  std::size_t fail_at_;
  Failing failing_;
};

}  // namespace nimbrel::tui::testing
