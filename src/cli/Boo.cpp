/*
 * Plays the animation as a widget driven by its own timer. The start event and each tick make
 * handleEvent() copy one frame into the cells, step the index and ask for the next tick; draw()
 * then hands out those same cells, centred, or a message when the screen is too small. The two
 * free functions turn the toolkit's callbacks back into calls on the object through the userdata
 * pointer, so the object must stay in place while the application runs.
 */
#include "cli/Boo.h"

#include <variant>

#include "tui/Clock.h"

namespace nimbrel::cli::boo {
namespace {

constexpr char32_t escape = 0x1B;

// Where a frame's characters stand in its markup.
enum class Markup : std::uint8_t { normal, opening_tag, highlighted, closing_tag };

// The bytes of the UTF-8 sequence `lead` starts; 1 for a byte that starts
// none.
std::size_t sequenceLength(char lead) noexcept {
  // Unsigned, so that the ranges compare as written. A stray continuation byte such as 0x80 counts
  // as 1, and the result is never 0, which keeps the loop in fill() moving.
  const auto byte = std::uint8_t(lead);
  if (byte >= 0xF0 && byte <= 0xF7) return 4;
  if (byte >= 0xE0 && byte <= 0xEF) return 3;
  if (byte >= 0xC0 && byte <= 0xDF) return 2;
  return 1;
}

Result<void> handle(void* userdata, tui::EventContext& context, const tui::AppEvent& event) noexcept {
  return static_cast<Boo*>(userdata)->handleEvent(context, event);
}

Result<tui::Surface> drawBoo(void* userdata, const tui::DrawContext& context) noexcept {
  return static_cast<Boo*>(userdata)->draw(context);
}

}  // namespace

tui::Widget Boo::widget() noexcept { return {.userdata = this, .event_handler = &handle, .draw = &drawBoo}; }

// Cells are filled one after another, and a line's end does not skip to the next row. Lines must
// therefore have exactly 100 visible characters: after a line of 98, the next line would start in
// cell 98, still on the row before.
void Boo::fill(std::string_view frame) noexcept {
  std::size_t cell = 0;
  std::size_t line = 0;
  std::size_t col = 0;
  // In "a<b>c</b>d" the first "<" switches to the highlight style, the tag's own characters are
  // dropped, "c" is highlighted, the second "<" restores the default style, and "d" is plain
  // again.
  Markup markup = Markup::normal;
  tui::Style style = default_style;
  for (std::size_t at = 0; at < frame.size();) {
    if (frame[at] == '\n') {
      ++at;
      ++line;
      col = 0;
      // A highlighted run ends with its line, closed or not.
      markup = Markup::normal;
      style = default_style;
      continue;
    }
    // A sequence cut by the frame's end takes the bytes left.
    const std::string_view character = frame.substr(at, sequenceLength(frame[at]));
    at += character.size();
    bool visible = false;
    switch (markup) {
      case Markup::normal:
      case Markup::highlighted:
        if (character != "<") {
          visible = true;
          break;
        }
        // A tag opens a highlighted run, and another one ends it.
        style = markup == Markup::normal ? highlight_style : default_style;
        markup = Markup::opening_tag;
        break;
      case Markup::opening_tag:
        // A slash anywhere within the tag makes it a closing one, not just right after the "<".
        if (character == "/") markup = Markup::closing_tag;
        if (character == ">") markup = Markup::highlighted;
        break;
      case Markup::closing_tag:
        if (character == ">") markup = Markup::normal;
        break;
    }
    // Characters of a tag take up neither a cell nor a column.
    if (!visible) continue;
    // A frame larger than the animation stops here; within 41 lines of 100
    // the cell counter stays below 4100.
    if (line >= height || col >= width) return;
    cells[cell++] = {.char_ = {character, 1}, .style = style};
    ++col;
  }
}

Result<void> Boo::handleEvent(tui::EventContext& context, const tui::AppEvent& event) noexcept {
  if (const auto* press = std::get_if<tui::KeyPress>(&event)) {
    if (press->key.matches('c', tui::Key::ctrl) || press->key.matches(escape, 0)) context.quit = true;
    // A key press must not reach the code below: it would ask for an extra tick, and from then on
    // two chains of ticks would run the animation too fast.
    return {};
  }
  if (!std::holds_alternative<tui::Init>(event) && !std::holds_alternative<tui::Tick>(event)) return {};

  if (!frames.empty()) fill(frames[index]);
  // With 235 frames, 234 + 1 reaches the size and wraps to 0; an empty list stays at 0 as well.
  // Eight bits reach 256 frames at most.
  index = std::size_t(index) + 1 >= frames.size() ? 0 : std::uint8_t(index + 1);
  context.redraw = true;
  // The deadline counts from now, so a late tick delays the frames after it and none is skipped.
  return context.commands.append(
      tui::Timer{.deadline = tui::monotonicMilliseconds() + frame_interval, .widget = widget()});
}

Result<tui::Surface> Boo::draw(const tui::DrawContext& context) noexcept {
  // A missing limit counts as 0 and so leads to the message.
  const std::uint16_t max_width = context.max_width.value_or(0);
  const std::uint16_t max_height = context.max_height.value_or(0);
  tui::SubSurface child;
  // This test also keeps the subtractions from going negative. On a 120 x 50 screen the origin is
  // column 10, row 4, the odd row being left below.
  if (max_width >= width && max_height >= height) {
    child = {
        .origin = {.col = (max_width - width) / 2, .row = (max_height - height) / 2},
        .surface = {.widget = widget(), .size = {width, height}, .children = {}, .cells = cells},
    };
  } else {
    const tui::Surface text = TRY(message.draw(context));
    child = {
        .origin = {.col = (max_width - text.size.width) / 2, .row = (max_height - text.size.height) / 2},
        .surface = text,
    };
  }
  // The surface returned refers to its child by pointer, so the child is copied out of this
  // function's frame into the context's allocator.
  tui::SubSurface* const children = TRY(context.allocator.create<tui::SubSurface>(child));
  return tui::Surface{.widget = widget(), .size = {max_width, max_height}, .children = {children, 1}};
}

}  // namespace nimbrel::cli::boo
