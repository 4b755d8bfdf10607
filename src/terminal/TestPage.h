#pragma once

// For tests and fuzzers: a page in a zeroed block of its own, the writes a
// screen makes to a cell, and the cells read back through the page's tables,
// so tests compare what a cell shows rather than table internals.

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#include "base/Allocator.h"
#include "terminal/Page.h"
#include "terminal/PageIntegrity.h"

namespace nimbrel::terminal {

struct TestLink {
  std::string uri;
  std::optional<std::string> explicit_id;  // none: the implicit id below
  std::uint32_t implicit_id = 0;

  bool operator==(const TestLink&) const = default;
};

// What a cell shows.
struct CellContent {
  std::u32string text;  // the code point and the extra ones; empty for an empty cell
  Cell::Wide wide = Cell::Wide::narrow;
  Style style;
  std::optional<TestLink> link;

  bool operator==(const CellContent&) const = default;
};

inline std::string describe(const Style::Color& color) {
  return fmt::format("{}:{}", int(color.tag), color.packedValue());
}

inline void PrintTo(const CellContent& content, std::ostream* out) {
  std::string text;
  for (char32_t c : content.text) text += fmt::format("U+{:04X} ", std::uint32_t(c));
  std::string link = "none";
  if (content.link) {
    link = fmt::format("{} id {}", content.link->uri,
                       content.link->explicit_id ? *content.link->explicit_id
                                                 : fmt::format("#{}", content.link->implicit_id));
  }
  *out << fmt::format("{{{}wide {} style fg {} bg {} ul {} flags {:#x} link {}}}", text, int(content.wide),
                      describe(content.style.fg_color), describe(content.style.bg_color),
                      describe(content.style.underline_color), content.style.flags.bits, link);
}

// What a cell of any page shows.
inline CellContent readCell(const Page& page, std::size_t y, std::size_t x) {
  const Cell& cell = page.getCells(page.getRow(y))[x];
  const std::byte* base = page.memory.data();
  CellContent content;
  content.wide = cell.wide();
  if (cell.hasText()) content.text.push_back(cell.codepoint());
  if (const auto extra = page.lookupGrapheme(cell)) content.text.append(extra->begin(), extra->end());
  if (cell.styleId() != 0) content.style = page.styles.get(base, cell.styleId());
  if (const auto id = page.lookupHyperlink(cell)) {
    const HyperlinkEntry& entry = page.hyperlink_set.get(base, *id);
    const auto text = [&](const PageString& string) {
      const auto bytes = string.bytesIn(base);
      return std::string(bytes.begin(), bytes.end());
    };
    content.link = TestLink{text(entry.uri), std::nullopt, entry.implicit_id};
    if (entry.id_tag == HyperlinkEntry::IdTag::explicit_) content.link->explicit_id = text(entry.explicit_id);
  }
  return content;
}

class TestPage {
 public:
  explicit TestPage(const PageCapacity& capacity)
      : size_(PageLayout::of(capacity).total_size),
        block_(static_cast<std::byte*>(heapAllocator().allocate(size_, PageLayout::block_alignment))) {
    if (block_ == nullptr) std::abort();
    std::memset(block_, 0, size_);
    page = Page::init(capacity, {block_, size_});
  }
  ~TestPage() { heapAllocator().free(block_, size_, PageLayout::block_alignment); }
  TestPage(const TestPage&) = delete;
  TestPage& operator=(const TestPage&) = delete;

  Row& row(std::size_t y) { return page.getRow(y); }
  Cell& cell(std::size_t y, std::size_t x) { return page.getCells(page.getRow(y))[x]; }
  const Cell& cell(std::size_t y, std::size_t x) const { return page.getCells(page.getRow(y))[x]; }

  // Writes `text` (its first code point, the rest as extra code points) into
  // a cell as printing does: the cell's old content and memory go first.
  [[nodiscard]] Result<void> write(std::size_t y, std::size_t x, std::u32string_view text,
                                   Cell::Wide wide = Cell::Wide::narrow) {
    page.clearCells(row(y), x, 1);
    Cell& target = cell(y, x);
    target.setWide(wide);
    if (text.empty()) return {};
    target.setCodepoint(text.front());
    if (text.front() == Page::kitty_placeholder) row(y).setKittyPlaceholder(true);
    for (char32_t extra : text.substr(1)) TRY(page.appendGrapheme(row(y), target, extra));
    return {};
  }

  // Gives a cell `style`, releasing the one it had.
  [[nodiscard]] Result<void> setStyle(std::size_t y, std::size_t x, const Style& style) {
    std::byte* base = page.memory.data();
    const StyleSet::Id id = style.isDefault() ? 0 : TRY(page.styles.add(base, StyleSetContext{}, style));
    Cell& target = cell(y, x);
    if (target.styleId() != 0) page.styles.release(base, target.styleId());
    target.setStyleId(id);
    if (id != 0) row(y).setStyled(true);
    return {};
  }

  // Adds the link to the hyperlink set, as the cursor does, and holds one
  // reference to it; the page's errors as they come.
  [[nodiscard]] Result<HyperlinkSet::Id> addLink(const TestLink& link) {
    // The strings are copied from a scratch block, as from another page.
    std::vector<char> scratch(link.uri.size() + link.explicit_id.value_or("").size());
    const auto place = [&](std::string_view text, std::size_t offset) {
      std::ranges::copy(text, scratch.begin() + std::ptrdiff_t(offset));
      return PageString{std::uint32_t(offset), text.size()};
    };
    const PageString uri = place(link.uri, 0);
    const HyperlinkEntry entry = link.explicit_id
                                     ? HyperlinkEntry::withExplicitId(place(*link.explicit_id, link.uri.size()), uri)
                                     : HyperlinkEntry::withImplicitId(link.implicit_id, uri);
    const HyperlinkEntry copy = TRY(page.copyHyperlinkEntry(entry, reinterpret_cast<const std::byte*>(scratch.data())));
    const auto id = page.hyperlink_set.add(page.memory.data(), page.hyperlinkContext(), copy);
    if (!id) page.freeHyperlinkStrings(copy);
    return id;
  }

  // Links a cell, replacing the link it had.
  [[nodiscard]] Result<void> setLink(std::size_t y, std::size_t x, const TestLink& link) {
    const HyperlinkSet::Id id = TRY(addLink(link));
    const auto linked = page.setHyperlink(row(y), cell(y, x), id);
    if (!linked) page.hyperlink_set.release(page.memory.data(), id);
    return linked;
  }

  // The first broken invariant of the page, or none.
  std::optional<std::string> check(const HeldReferences& held = {}) const { return checkIntegrity(page, held); }

  CellContent read(std::size_t y, std::size_t x) const { return readCell(page, y, x); }

  // Cells [first, end) of a row.
  std::vector<CellContent> read(std::size_t y, std::size_t first, std::size_t end) const {
    std::vector<CellContent> contents;
    for (std::size_t x = first; x < end; ++x) contents.push_back(read(y, x));
    return contents;
  }

  Page page;

 private:
  std::size_t size_;
  std::byte* block_;
};

}  // namespace nimbrel::terminal
