#pragma once

// Keeping a crash: an envelope that holds an event is written whole into the
// crash directory, one file per crash; anything else is dropped.

#include <string_view>

#include "base/Allocator.h"
#include "platform/Environment.h"

namespace nimbrel::crash {

// Parses `envelope`; without an event item logs "sentry envelope does not
// contain crash, discarding". Otherwise writes it byte for byte to
// <XDG state>/nimbrel/crash/<uuid>.nimbrelcrash, open to the user alone, and
// logs the path; every failure is logged as a warning and goes no further.
void transport(Allocator& allocator, const platform::Environment& environment, std::string_view envelope) noexcept;

}  // namespace nimbrel::crash
