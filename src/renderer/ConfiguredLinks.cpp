/*
 * Finds the cells covered by configured link patterns. ViewportText::build flattens a snapshot
 * into UTF-8 and records the cell behind every byte; matchLinks then runs the patterns that apply
 * to the current mouse state over that text and maps the matched bytes back to cells. The text has
 * to be built before it is searched, and rebuilt when the snapshot changes.
 */
#include "renderer/ConfiguredLinks.h"

#include "base/Utf8.h"

namespace nimbrel::renderer {

namespace {

using terminal::Cell;

// The hover kinds pass only with a mouse point, which matchLink relies on when it reads the point.
// Modifiers must match exactly, so an extra one held down also rules a link out.
bool searched(const ConfiguredLink& link, const MouseState& mouse) noexcept {
  switch (link.kind) {
    case LinkHighlightKind::always:
      return true;
    case LinkHighlightKind::hover:
      return mouse.point.has_value();
    case LinkHighlightKind::always_mods:
      return mouse.mods == link.mods;
    case LinkHighlightKind::hover_mods:
      return mouse.point.has_value() && mouse.mods == link.mods;
  }
  return false;
}

Result<unicode::Utf8Bytes> utf8Of(char32_t codepoint) noexcept {
  // Neither surrogates nor values above 0x10FFFF have a UTF-8 form; one such cell makes the whole
  // build fail.
  if (unicode::isSurrogate(codepoint) || codepoint > 0x10FFFF) return fail(Error::InvalidCharacter);
  return unicode::encodeUtf8(codepoint);
}

bool needsHover(LinkHighlightKind kind) noexcept {
  return kind == LinkHighlightKind::hover || kind == LinkHighlightKind::hover_mods;
}

// Where the search goes on after an empty match at `at`: past the
// character there, so that a pattern matching nothing cannot loop.
std::size_t pastCharacterAt(std::string_view text, std::size_t at) noexcept {
  std::string_view rest = text.substr(at);
  // At the end of the text there is no character to take, and at + 1 then lies past the end and
  // stops the search loop.
  if (!unicode::takeCodepoint(rest)) return at + 1;
  return text.size() - rest.size();
}

bool covers(std::span<const ViewportText::CellPoint> cells, const MouseState::Cell& mouse) noexcept {
  for (const ViewportText::CellPoint cell : cells) {
    if (cell.x == mouse.x && cell.y == mouse.y) return true;
  }
  return false;
}

Result<void> matchLink(const ConfiguredLink& link, const ViewportText& text, const MouseState& mouse,
                       LinkCellSet& out) noexcept {
  const std::string_view subject = text.text();
  // The end itself is a valid start, since a pattern may match the empty string there.
  for (std::size_t from = 0; from <= subject.size();) {
    const Result<oni::Regex::Match> match = link.regex.search(subject, from, link_search_retry_limit);
    if (!match) {
      // No further match is the normal end of the search; other errors go to the caller.
      if (match.error() == Error::Mismatch) return {};
      return fail(match.error());
    }
    if (match->start == match->end) {
      from = pastCharacterAt(subject, match->start);
      continue;
    }
    // Moved on before the hover test, or skipping a match would find the same one again.
    from = match->end;
    // Byte offsets serve as cell indexes because the two lists run in step. A character of several
    // bytes yields its cell several times.
    const auto cells = text.cells().subspan(match->start, match->end - match->start);
    if (needsHover(link.kind) && !covers(cells, *mouse.point)) continue;
    for (const ViewportText::CellPoint cell : cells) TRY(out.insert(cell.x, cell.y));
  }
  return {};
}

}  // namespace

ViewportText::~ViewportText() {
  bytes_.release(allocator_);
  cells_.release(allocator_);
}

// Adds the cell once per byte, keeping both lists equally long. A failure in between can leave
// them uneven until the next build clears them, so the text of a failed build must not be
// searched.
Result<void> ViewportText::append(std::string_view bytes, CellPoint cell) noexcept {
  for (const char byte : bytes) {
    TRY(bytes_.append(allocator_, byte));
    TRY(cells_.append(allocator_, cell));
  }
  return {};
}

Result<void> ViewportText::build(const terminal::RenderSnapshot& snapshot) noexcept {
  bytes_.clear();
  cells_.clear();
  const auto rows = snapshot.rowList();
  for (std::size_t y = 0; y < rows.size(); ++y) {
    const auto& row = rows[y];
    const auto cells = row.cells.items();
    for (std::size_t x = 0; x < cells.size(); ++x) {
      const Cell cell = cells[x];
      const CellPoint point{std::uint16_t(x), std::uint16_t(y)};
      // Spacers add no text, so a wide character is one character in the subject and a match
      // reports its head column.
      if (cell.wide() == Cell::Wide::spacer_tail || cell.wide() == Cell::Wide::spacer_head) continue;
      if (!cell.hasText()) {
        // A blank cell becomes a space, which keeps words on either side of a gap apart.
        TRY(append(" ", point));
        continue;
      }
      TRY(append(TRY(utf8Of(cell.codepoint())).view(), point));
      if (cell.contentTag() != Cell::ContentTag::codepoint_grapheme) continue;
      // Further codepoints of a grapheme belong to the same cell as the first.
      for (const char32_t extra : row.grapheme(x)) TRY(append(TRY(utf8Of(extra)).view(), point));
    }
    // The line's end belongs to the row's last cell.
    const auto last = std::uint16_t(cells.empty() ? 0 : cells.size() - 1);
    // A wrapped row gets no line break, so a link can be matched across the rows it continues on.
    if (!row.raw.wrap()) TRY(append("\n", CellPoint{last, std::uint16_t(y)}));
  }
  return {};
}

Result<void> matchLinks(std::span<const ConfiguredLink> links, const ViewportText& text, const MouseState& mouse,
                        LinkCellSet& out) noexcept {
  for (const ConfiguredLink& link : links) {
    // The first failure ends the loop, and cells inserted up to then stay in the set.
    if (searched(link, mouse)) TRY(matchLink(link, text, mouse, out));
  }
  return {};
}

}  // namespace nimbrel::renderer
