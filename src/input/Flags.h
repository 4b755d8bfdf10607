#pragma once

// How a binding behaves besides its action, as its entry's prefixes say.

namespace nimbrel::input::Binding {

struct Flags {
  bool consumed = true;  // the key does not reach the terminal ("unconsumed:" clears it)
  bool all = false;      // applies to every surface ("all:")
  bool global = false;   // works while the application is not focused ("global:")
  bool performable = false;  // only when the action can be performed ("performable:")

  friend constexpr bool operator==(Flags, Flags) = default;
};

}  // namespace nimbrel::input::Binding
