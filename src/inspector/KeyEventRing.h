#pragma once

// The key events the inspector shows, oldest first. The ring starts with
// room for 2 and doubles its room whenever it is full, up to 50 events; from
// then on each new event frees the oldest. Main thread only.

#include <cstddef>
#include <span>

#include "base/Allocator.h"
#include "base/Error.h"
#include "termio/KeyEventRecord.h"

namespace nimbrel::inspector {

class KeyEventRing {
 public:
  static constexpr std::size_t max_capacity = 50;
  static constexpr std::size_t initial_capacity = 2;

  // An empty ring with room for the first 2 records. OutOfMemory.
  [[nodiscard]] static Result<KeyEventRing> create(Allocator& allocator) noexcept;

  KeyEventRing(KeyEventRing&& other) noexcept;
  KeyEventRing& operator=(KeyEventRing&&) = delete;
  ~KeyEventRing();

  // Takes the record as the newest. OutOfMemory when the ring cannot grow;
  // the record is then freed.
  [[nodiscard]] Result<void> append(termio::KeyEventRecord record) noexcept;
  // Frees every record; the room stays for the records to come.
  void clear() noexcept;

  std::size_t size() const noexcept { return size_; }
  std::size_t capacity() const noexcept { return storage_.size(); }
  // The record `index` places after the oldest.
  const termio::KeyEventRecord& operator[](std::size_t index) const noexcept {
    return storage_[(read_ + index) % capacity()];
  }

 private:
  KeyEventRing(Allocator& allocator, std::span<termio::KeyEventRecord> storage) noexcept
      : allocator_(&allocator), storage_(storage) {}

  // Moves the records, oldest first, to storage of twice the room (at most
  // the largest).
  [[nodiscard]] Result<void> grow() noexcept;

  Allocator* allocator_;
  // Slots from read_ on, size_ of them wrapping around, hold records; the
  // others are raw memory.
  std::span<termio::KeyEventRecord> storage_;
  std::size_t read_ = 0;
  std::size_t size_ = 0;
};

}  // namespace nimbrel::inspector
