#pragma once

// What CSI g (tab clear) clears: the stop at the cursor's column or all of them.

#include <array>
#include <cstdint>
#include <string_view>

#include "terminal/TextForms.h"

namespace nimbrel::terminal {

enum class TabClear : std::uint8_t { current = 0, all = 3 };

}  // namespace nimbrel::terminal

// .current, .all, or @enumFromInt(2) for a mode without a name.
template <>
struct fmt::formatter<nimbrel::terminal::TabClear> : fmt::formatter<nimbrel::terminal::EnumText> {
  fmt::format_context::iterator format(nimbrel::terminal::TabClear mode, fmt::format_context& context) const {
    static constexpr std::array<std::string_view, 4> names = {"current", "", "", "all"};
    return fmt::formatter<nimbrel::terminal::EnumText>::format(nimbrel::terminal::enumText(names, unsigned(mode)),
                                                               context);
  }
};
