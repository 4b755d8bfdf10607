/*
 * Builds a page list's first pages and moves page memory between its sources and the nodes. A
 * layout within the standard size takes a pooled block; a larger one takes a kept spare block, if
 * the request permits, or one from the allocator. The size of a page's memory alone later tells
 * which way its block goes back. init() runs once on an empty list, after the constructor.
 * page_size must match the blocks held: releaseNode subtracts a page's block, while createNode
 * leaves the adding to its caller.
 */
#include "terminal/PageList.h"

#include <cassert>
#include <memory>

#include "platform/log/Log.h"

namespace nimbrel::terminal {

PageList::PageList(Allocator& allocator, std::uint16_t cols, std::uint16_t rows, std::size_t explicit_max_size) noexcept
    : explicit_max_size(explicit_max_size),
      min_max_size(minMaxSize(cols, rows)),
      cols(cols),
      rows(rows),
      allocator_(allocator),
      node_pool_(allocator, sizeof(Node), alignof(Node)),
      page_pool_(allocator),
      spare_blocks_(allocator),
      pin_pool_(allocator, sizeof(TrackedPinEntry), alignof(TrackedPinEntry)) {
  assert(cols > 0 && rows > 0);
}

PageList::~PageList() {
  // Nodes, pins and pooled blocks go back with the pools' arenas, kept
  // larger blocks with the spares.
  for (Node* node = first; node != nullptr; node = node->next) {
    if (!inPooledBlock(node->page)) {
      allocator_.free(node->page.memory.data(), node->page.memory.size(), PageLayout::block_alignment);
    }
  }
}

Result<void> PageList::init() noexcept {
  assert(first == nullptr);
  TRY(checkGridSize(cols, rows));
  // Taken before the pages, so that nothing can fail once they exist and a failure of theirs has
  // only this slot to return.
  void* viewport_slot = TRY(pin_pool_.take());
  const Result<Chain> chain = initPages();
  if (!chain) {
    pin_pool_.give(viewport_slot);
    return fail(chain.error());
  }
  // The list's fields change only from here on, so after a failure first is still null and init()
  // can run again.
  first = chain->first;
  last = chain->last;
  total_rows = rows;
  auto* viewport_entry = new (viewport_slot) TrackedPinEntry{.pin = {.node = first}};
  first->pins.push(viewport_entry);
  viewport_pin = &viewport_entry->pin;
  return {};
}

// Fills pages from the top, with the remainder in the last: 500 rows at 215 a page become 215, 215
// and 70.
Result<PageList::Chain> PageList::initPages() noexcept {
  const Page::Capacity capacity = pageCapacity(cols);
  const std::uint64_t serial = page_serial;
  Chain chain;
  for (std::uint32_t left = rows; left > 0;) {
    const auto page_rows = std::uint16_t(std::min<std::uint32_t>(left, capacity.rows));
    const Result<Node*> created = createNode(capacity, BlockSource::allocator, page_rows);
    if (!created) {
      releaseChain(chain);
      // releaseChain has already taken the pages off page_size; with the serial back too, both
      // counters are as before the call.
      page_serial = serial;
      return fail(created.error());
    }
    Node* node = *created;
    left -= page_rows;
    // Counted before the next page is tried, since releasing the chain subtracts every node in it.
    page_size += blockSize(node->page);
    linkLast(chain.first, chain.last, node);
  }
  return chain;
}

Result<PageList::Node*> PageList::createNode(const Page::Capacity& capacity, BlockSource source,
                                             std::optional<std::uint16_t> rows_in_use) noexcept {
  void* slot = TRY(node_pool_.take());
  const Result<PageBlock> block = takePageMemory(PageLayout::of(capacity).total_size, source);
  if (!block) {
    node_pool_.give(slot);
    return fail(block.error());
  }
  Node* node = new (slot) Node{};
  node->page = layOutPage(*block, capacity, rows_in_use.value_or(capacity.rows));
  // The serial advances only after both allocations succeed, so a failed call uses none up.
  node->serial = page_serial++;
  return node;
}

Result<PageBlock> PageList::takePageMemory(std::size_t size, BlockSource source) noexcept {
  if (size <= std_page_size) return page_pool_.take();
  if (source == BlockSource::spare_first) {
    // The flag tells a kept block, which has held a page before, from the fresh one below.
    if (const std::span<std::byte> kept = spare_blocks_.take(size); !kept.empty()) return PageBlock{kept, true};
  }
  void* block = allocator_.allocate(size, PageLayout::block_alignment);
  if (block == nullptr) return fail(Error::OutOfMemory);
  return PageBlock{std::span(static_cast<std::byte*>(block), size), false};
}

// A page whose layout fits the standard size lives in a pooled block; any
// other has a block of its own, exactly its layout's size.
bool PageList::inPooledBlock(const Page& page) noexcept { return page.memory.size() <= std_page_size; }

void PageList::givePageMemory(const Page& page, LargeBlock large) noexcept {
  if (inPooledBlock(page)) {
    // The page's memory may be shorter than its block, so the block goes back at its full standard
    // size.
    page_pool_.give({page.memory.data(), std_page_size});
  } else if (large == LargeBlock::keep) {
    spare_blocks_.give(page.memory, spareLimit());
  } else {
    allocator_.free(page.memory.data(), page.memory.size(), PageLayout::block_alignment);
  }
}

std::size_t PageList::blockSize(const Page& page) noexcept {
  return inPooledBlock(page) ? std_page_size : page.memory.size();
}

// Must agree with blockSize, so that a budget check made before a page exists uses the size
// counted afterwards.
std::size_t PageList::blockSizeFor(const Page::Capacity& capacity) noexcept {
  return std::max<std::size_t>(PageLayout::of(capacity).total_size, std_page_size);
}

// The block's size and address are read from the page, so the node is destroyed only after both
// uses, and its slot returned last.
void PageList::releaseNode(Node* node, LargeBlock large) noexcept {
  assert(node->pins.empty());
  page_size -= blockSize(node->page);
  givePageMemory(node->page, large);
  std::destroy_at(node);
  node_pool_.give(node);
}

void PageList::releaseChain(Chain chain) noexcept {
  for (Node* node = chain.first; node != nullptr;) {
    // Read first, because releaseNode destroys the node.
    Node* next = node->next;
    releaseNode(node);
    node = next;
  }
}

Page::Capacity PageList::pageCapacity(std::uint16_t cols) noexcept {
  if (const Result<Page::Capacity> adjusted = Page::std_capacity.adjust(cols)) return *adjusted;
  // Too wide for the standard budget: one row in a block of its own, as the
  // widest rows that fit the budget have one row a page.
  Page::Capacity wide = Page::std_capacity;
  wide.cols = cols;
  wide.rows = 1;
  return wide;
}

std::uint64_t PageList::activeAreaSize(std::uint16_t cols, std::uint16_t rows) noexcept {
  const Page::Capacity capacity = pageCapacity(cols);
  // Rounds up: 500 rows at 215 a page give 714 / 215 = 3 pages.
  const std::uint64_t pages = (std::uint64_t{rows} + capacity.rows - 1) / capacity.rows;
  return pages * std::max(PageLayout::of(capacity).total_size, std_page_size);
}

bool PageList::fitsGridBound(std::uint16_t cols, std::uint16_t rows) noexcept {
  return activeAreaSize(cols, rows) <= max_active_area_size;
}

Result<void> PageList::checkGridSize(std::uint16_t cols, std::uint16_t rows) noexcept {
  if (fitsGridBound(cols, rows)) return {};
  log(Level::error, "page_list", "grid of {}x{} cells refused: its pages would take {} bytes, more than {}", cols, rows,
      activeAreaSize(cols, rows), max_active_area_size);
  return fail(Error::OutOfMemory);
}

std::size_t PageList::minMaxSize(std::uint16_t cols, std::uint16_t rows) noexcept {
  const std::size_t page_rows = pageCapacity(cols).rows;
  // Pages needed plus one: at 215 rows a page, 215 rows give 2, 216 give 3 and 431 give 4. The
  // first case also takes 0 rows, for which rows - 1u would wrap.
  const std::size_t pages = rows <= page_rows ? 2 : (rows - 1u) / page_rows + 2;
  return pages * std_page_size;
}

// Both ends are references, so this serves a loose chain as well as the list; a null last means
// empty, and the node then becomes first too.
void PageList::linkLast(Node*& first, Node*& last, Node* node) noexcept {
  node->prev = last;
  node->next = nullptr;
  (last != nullptr ? last->next : first) = node;
  last = node;
}

}  // namespace nimbrel::terminal
