#pragma once

// Whether bytes may be shown as a window title as they are: valid UTF-8 with
// no control character (C0, DEL or C1) that a title bar or a program reading
// the title back could take for something else.

#include <string_view>

namespace nimbrel::termio {

[[nodiscard]] bool isShowableText(std::string_view text) noexcept;

}  // namespace nimbrel::termio
