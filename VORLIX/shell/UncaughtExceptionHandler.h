#pragma once

// The process's last word on an exception nobody caught: an exception that
// escapes a Qt slot, or any other, ends in std::terminate, whose handler
// this chains. The record runs first, then the handler it replaced (the
// runtime's abort when there was none).

#include <functional>
#include <string_view>

namespace vorlix {

// Given the exception's description. Installing again replaces the record
// and keeps the first handler replaced.
void installUncaughtExceptionHandler(std::function<void(std::string_view)> record);

}  // namespace vorlix
