/*
 * Moves, repositions and gives up a handle's hold on a list's pin entry; both pointers are set and
 * cleared together, so a null entry means there is nothing to untrack.
 */
#include "terminal/TrackedPin.h"

#include <utility>

#include "terminal/PageList.h"

namespace nimbrel::terminal {

TrackedPin::TrackedPin(TrackedPin&& other) noexcept
    : list_(std::exchange(other.list_, nullptr)), entry_(std::exchange(other.entry_, nullptr)) {}

TrackedPin& TrackedPin::operator=(TrackedPin&& other) noexcept {
  if (this != &other) {
    reset();
    list_ = std::exchange(other.list_, nullptr);
    entry_ = std::exchange(other.entry_, nullptr);
  }
  return *this;
}

// Needs a handle that holds a pin; neither pointer is checked.
void TrackedPin::set(const Pin& pin) noexcept { list_->relink(*entry_, pin); }

const Pin* TrackedPin::release() noexcept {
  // Read first, because get() derives the pin from entry_.
  const Pin* pin = get();
  list_ = nullptr;
  entry_ = nullptr;
  return pin;
}

void TrackedPin::reset() noexcept {
  if (entry_ == nullptr) return;
  list_->untrack(*entry_);
  list_ = nullptr;
  entry_ = nullptr;
}

}  // namespace nimbrel::terminal
