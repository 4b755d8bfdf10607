#pragma once

// Shifting a run of rows of a page list by one row while the rows around it
// stay: inside a page the row words rotate, and a row crosses into a
// neighbouring page as a copy. Tracked pins follow their rows, and the
// viewport pin's cached row offset follows the viewport pin.

#include <cstdint>
#include <type_traits>

#include "base/Error.h"
#include "terminal/PageList.h"

namespace nimbrel::terminal {

// Copies `src_row` of `source` over the full width into row `y` of `node`'s
// page: the node holding the row then, a replacement when the page had to
// grow for it (Screen::cloneRowGrowing, which knows the cursor). Only refers
// to the callable, which must outlive it: a lambda passed to a call does.
class RowCopy {
 public:
  using Node = PageList::Node;

  template <class Copy>
    requires std::is_invocable_r_v<Result<Node*>, const Copy&, Node*, std::uint16_t, const Page&, const Row&>
  RowCopy(const Copy& copy) noexcept  // implicit, to take a lambda in place
      : copy_(&copy), call_([](const void* copy, Node* node, std::uint16_t y, const Page& source, const Row& src_row) {
          return (*static_cast<const Copy*>(copy))(node, y, source, src_row);
        }) {}

  [[nodiscard]] Result<Node*> operator()(Node* node, std::uint16_t y, const Page& source, const Row& src_row) const {
    return call_(copy_, node, y, source, src_row);
  }

 private:
  const void* copy_;
  Result<Node*> (*call_)(const void*, Node*, std::uint16_t, const Page&, const Row&);
};

// Erases the row at `point` and shifts the next `limit` rows up by one; the
// row freed at the end of that run is blank (0 cells, no flags). A row that
// crosses into the page above goes through `copy`. A pin on the erased row
// goes to the row above it, or, on a page's first row, stays there at
// column 0. Every page touched is dirty. The errors of `copy`; the rows
// moved before stay moved.
[[nodiscard]] Result<void> eraseRowBounded(PageList& list, point::Point point, std::uint32_t limit,
                                           RowCopy copy) noexcept;

// Rotates the rows [first, last] of the node's page up by one: the word of
// `first` goes to `last`. The pins on (first, last] follow their rows; the
// pins on `first` are the caller's.
void rotateRowsUp(PageList& list, PageList::Node* node, std::uint16_t first, std::uint16_t last) noexcept;
// The mirror image: the word of `last` goes to `first`, the pins on
// [first, last) follow their rows, the pins on `last` are the caller's.
void rotateRowsDown(PageList& list, PageList::Node* node, std::uint16_t first, std::uint16_t last) noexcept;

// Moves the tracked pins on row `from_y` of `from` to row `to_y` of `to`,
// which is `rows` rows further down the list (negative: up).
void movePinsOfRow(PageList& list, PageList::Node* from, std::uint16_t from_y, PageList::Node* to, std::uint16_t to_y,
                   int rows) noexcept;

// Releases what the row's cells hold and leaves it as a page lays out a row
// it does not use yet: zero cells, no flags.
void blankRow(Page& page, Row& row) noexcept;

}  // namespace nimbrel::terminal
