/*
 * Tests a screen's invariants in a fixed order and returns text for the first one broken. The page
 * list goes first, because the later steps follow its nodes and the cursor's pin into pages. The
 * cursor comes next, which proves that its pin exists before the rest dereferences it. The pages
 * come last: a page cannot see references held outside its cells, so the cursor's are handed to
 * the check of the page it stands on.
 */
#include "terminal/ScreenIntegrity.h"

#include <fmt/format.h>

#include <array>
#include <type_traits>

#include "terminal/PageIntegrity.h"
#include "terminal/PageListIntegrity.h"

namespace nimbrel::terminal {

namespace {

using Violation = std::optional<std::string>;

// The view points into the page's memory and is valid while that memory stays in place.
std::string_view textOf(const PageString& string, const std::byte* base) {
  const auto bytes = string.bytesIn(base);
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// The entry the cursor's hyperlink id names holds the cursor's URI and id.
Violation checkHyperlinkEntry(const Screen::Cursor& cursor, const Page& page) {
  const std::byte* base = page.memory.data();
  // Needs a nonzero id and a present link record; checkCursor has made sure of both.
  const HyperlinkEntry& entry = page.hyperlink_set.get(base, cursor.hyperlink_id);
  const HyperlinkId id = cursor.hyperlink->id();
  const bool same_id = std::visit(
      [&](const auto& value) {
        // Text is an explicit id, a number an implicit one. The tag is compared first, so an entry
        // of the other kind fails whatever its remaining fields hold.
        if constexpr (std::is_same_v<std::decay_t<decltype(value)>, std::string_view>) {
          return entry.id_tag == HyperlinkEntry::IdTag::explicit_ && textOf(entry.explicit_id, base) == value;
        } else {
          return entry.id_tag == HyperlinkEntry::IdTag::implicit && entry.implicit_id == value;
        }
      },
      id);
  if (!same_id || textOf(entry.uri, base) != cursor.hyperlink->uri()) {
    return fmt::format("cursor hyperlink: entry {} is not the cursor's link", cursor.hyperlink_id);
  }
  return std::nullopt;
}

Violation checkCursor(const Screen& screen) {
  const Screen::Cursor& cursor = screen.cursor;
  if (!cursor.pin) return "cursor: its pin is not tracked";
  const Pin& pin = *cursor.pin;
  const Page& page = pin.node->page;
  // Addresses are compared and not contents, so a stale pointer to an equal-looking row or cell is
  // still found.
  if (cursor.page_row != &page.getRow(pin.y) || cursor.page_cell != &page.getCells(page.getRow(pin.y))[pin.x]) {
    return fmt::format("cursor: cached row or cell is not the one at its pin (row {}, column {})", pin.y, pin.x);
  }
  const auto point = screen.pages.pointFromPin(point::Tag::active, pin);
  if (!point) return "cursor: pin above the active area";
  if (point->x != cursor.x || point->y != cursor.y || cursor.x >= screen.cols() || cursor.y >= screen.rows()) {
    return fmt::format("cursor: at column {} row {}, but its pin is at column {} row {} of {} × {}", cursor.x,
                       cursor.y, point->x, point->y, screen.cols(), screen.rows());
  }
  const std::byte* base = page.memory.data();
  // Id 0 stands for no registered style and has no entry to look up.
  if (cursor.style_id != 0 && !(page.styles.get(base, cursor.style_id) == cursor.style)) {
    return fmt::format("cursor style: id {} holds another style", cursor.style_id);
  }
  // Id and record come and go together; past this test a nonzero id means that the record can be
  // dereferenced.
  if ((cursor.hyperlink_id != 0) != cursor.hyperlink.has_value()) {
    return fmt::format("cursor hyperlink: id {} without a record, or a record without an id", cursor.hyperlink_id);
  }
  if (cursor.hyperlink_id != 0) return checkHyperlinkEntry(cursor, page);
  return std::nullopt;
}

}  // namespace

Violation checkIntegrity(const Screen& screen) {
  if (Violation found = checkIntegrity(screen.pages)) return found;
  if (Violation found = checkCursor(screen)) return found;
  // Tested ahead of the pages, since the loop below credits the cursor's references to the page
  // under its pin.
  if (screen.hasRegistration() && !screen.registeredIn(screen.cursorNode())) {
    return "cursor: its style or hyperlink is registered in another page";
  }
  const Screen::Cursor& cursor = screen.cursor;
  // The arrays hold one element even for id 0, and first(0) then leaves it out. With style id 5
  // and no link, the page is told of one style reference and no link reference.
  const std::array styles{HeldReference{cursor.style_id, 1}};
  const std::array hyperlinks{HeldReference{cursor.hyperlink_id, 1}};
  const HeldReferences cursor_references{
      .styles = std::span(styles).first(cursor.style_id != 0 ? 1 : 0),
      .hyperlinks = std::span(hyperlinks).first(cursor.hyperlink_id != 0 ? 1 : 0),
  };
  std::size_t index = 0;
  for (const PageList::Node* node = screen.pages.first; node != nullptr; node = node->next, ++index) {
    // Without this credit, a style or link held by the cursor but by no cell would look like a
    // count one too high.
    const HeldReferences held = node == cursor.pin->node ? cursor_references : HeldReferences{};
    if (Violation found = checkIntegrity(node->page, held)) return fmt::format("page of node {}: {}", index, *found);
  }
  return std::nullopt;
}

}  // namespace nimbrel::terminal
