#include "terminal/PageList.h"

namespace nimbrel::terminal {

namespace {

// Takes `count` items and gives them back, so they wait on the free list.
// The taken items are chained through their own memory meanwhile.
template <class Take, class Give>
Result<void> takeAndGiveBack(std::size_t count, Take take, Give give) {
  struct Taken {
    Taken* next;
  };
  Taken* taken = nullptr;
  Result<void> result;
  for (std::size_t i = 0; i < count; ++i) {
    const Result<void*> item = take();
    if (!item) {
      result = fail(item.error());
      break;
    }
    taken = new (*item) Taken{taken};
  }
  while (taken != nullptr) {
    Taken* next = taken->next;
    give(static_cast<void*>(taken));
    taken = next;
  }
  return result;
}

}  // namespace

Result<void> PageList::preheat(std::size_t nodes, std::size_t pages, std::size_t pins) noexcept {
  const auto takeFrom = [](Pool& pool) { return [&pool] { return pool.take(); }; };
  const auto giveTo = [](Pool& pool) { return [&pool](void* item) { pool.give(item); }; };
  TRY(takeAndGiveBack(nodes, takeFrom(node_pool_), giveTo(node_pool_)));
  TRY(takeAndGiveBack(
      pages,
      [this]() -> Result<void*> {
        const std::span<std::byte> block = TRY(page_pool_.take());
        return static_cast<void*>(block.data());
      },
      [this](void* block) { page_pool_.give({static_cast<std::byte*>(block), std_page_size}); }));
  return takeAndGiveBack(pins, takeFrom(pin_pool_), giveTo(pin_pool_));
}

}  // namespace nimbrel::terminal
