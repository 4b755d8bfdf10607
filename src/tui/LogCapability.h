#pragma once

#include <string_view>

namespace nimbrel::tui {

// Logs "{name} capability detected" at level info in the terminal
// interface's scope, "vaxis".
void logCapability(std::string_view name) noexcept;

}  // namespace nimbrel::tui
