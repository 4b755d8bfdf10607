#pragma once

// What a crash report would tell of the thread that crashed: which of a
// surface's threads it was. The io threads mark it on start and clear it on
// exit; no crash recorder reads it yet, so both are empty for now.

#include <cstdint>

#include "termio/AppMessage.h"

namespace nimbrel::termio {

enum class CrashThreadKind : std::uint8_t { renderer = 1, io = 2 };

inline void markCrashThread(CrashThreadKind, SurfaceRef) noexcept {}
inline void clearCrashThread() noexcept {}

}  // namespace nimbrel::termio
