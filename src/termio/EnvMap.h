#pragma once

// The environment a terminal's child process starts with: each name once,
// with its value. The map keeps copies of both, made with the allocator it
// was given, and frees them when a value is replaced, a name removed or the
// map dropped. The order of the entries carries no meaning.

#include <initializer_list>
#include <optional>
#include <span>
#include <string_view>

#include "base/Allocator.h"
#include "base/Error.h"
#include "base/GrowableArray.h"

namespace nimbrel::termio {

class EnvMap {
 public:
  struct Entry {
    // Both zero-terminated.
    std::string_view name;
    std::string_view value;
  };

  explicit EnvMap(Allocator& allocator = heapAllocator()) noexcept : allocator_(&allocator) {}
  EnvMap(EnvMap&& other) noexcept : allocator_(other.allocator_), entries_(std::move(other.entries_)) {}
  EnvMap& operator=(EnvMap&&) = delete;
  ~EnvMap();

  std::span<const Entry> entries() const noexcept { return entries_.items(); }
  std::size_t size() const noexcept { return entries_.size(); }

  // The value of that name, compared byte for byte.
  [[nodiscard]] std::optional<std::string_view> get(std::string_view name) const noexcept;

  // Sets the name to a copy of the value; a new name is copied too. On
  // OutOfMemory the map is as it was.
  [[nodiscard]] Result<void> put(std::string_view name, std::string_view value) noexcept {
    return putJoined(name, {value});
  }
  // Sets the name to the pieces one after another, as put does.
  [[nodiscard]] Result<void> putJoined(std::string_view name, std::initializer_list<std::string_view> pieces) noexcept;

  // Does nothing when the name is not set.
  void remove(std::string_view name) noexcept;

 private:
  Entry* find(std::string_view name) noexcept;
  // The pieces one after another, zero-terminated, in the map's memory.
  [[nodiscard]] Result<std::string_view> join(std::initializer_list<std::string_view> pieces) noexcept;
  void release(std::string_view text) noexcept;

  Allocator* allocator_;
  // A child's environment holds some dozens of names: a search through them
  // costs less than hashing would.
  GrowableArray<Entry> entries_;
};

}  // namespace nimbrel::termio
