// The cursor's hyperlink: registered in the cursor's page while it prints,
// and put on each cell it writes.

#include <algorithm>
#include <array>
#include <cassert>
#include <utility>

#include "terminal/Screen.h"

namespace nimbrel::terminal {

namespace {

std::span<const std::uint8_t> bytesOf(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// What to grow for each error of one attempt; any other error ends the tries.
struct Growth {
  Error error;
  std::optional<PageList::CapacityAdjustment> adjustment;  // none: rebuild at the same capacity
};
constexpr std::array<Growth, 3> hyperlink_growth = {{
    {Error::StringsOutOfMemory, PageList::CapacityAdjustment::string_bytes},
    {Error::SetOutOfMemory, PageList::CapacityAdjustment::hyperlink_bytes},
    {Error::SetNeedsRehash, std::nullopt},
}};

}  // namespace

Result<void> Screen::startHyperlink(std::string_view uri, std::optional<std::string_view> explicit_id) noexcept {
  const HyperlinkId id = explicit_id ? HyperlinkId(*explicit_id) : HyperlinkId(next_implicit_hyperlink_id++);
  Result<void> result;
  for (;;) {
    result = startHyperlinkOnce(uri, id);
    if (result) return {};
    const auto growth = std::ranges::find(hyperlink_growth, result.error(), &Growth::error);
    if (growth == hyperlink_growth.end()) {
      result = fail(Error::OutOfMemory);
      break;
    }
    result = growCursorPage(growth->adjustment);
    if (!result) break;
  }
  // The implicit id is not used up.
  if (!explicit_id) --next_implicit_hyperlink_id;
  return result;
}

Result<void> Screen::startHyperlinkOnce(std::string_view uri, const HyperlinkId& id) noexcept {
  followPin();
  endHyperlink();
  CursorHyperlink record = TRY(CursorHyperlink::copy(allocator, uri, id));

  Page& page = cursorPage();
  const auto toStrings = [](Error) { return Error::StringsOutOfMemory; };
  const PageString page_uri = TRY_MAP(page.copyString(bytesOf(record.uri())), toStrings);
  HyperlinkEntry entry;
  const HyperlinkId record_id = record.id();
  if (const auto* explicit_id = std::get_if<std::string_view>(&record_id)) {
    const Result<PageString> page_id = page.copyString(bytesOf(*explicit_id));
    if (!page_id) {
      page.freeString(page_uri);
      return fail(Error::StringsOutOfMemory);
    }
    entry = HyperlinkEntry::withExplicitId(*page_id, page_uri);
  } else {
    entry = HyperlinkEntry::withImplicitId(std::get<std::uint32_t>(record_id), page_uri);
  }

  const Result<HyperlinkSet::Id> added = page.hyperlink_set.add(page.memory.data(), page.hyperlinkContext(), entry);
  if (!added) {
    page.freeHyperlinkStrings(entry);
    return fail(added.error() == Error::NeedsRehash ? Error::SetNeedsRehash : Error::SetOutOfMemory);
  }
  cursor.hyperlink = std::move(record);
  cursor.hyperlink_id = *added;
  noteRegisteredHere();
  return {};
}

void Screen::endHyperlink() noexcept {
  releaseHyperlinkReference();
  cursor.hyperlink.reset();
}

Result<void> Screen::cursorSetHyperlink() noexcept {
  followPin();
  assert(cursor.hyperlink_id != 0);
  for (;;) {
    Page& page = cursorPage();
    if (page.setHyperlink(*cursor.page_row, *cursor.page_cell, cursor.hyperlink_id)) {
      page.hyperlink_set.use(page.memory.data(), cursor.hyperlink_id);
      return {};
    }
    // The hyperlink map is full. Growing registers the cursor's hyperlink
    // again in the new page, which needs room for its URI there.
    while (cursor.hyperlink && !stringRoomFor(cursor.hyperlink->uri())) {
      TRY(growCursorPage(CapacityAdjustment::string_bytes));
    }
    TRY(growCursorPage(CapacityAdjustment::hyperlink_bytes));
    // The cursor lost its hyperlink on the way.
    if (cursor.hyperlink_id == 0) return {};
  }
}

bool Screen::stringRoomFor(std::string_view text) noexcept {
  if (text.empty()) return true;
  // Taking a run and giving it back at once leaves the memory as it was.
  Page& page = cursorPage();
  const auto run = page.string_alloc.alloc(page.memory.data(), text.size());
  if (!run) return false;
  page.string_alloc.free(page.memory.data(), *run, text.size());
  return true;
}

}  // namespace nimbrel::terminal
