#pragma once

// The one way into the core from the embedding interface. Every nimbrel_*
// function runs its body through `guarded`, so that an exception escaping the
// body (the C++ library's out of memory, or anything else) becomes the
// function's own failure line and its neutral value instead of unwinding
// into C code.

#include <utility>

#include "base/Error.h"
#include "platform/log/ErrorMessages.h"

namespace nimbrel::embed {

// The error the exception being handled stands for: OutOfMemory for
// std::bad_alloc, Unexpected for any other. Only inside a catch block.
Error currentExceptionError() noexcept;

// The failure line of the entry point named `entry`: "error in `entry`
// err=" and the error.
inline auto failedIn(const char* entry) noexcept {
  return [entry](Error error) { error_log::entryPointFailed(entry, error); };
}

// `fail(error)` logs the entry point's failure line.
template <class Fail, class Body>
void guarded(Fail&& fail, Body&& body) noexcept {
  try {
    std::forward<Body>(body)();
  } catch (...) {
    fail(currentExceptionError());
  }
}

template <class T, class Fail, class Body>
T guarded(T neutral, Fail&& fail, Body&& body) noexcept {
  try {
    return std::forward<Body>(body)();
  } catch (...) {
    fail(currentExceptionError());
    return neutral;
  }
}

}  // namespace nimbrel::embed
