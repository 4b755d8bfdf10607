#pragma once

// The inspector's recorded events, oldest first. The ring doubles its
// capacity whenever it is full, up to 100 events; from then on each new event
// drops the oldest.

#include <cstddef>
#include <span>

#include "base/Allocator.h"
#include "base/Error.h"
#include "inspector/VtEvent.h"

namespace nimbrel::inspector {

class VtEventRing {
 public:
  static constexpr std::size_t max_capacity = 100;

  // An empty ring with room for `capacity` events, at least 1. OutOfMemory.
  [[nodiscard]] static Result<VtEventRing> create(Allocator& allocator, std::size_t capacity) noexcept;

  VtEventRing(VtEventRing&& other) noexcept;
  VtEventRing& operator=(VtEventRing&&) = delete;
  ~VtEventRing();

  // Takes the event as the newest, growing the ring or dropping its oldest
  // event when it is full. OutOfMemory when it cannot grow; the event is
  // then freed.
  [[nodiscard]] Result<void> append(VtEventPtr event) noexcept;
  // Frees every event.
  void clear() noexcept;

  std::size_t size() const noexcept;
  std::size_t capacity() const noexcept { return storage_.size(); }
  bool empty() const noexcept { return size() == 0; }
  // The event `index` places after the oldest.
  VtEvent& operator[](std::size_t index) noexcept { return *storage_[(read_ + index) % capacity()]; }
  const VtEvent& operator[](std::size_t index) const noexcept { return *storage_[(read_ + index) % capacity()]; }

 private:
  VtEventRing(Allocator& allocator, std::span<VtEvent*> storage) noexcept : allocator_(&allocator), storage_(storage) {}

  // Moves the events, oldest first, to storage of the next capacity.
  [[nodiscard]] Result<void> grow() noexcept;
  void dropOldest() noexcept;

  Allocator* allocator_;
  std::span<VtEvent*> storage_;
  std::size_t read_ = 0;   // the oldest event
  std::size_t write_ = 0;  // where the next event goes
  // Tells a full ring from an empty one when the two indexes meet.
  bool full_ = false;
};

}  // namespace nimbrel::inspector
