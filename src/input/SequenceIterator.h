#pragma once

// The elements of a binding's trigger text: "ctrl+a>n" is the leader ctrl+a
// followed by the leaf n; a chain entry is one chain element.

#include <optional>
#include <string_view>

#include "base/Error.h"
#include "input/Flags.h"
#include "input/Trigger.h"

namespace nimbrel::input::Binding {

class SequenceIterator {
 public:
  enum class Kind { leader, leaf, chain };
  struct Element {
    Kind kind;
    Trigger trigger;  // none for a chain element
  };

  // For a chain entry the trigger text is not read.
  SequenceIterator(std::string_view triggers, Flags flags, bool chain) noexcept
      : rest_(triggers), flags_(flags), chain_(chain) {}

  // The next element, none at the end. InvalidFormat for an empty or invalid
  // trigger between the ">", and for a leader of a global or all binding,
  // since sequences cannot be either.
  [[nodiscard]] Result<std::optional<Element>> next() noexcept;

 private:
  std::string_view rest_;
  Flags flags_;
  bool chain_;
  bool done_ = false;
};

}  // namespace nimbrel::input::Binding
