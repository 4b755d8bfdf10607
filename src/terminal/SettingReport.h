#pragma once

// The answer to a program's request for the value of a setting (DCS $ q):
// ESC P 1 $ r, the setting as the sequence that would set it, ESC \; or
// ESC P 0 $ r ESC \ for a setting the terminal does not report or that has
// no value now.

#include <cstddef>
#include <span>
#include <string_view>

#include "base/Error.h"
#include "terminal/DcsRequest.h"
#include "terminal/Terminal.h"

namespace nimbrel::terminal {

inline constexpr std::size_t setting_report_capacity = 128;

// The reply, built in `buffer`; NoSpaceLeft when it does not fit.
[[nodiscard]] Result<std::string_view> settingReport(const Terminal& terminal, DecrqssSetting setting,
                                                     std::span<char, setting_report_capacity> buffer) noexcept;

}  // namespace nimbrel::terminal
