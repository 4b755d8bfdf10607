/*
 * Keeps commands in a ring of `count_` entries that starts at `read_` and wraps at the block's
 * end. `ensureRoom` is the step that can fail, so it comes before `push`, which checks nothing.
 */
#include "terminal/tmux/viewer/CommandQueue.h"

#include <utility>

namespace nimbrel::terminal::tmux::viewer {

Result<CommandQueue> CommandQueue::init(Allocator& alloc) noexcept {
  return CommandQueue(alloc, TRY(alloc.allocArray<Command>(initial_capacity)));
}

// The source is left without a block, so its destructor frees nothing.
CommandQueue::CommandQueue(CommandQueue&& other) noexcept
    : alloc_(other.alloc_),
      entries_(std::exchange(other.entries_, {})),
      read_(std::exchange(other.read_, 0)),
      count_(std::exchange(other.count_, 0)) {}

CommandQueue& CommandQueue::operator=(CommandQueue&& other) noexcept {
  if (this == &other) return *this;
  release();
  alloc_ = other.alloc_;
  entries_ = std::exchange(other.entries_, {});
  read_ = std::exchange(other.read_, 0);
  count_ = std::exchange(other.count_, 0);
  return *this;
}

CommandQueue::~CommandQueue() { release(); }

void CommandQueue::release() noexcept {
  if (!entries_.empty()) alloc_->freeArray(entries_);
  entries_ = {};
}

Result<void> CommandQueue::ensureRoom(std::size_t n) noexcept {
  if (count_ + n <= entries_.size()) return {};
  // Allocated before the old block is released, so a failure changes nothing.
  const std::span<Command> grown = TRY(alloc_->allocArray<Command>(count_ + n));
  // Indexing through the ring undoes the wrap, which is why `read_` restarts at 0.
  for (std::size_t i = 0; i < count_; ++i) grown[i] = (*this)[i];
  release();
  entries_ = grown;
  read_ = 0;
  return {};
}

void CommandQueue::push(Command command) noexcept {
  entries_[(read_ + count_) % entries_.size()] = command;
  ++count_;
}

void CommandQueue::pop() noexcept {
  read_ = (read_ + 1) % entries_.size();
  --count_;
}

}  // namespace nimbrel::terminal::tmux::viewer
