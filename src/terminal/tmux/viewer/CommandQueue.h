#pragma once

// The viewer's commands, oldest first: the oldest is the one tmux is
// answering. A ring over one block of the viewer's allocator; making room
// lines the entries up from the block's start and resizes the block to
// exactly what is asked, so the queue never holds more than it was asked to.

#include <cstddef>
#include <span>

#include "base/Allocator.h"
#include "base/Error.h"
#include "terminal/tmux/viewer/Command.h"

namespace nimbrel::terminal::tmux::viewer {

class CommandQueue {
 public:
  static constexpr std::size_t initial_capacity = 8;

  // An empty queue of `initial_capacity` entries. OutOfMemory.
  [[nodiscard]] static Result<CommandQueue> init(Allocator& alloc) noexcept;

  CommandQueue(CommandQueue&& other) noexcept;
  CommandQueue& operator=(CommandQueue&& other) noexcept;
  ~CommandQueue();

  // Room for `n` more entries: when they do not fit, the block becomes
  // exactly size() + n entries, the oldest first. OutOfMemory leaves the
  // queue as it was.
  [[nodiscard]] Result<void> ensureRoom(std::size_t n) noexcept;
  // Adds a command after the newest; room must have been made.
  void push(Command command) noexcept;
  // The oldest command; the queue must not be empty.
  const Command& front() const noexcept { return entries_[read_]; }
  void pop() noexcept;

  std::size_t size() const noexcept { return count_; }
  bool empty() const noexcept { return count_ == 0; }
  std::size_t capacity() const noexcept { return entries_.size(); }
  // The `i`th oldest command.
  const Command& operator[](std::size_t i) const noexcept { return entries_[(read_ + i) % entries_.size()]; }

 private:
  CommandQueue(Allocator& alloc, std::span<Command> entries) noexcept : alloc_(&alloc), entries_(entries) {}
  void release() noexcept;

  Allocator* alloc_;
  std::span<Command> entries_;
  std::size_t read_ = 0;
  std::size_t count_ = 0;
};

}  // namespace nimbrel::terminal::tmux::viewer
