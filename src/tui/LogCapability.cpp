/*
 * Gives detected capabilities a single wording, with the name filled in.
 */
#include "tui/LogCapability.h"

#include "platform/log/Log.h"

namespace nimbrel::tui {

void logCapability(std::string_view name) noexcept { log(Level::info, "vaxis", "{} capability detected", name); }

}  // namespace nimbrel::tui
