#pragma once

// An eventfd that one thread signals to wake another out of poll().

#include <utility>

#include "base/Error.h"

namespace nimbrel::tui {

class WakeEvent {
 public:
  // SystemResources, ProcessFdQuotaExceeded, SystemFdQuotaExceeded.
  [[nodiscard]] static Result<WakeEvent> open() noexcept;

  WakeEvent(WakeEvent&& other) noexcept : descriptor_(std::exchange(other.descriptor_, -1)) {}
  WakeEvent& operator=(WakeEvent&& other) noexcept {
    std::swap(descriptor_, other.descriptor_);
    return *this;
  }
  ~WakeEvent();

  // Makes the descriptor readable; nothing reads it back.
  void signal() noexcept;
  int descriptor() const noexcept { return descriptor_; }

 private:
  explicit WakeEvent(int descriptor) noexcept : descriptor_(descriptor) {}

  int descriptor_;
};

}  // namespace nimbrel::tui
