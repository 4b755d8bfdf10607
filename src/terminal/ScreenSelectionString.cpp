#include <algorithm>

#include "base/TextBuffer.h"
#include "terminal/Screen.h"
#include "terminal/formatter/ScreenFormatter.h"

namespace nimbrel::terminal {

namespace {

// The buffer and the pin map fail only for want of memory.
Error outOfMemory(Error) { return Error::OutOfMemory; }

// A copy of the text and its pins, in memory of exactly their size.
Result<SelectionStringMap> copyMap(Allocator& allocator, std::string_view text, std::span<const Pin> pins) noexcept {
  AllocatedText text_copy = TRY(AllocatedText::copy(allocator, text));
  std::span<Pin> pins_copy;
  if (!pins.empty()) {
    pins_copy = TRY(allocator.allocArray<Pin>(pins.size()));
    std::ranges::copy(pins, pins_copy.begin());
  }
  return SelectionStringMap(std::move(text_copy), pins_copy, allocator);
}

}  // namespace

Result<AllocatedText> Screen::selectionString(Allocator& allocator,
                                              const SelectionStringOptions& options) const noexcept {
  TextBuffer buffer(allocator);
  formatter::PinMap pins(allocator);
  formatter::ScreenFormatter f;
  f.screen = this;
  f.opts.emit = formatter::Format::plain;
  f.opts.unwrap = true;
  f.opts.trim = options.trim;
  f.content.selection = options.selection;
  if (options.map != nullptr) f.pin_map = &pins;
  TRY_MAP(f.format(buffer), outOfMemory);
  AllocatedText text = TRY(buffer.take());
  if (options.map != nullptr) options.map->emplace(TRY(copyMap(allocator, text.view(), pins.items())));
  return text;
}

}  // namespace nimbrel::terminal
