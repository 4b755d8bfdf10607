// Hyperlink entries keep their strings in the page's string memory; the
// hyperlink map says which entry each linked cell uses.

#include <cassert>
#include <cstring>

#include "terminal/Page.h"

namespace nimbrel::terminal {

namespace {

// The owner is the page that hyperlinkContext passed as `this`. The base must be that page's own
// memory, because the entry's offsets are resolved against it.
void giveBackStrings(void* owner, [[maybe_unused]] std::byte* base, const HyperlinkEntry& entry) {
  Page& page = *static_cast<Page*>(owner);
  assert(base == page.memory.data());
  page.freeHyperlinkStrings(entry);
}

}  // namespace

// The context keeps a plain pointer to this page, so it must not be used once the page is gone or
// has moved.
HyperlinkSetContext Page::hyperlinkContext() { return HyperlinkSetContext(&giveBackStrings, this); }

Result<PageString> Page::copyString(std::span<const std::uint8_t> bytes) {
  if (bytes.empty()) return PageString{};
  const auto offset = string_alloc.alloc(memory.data(), bytes.size());
  if (!offset) return fail(Error::StringAllocOutOfMemory);
  std::memcpy(memory.data() + *offset, bytes.data(), bytes.size());
  return PageString{*offset, bytes.size()};
}

void Page::freeString(const PageString& string) {
  if (string.len != 0) string_alloc.free(memory.data(), string.offset, string.len);
}

// The entry's offsets are read against `from`, while the copy's offsets are into this page's
// memory. On failure nothing stays allocated here.
Result<HyperlinkEntry> Page::copyHyperlinkEntry(const HyperlinkEntry& entry, const std::byte* from) {
  HyperlinkEntry copy = entry;
  copy.uri = TRY(copyString(entry.uri.bytesIn(from)));
  switch (entry.id_tag) {
    case HyperlinkEntry::IdTag::explicit_: {
      const auto id = copyString(entry.explicit_id.bytesIn(from));
      if (!id) {
        // No entry owns the URI's chunks yet, so returning without this would leave them used for
        // good.
        freeString(copy.uri);
        return fail(id.error());
      }
      copy.explicit_id = *id;
      break;
    }
    case HyperlinkEntry::IdTag::implicit:
      // freeHyperlinkStrings frees both strings whatever the tag, so an implicit entry must carry
      // an empty one rather than an offset taken over from the source.
      copy.explicit_id = {};
      break;
  }
  return copy;
}

void Page::freeHyperlinkStrings(const HyperlinkEntry& entry) {
  freeString(entry.uri);
  freeString(entry.explicit_id);
}

std::optional<HyperlinkSet::Id> Page::lookupHyperlink(const Cell& cell) const {
  if (!cell.hyperlink()) return std::nullopt;
  const std::uint16_t* id = hyperlink_map.get(memory.data(), offsetOf(cell));
  if (id == nullptr) return std::nullopt;
  return *id;
}

// The cell takes over one reference to `id` that the caller already holds. On failure that
// reference is not released here, and the cell and row are unchanged.
Result<void> Page::setHyperlink(Row& row, Cell& cell, HyperlinkSet::Id id) {
  std::byte* base = memory.data();
  const auto mapped =
      TRY_MAP(hyperlink_map.getOrPut(base, offsetOf(cell)), [](Error) { return Error::HyperlinkMapOutOfMemory; });
  // The cell's old reference; when it was to `id`, the caller's is still held.
  if (mapped.found_existing) hyperlink_set.release(base, *mapped.value);
  *mapped.value = id;
  cell.setHyperlink(true);
  row.setLink(true);
  return {};
}

// The row's link flag stays set, since other cells of the row may still be linked.
void Page::clearHyperlink(Cell& cell) {
  std::byte* base = memory.data();
  const auto slot = hyperlink_map.find(base, offsetOf(cell));
  if (!slot) return;
  // The id is read out of the slot, so the release has to come before the removal.
  hyperlink_set.release(base, hyperlink_map.valueAt(base, *slot));
  hyperlink_map.remove(base, *slot);
  cell.setHyperlink(false);
}

}  // namespace nimbrel::terminal
