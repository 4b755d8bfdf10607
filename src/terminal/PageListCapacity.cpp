// Replacing a page by a copy with more room in one of its tables, or with
// the same room to rebuild them.

#include <limits>

#include "platform/log/ErrorMessages.h"
#include "platform/log/Log.h"
#include "terminal/PageList.h"

namespace nimbrel::terminal {

namespace {

// Doubles a capacity field; past half its range it takes the largest value,
// which cannot grow any more.
template <class Field>
Result<Field> doubled(Field value) {
  constexpr Field largest = std::numeric_limits<Field>::max();
  if (value == largest) return fail(Error::OutOfSpace);
  if (value > largest / 2) return largest;
  return Field(value * 2);
}

template <class Field>
Result<PageCapacity> withDoubled(PageCapacity capacity, Field PageCapacity::*field) {
  capacity.*field = TRY(doubled(capacity.*field));
  return capacity;
}

Result<PageCapacity> adjusted(const PageCapacity& capacity, std::optional<PageList::CapacityAdjustment> adjustment) {
  if (!adjustment) return capacity;
  switch (*adjustment) {
    case PageList::CapacityAdjustment::styles:
      return withDoubled(capacity, &PageCapacity::styles);
    case PageList::CapacityAdjustment::grapheme_bytes:
      return withDoubled(capacity, &PageCapacity::grapheme_bytes);
    case PageList::CapacityAdjustment::hyperlink_bytes:
      return withDoubled(capacity, &PageCapacity::hyperlink_bytes);
    case PageList::CapacityAdjustment::string_bytes:
      return withDoubled(capacity, &PageCapacity::string_bytes);
  }
  return capacity;
}

// A grown page takes the content as it is. A rebuild at the same capacity
// copies row by row, which hands out style and hyperlink ids afresh in the
// order the cells use them, so that the ids of dead entries are free again.
Result<void> cloneContent(Page& page, const Page& old_page, bool grown) {
  if (grown) return page.cloneFrom(old_page);
  page.size = old_page.size;
  for (std::uint16_t y = 0; y < old_page.size.rows; ++y) {
    TRY(page.cloneRowFrom(old_page, page.getRow(y), old_page.getRow(y), 0, old_page.size.cols));
  }
  page.dirty = old_page.dirty;
  return {};
}

}  // namespace

Result<PageList::Node*> PageList::increaseCapacity(Node* node, std::optional<CapacityAdjustment> adjustment) noexcept {
  const Page& old_page = node->page;
  const Page::Capacity capacity = TRY(adjusted(old_page.capacity, adjustment));
  if (PageLayout::of(capacity).total_size > max_page_size) return fail(Error::OutOfSpace);
  log(Level::info, "page_list", "adjusting page capacity={}", capacity);

  Node* created = TRY(createNode(capacity, BlockSource::spare_first));
  // The copy keeps the place of the page it replaces in the order of
  // serials, so page_serial_min still tells pruned pages from living ones.
  created->serial = node->serial;
  page_size += blockSize(created->page);
  // Every table of the new page is at least as large as the old one's, so
  // only a damaged page fails here: it stays as it was.
  if (const Result<void> cloned = cloneContent(created->page, old_page, adjustment.has_value()); !cloned) {
    error_log::capacityCloneFailed(cloned.error());
    releaseNode(created);
    return fail(Error::OutOfSpace);
  }

  node->pins.forEach([&](TrackedPinEntry& entry) {
    Pin moved = entry.pin;
    moved.node = created;
    relink(entry, moved);
  });
  created->prev = node->prev;
  created->next = node->next;
  (node->prev != nullptr ? node->prev->next : first) = created;
  (node->next != nullptr ? node->next->prev : last) = created;
  releaseNode(node);
  pruneToBudget(created);
  return created;
}

}  // namespace nimbrel::terminal
