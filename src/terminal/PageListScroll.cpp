// Moving the viewport: to the active area or the top, to a row, by rows or
// by prompts. A pinned viewport caches its top's row offset from the first
// row, so that dragging through a long scrollback moves by the difference
// instead of counting from an end each time.

#include <optional>

#include "terminal/PageList.h"
#include "terminal/PromptIterator.h"

namespace nimbrel::terminal {

namespace {

using Viewport = PageList::Viewport;
using Mark = Row::SemanticPrompt;

// |n|, also for the most negative value.
std::uint64_t magnitude(std::int64_t n) { return n < 0 ? 0 - std::uint64_t(n) : std::uint64_t(n); }

bool inActiveArea(const PageList& list, const Pin& pin) {
  return list.pointFromPin(point::Tag::active, pin).has_value();
}

Mark rowMarkOf(const Pin& pin) { return pin.node->page.getRow(pin.y).semanticPrompt(); }

// To the active area or the top, where the viewport pin means nothing.
void show(PageList& list, Viewport viewport) {
  list.viewport = viewport;
  list.viewport_pin_row_offset.reset();
}

void pinAt(PageList& list, const Pin& top, std::optional<std::uint64_t> row_offset) {
  list.viewport = Viewport::pin;
  list.moveTrackedPin(list.viewport_pin, Pin{.node = top.node, .y = top.y});
  list.viewport_pin_row_offset = row_offset;
}

// Makes `top` the viewport's top row, as the active area or the top when it
// is theirs.
void settle(PageList& list, const Pin& top) {
  if (inActiveArea(list, top)) {
    show(list, Viewport::active);
  } else if (top.node == list.first && top.y == 0) {
    show(list, Viewport::top);
  } else {
    pinAt(list, top, std::nullopt);
  }
}

// Moves the pinned viewport's top, keeping its cached offset in step.
void movePinned(PageList& list, const Pin& top, std::int64_t rows) {
  list.moveTrackedPin(list.viewport_pin, top);
  if (list.viewport_pin_row_offset) *list.viewport_pin_row_offset += std::uint64_t(rows);
}

void scrollByRows(PageList& list, std::int64_t rows) {
  const std::uint64_t distance = magnitude(rows);
  switch (list.viewport) {
    case Viewport::active:
      if (rows < 0) settle(list, list.topLeftPin(point::Tag::active).up(distance).pin);
      return;
    case Viewport::top:
      if (rows > 0) settle(list, Pin{.node = list.first}.down(distance).pin);
      return;
    case Viewport::pin:
      if (rows < 0) {
        const PinMove moved = list.viewport_pin->up(distance);
        if (moved.overflowed()) {
          show(list, Viewport::top);
        } else {
          movePinned(list, moved.pin, rows);
        }
      } else if (rows > 0) {
        const PinMove moved = list.viewport_pin->down(distance);
        if (moved.overflowed() || inActiveArea(list, moved.pin)) {
          show(list, Viewport::active);
        } else {
          movePinned(list, moved.pin, rows);
        }
      }
      return;
  }
}

// Counts from the nearer end of the list, however far that is: the pages'
// row counts make each page one step.
void scrollToRow(PageList& list, std::uint64_t row) {
  if (row == 0) {
    show(list, Viewport::top);
  } else if (row >= list.total_rows - list.rows) {
    show(list, Viewport::active);
  } else if (list.viewport == Viewport::pin && list.viewport_pin_row_offset) {
    scrollByRows(list, std::int64_t(row) - std::int64_t(*list.viewport_pin_row_offset));
  } else {
    const Pin last_row{.node = list.last, .y = std::uint16_t(list.last->page.size.rows - 1u)};
    const Pin top = row < list.total_rows / 2 ? Pin{.node = list.first}.down(row).pin
                                              : last_row.up(list.total_rows - 1u - row).pin;
    pinAt(list, top, row);
  }
}

void scrollByPrompts(PageList& list, std::int64_t prompts) {
  if (prompts == 0) return;
  const auto direction = prompts < 0 ? PromptIterator::Direction::up : PromptIterator::Direction::down;
  const Pin top = list.topLeftPin(point::Tag::viewport);
  PinMove start = prompts < 0 ? top.up(1) : top.down(1);
  if (start.overflowed()) return;
  // Down from a prompt, the rest of that prompt is not the next one.
  if (prompts > 0 && rowMarkOf(top) != Mark::none) {
    while (rowMarkOf(start.pin) == Mark::prompt_continuation) {
      start = start.pin.down(1);
      if (start.overflowed()) return;
    }
  }

  PromptIterator prompts_found = promptIterator(start.pin, direction);
  std::optional<Pin> found;
  for (std::uint64_t left = magnitude(prompts); left > 0; --left) {
    const std::optional<Pin> next = prompts_found.next();
    if (!next) break;
    found = next;
  }
  if (!found) return;
  if (inActiveArea(list, *found)) {
    show(list, Viewport::active);
  } else {
    pinAt(list, *found, std::nullopt);
  }
}

}  // namespace

void PageList::scroll(const Scroll& request) noexcept {
  if (explicit_max_size == 0) {
    show(*this, Viewport::active);
    return;
  }
  struct Visit {
    PageList& list;
    void operator()(scroll::Active) const { show(list, Viewport::active); }
    void operator()(scroll::Top) const { show(list, Viewport::top); }
    void operator()(scroll::Row request) const { scrollToRow(list, request.row); }
    void operator()(scroll::DeltaRow request) const { scrollByRows(list, request.rows); }
    void operator()(scroll::DeltaPrompt request) const { scrollByPrompts(list, request.prompts); }
    void operator()(const Pin& top) const { settle(list, top); }
  };
  std::visit(Visit{*this}, request);
}

}  // namespace nimbrel::terminal
