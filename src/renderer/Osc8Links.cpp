/*
 * Walks the viewport twice: once down to the pointer's row to read the hyperlink there, then from
 * the top again to collect the cells that match it, since a link may also run above the pointer.
 * The link found is kept as an entry plus the page it came from, so the pages must stay unchanged
 * until the second walk ends.
 */
#include "renderer/Osc8Links.h"

#include <optional>

#include "terminal/PageListNode.h"
#include "terminal/RowIterator.h"

namespace nimbrel::renderer {

namespace {

using terminal::Cell;
using terminal::Page;
using terminal::Pin;

terminal::RowIterator viewportRows(const terminal::Screen& screen) noexcept {
  return screen.pages.rowIteratorBetween(terminal::PageIterator::Direction::down,
                                         {terminal::point::Tag::viewport, 0, 0}, std::nullopt);
}

// A hyperlink as stored in one page; entries of two pages compare through
// their own page blocks.
struct PageLink {
  const Page* page = nullptr;
  terminal::HyperlinkEntry entry;

  // An id has meaning within its own page's set, so the entries are compared by content, each read
  // against its own page's memory.
  bool same(const Page& other_page, const Cell& cell) const noexcept {
    const auto id = other_page.lookupHyperlink(cell);
    if (!id) return false;
    const std::byte* other_base = other_page.memory.data();
    return entry.equal(page->memory.data(), other_page.hyperlink_set.get(other_base, *id), other_base);
  }
};

std::optional<PageLink> linkUnder(const terminal::Screen& screen, std::uint16_t rows,
                                  const MouseState::Cell& mouse) noexcept {
  if (mouse.y >= rows) return std::nullopt;
  terminal::RowIterator walk = viewportRows(screen);
  std::optional<Pin> pin;
  // Takes one row more than `mouse.y`: for 2, the third call to next() yields the row wanted.
  for (std::uint32_t y = 0; y <= mouse.y; ++y) {
    pin = walk.next();
    if (!pin) return std::nullopt;
  }
  const Page& page = pin->node->page;
  const auto cells = page.getCells(page.getRow(pin->y));
  if (mouse.x >= cells.size() || !cells[mouse.x].hyperlink()) return std::nullopt;
  const auto id = page.lookupHyperlink(cells[mouse.x]);
  if (!id) return std::nullopt;
  return PageLink{&page, page.hyperlink_set.get(page.memory.data(), *id)};
}

}  // namespace

Result<void> addOsc8Links(const terminal::Screen& screen, std::uint16_t rows, const MouseState& mouse,
                          LinkCellSet& out) noexcept {
  // The modifiers must match exactly, so super with shift adds nothing.
  if (!mouse.point || mouse.mods != osc8_link_mods) return {};
  const std::optional<PageLink> link = linkUnder(screen, rows, *mouse.point);
  if (!link) return {};
  terminal::RowIterator walk = viewportRows(screen);
  for (std::uint16_t y = 0; y < rows; ++y) {
    const std::optional<Pin> pin = walk.next();
    if (!pin) break;
    const Page& page = pin->node->page;
    const auto& row = page.getRow(pin->y);
    if (!row.link()) continue;
    const auto cells = page.getCells(row);
    for (std::size_t x = 0; x < cells.size(); ++x) {
      // Stores the viewport row `y`, as `pin->y` counts within the page.
      if (cells[x].hyperlink() && link->same(page, cells[x])) TRY(out.insert(std::uint16_t(x), y));
    }
  }
  return {};
}

}  // namespace nimbrel::renderer
