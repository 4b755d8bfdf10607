#pragma once

// The one-line description of a recorded action, as the inspector lists it:
//
//   execute        BEL (0x7)             the C0 name, "?" beyond them; hex byte
//   csi_dispatch   ? 1049 h              intermediates, parameters joined by ";"
//   esc_dispatch   ( B                   intermediates, final byte
//   osc_dispatch   change_window_title   the command's tag name and a space;
//                                        its fields are the event's metadata
//   print          'a' (U+61)
//   dcs and apc    the action's text form in log lines

#include <string_view>

#include "base/Allocator.h"
#include "base/Error.h"
#include "terminal/Parser.h"

namespace nimbrel::inspector {

// The description, followed by a zero byte, in `arena`. OutOfMemory.
[[nodiscard]] Result<std::string_view> describeAction(Allocator& arena,
                                                      const terminal::Parser::Action& action) noexcept;

}  // namespace nimbrel::inspector
