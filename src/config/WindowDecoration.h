#pragma once

// Who draws the window's frame and title bar.

#include <cstdint>
#include <optional>
#include <string_view>

#include "base/Error.h"
#include "base/NamedEnum.h"

namespace nimbrel::config {

#define NIMBREL_WINDOW_DECORATIONS(X) X(auto_) X(client) X(server) X(none)
NIMBREL_NAMED_ENUM(WindowDecoration, std::uint32_t, NIMBREL_WINDOW_DECORATIONS)

// A name ("auto", "client", "server", "none", exactly), or a boolean word:
// true is auto, false is none. No text is auto. InvalidValue otherwise.
// Written back by its name.
[[nodiscard]] Result<WindowDecoration> parseWindowDecoration(std::optional<std::string_view> text) noexcept;

}  // namespace nimbrel::config
