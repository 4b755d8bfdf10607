#pragma once

// The commands the handlers of one event added, in order. The list keeps
// its own copy of every text a command carries, so a handler may pass
// texts that end with it.

#include <cstddef>
#include <span>

#include "base/Allocator.h"
#include "base/Error.h"
#include "base/GrowableArray.h"
#include "tui/Command.h"

namespace nimbrel::tui {

class CommandList {
 public:
  explicit CommandList(Allocator& allocator) noexcept : allocator_(allocator) {}
  CommandList(const CommandList&) = delete;
  CommandList& operator=(const CommandList&) = delete;
  ~CommandList();

  // Appends the command with copies of its texts. OutOfMemory, the list
  // unchanged.
  [[nodiscard]] Result<void> append(const Command& command) noexcept;

  std::span<const Command> items() const noexcept { return commands_.items(); }
  bool empty() const noexcept { return commands_.empty(); }

  // Removes the first `count` commands and frees their texts.
  void removeFirst(std::size_t count) noexcept;
  void clear() noexcept { removeFirst(commands_.size()); }

 private:
  GrowableArray<Command> commands_;
  Allocator& allocator_;
};

}  // namespace nimbrel::tui
