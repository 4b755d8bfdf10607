/*
 * Walks a page list up or down and yields one pin for each prompt. Every call of next() resumes at
 * `row`: findMarked scans page by page for the nearest marked row, then nextDown or nextUp decides
 * which row stands for the prompt and moves `row` beyond it. step makes the single-row moves and
 * gives none at the limit or the list's end, which empties `row` and so ends the iteration.
 */
#include "terminal/PromptIterator.h"

#include "terminal/PageListNode.h"

namespace nimbrel::terminal {

namespace {

using Mark = Row::SemanticPrompt;

Mark markOf(const Pin& pin) { return pin.node->page.getRow(pin.y).semanticPrompt(); }

// Both 1 and 3 mark a prompt's first row.
bool startsPrompt(Mark mark) { return mark != Mark::none && mark != Mark::prompt_continuation; }

}  // namespace

PromptIterator promptIterator(const Pin& start, PromptIterator::Direction direction,
                              std::optional<Pin> limit) noexcept {
  // Only the node and row of `start` are kept; its column plays no part.
  return PromptIterator{.row = Pin{.node = start.node, .y = start.y}, .limit = limit, .direction = direction};
}

std::optional<Pin> PromptIterator::next() noexcept {
  if (!row) return std::nullopt;
  switch (direction) {
    case Direction::down:
      return nextDown();
    case Direction::up:
      return nextUp();
  }
  return std::nullopt;
}

std::optional<Pin> PromptIterator::nextDown() noexcept {
  const std::optional<Pin> found = findMarked();
  if (!found) {
    row.reset();
    return std::nullopt;
  }
  // With marks on rows 2, 3 and 4, row 2 is returned and `row` is left at 5, so the continuations
  // are not found again as a prompt.
  std::optional<Pin> after = step(*found);
  while (after && markOf(*after) == Mark::prompt_continuation) after = step(*after);
  row = after;
  return found;
}

std::optional<Pin> PromptIterator::nextUp() noexcept {
  const std::optional<Pin> found = findMarked();
  if (!found) {
    row.reset();
    return std::nullopt;
  }
  if (startsPrompt(markOf(*found))) {
    row = step(*found);
    return found;
  }
  // Inside a prompt's continuation rows: climb to its first row.
  Pin topmost = *found;
  for (;;) {
    const std::optional<Pin> above = step(topmost);
    if (!above) {
      // The run reaches the limit or the top of the list, so its topmost reachable row is the last
      // result.
      row.reset();
      return topmost;
    }
    const Mark mark = markOf(*above);
    if (mark == Mark::prompt_continuation) {
      topmost = *above;
    } else if (startsPrompt(mark)) {
      row = step(*above);
      return above;
    } else {
      // Continuation rows under an unmarked row: the topmost stands for the prompt.
      row = above;
      return topmost;
    }
  }
}

std::optional<Pin> PromptIterator::findMarked() const noexcept {
  PageIterator pages{.row = row, .limit = {}, .direction = direction};
  if (limit) pages.limit = *limit;
  while (const std::optional<PageIterator::Chunk> chunk = pages.next()) {
    const Page& page = chunk->node->page;
    const auto marked = [&](std::uint16_t y) { return page.getRow(y).semanticPrompt() != Mark::none; };
    if (direction == Direction::down) {
      for (std::uint16_t y = chunk->start; y < chunk->end; ++y) {
        if (marked(y)) return Pin{.node = chunk->node, .y = y};
      }
    } else {
      // The test compares before it decrements, so a chunk from 0 to 4 visits 3, 2, 1, 0 and stops
      // without using a wrapped index.
      for (std::uint16_t y = chunk->end; y-- > chunk->start;) {
        if (marked(y)) return Pin{.node = chunk->node, .y = y};
      }
    }
  }
  return std::nullopt;
}

std::optional<Pin> PromptIterator::step(const Pin& pin) const noexcept {
  // Columns are not compared: a limit anywhere in the row stops the walk there.
  if (limit && limit->node == pin.node && limit->y == pin.y) return std::nullopt;
  const PinMove moved = direction == Direction::down ? pin.down(1) : pin.up(1);
  if (moved.overflowed()) return std::nullopt;
  return moved.pin;
}

}  // namespace nimbrel::terminal
