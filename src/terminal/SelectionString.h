#pragma once

// What Screen::selectionString is asked for and what it fills in besides the
// text: the selection's plain text with the cell each of its bytes came from.

#include <optional>
#include <span>
#include <string_view>
#include <utility>

#include "base/AllocatedText.h"
#include "terminal/Pin.h"
#include "terminal/Selection.h"

namespace nimbrel::terminal {

// A selection's text and, for byte i of it, pins()[i], the cell it came from.
// Both are freed with the allocator that made them when the map goes.
class SelectionStringMap {
 public:
  SelectionStringMap(AllocatedText text, std::span<Pin> pins, Allocator& allocator) noexcept
      : text_(std::move(text)), pins_(pins), allocator_(&allocator) {}
  SelectionStringMap(SelectionStringMap&& other) noexcept
      : text_(std::move(other.text_)), pins_(std::exchange(other.pins_, {})), allocator_(other.allocator_) {}
  SelectionStringMap& operator=(SelectionStringMap&&) = delete;
  ~SelectionStringMap() {
    if (pins_.data() != nullptr) allocator_->freeArray(pins_);
  }

  std::string_view text() const noexcept { return text_.view(); }
  const char* c_str() const noexcept { return text_.c_str(); }
  std::span<const Pin> pins() const noexcept { return pins_; }

 private:
  AllocatedText text_;
  std::span<Pin> pins_;
  Allocator* allocator_;
};

struct SelectionStringOptions {
  Selection selection;
  // Filled with a copy of the text and its pins when given.
  std::optional<SelectionStringMap>* map = nullptr;
  // Unstyled spaces count as blank, so none end a line.
  bool trim = false;
};

}  // namespace nimbrel::terminal
