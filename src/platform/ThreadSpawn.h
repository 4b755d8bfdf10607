#pragma once

// Starts a core thread the way all of them start: a 16 MiB stack and a
// 16 KiB guard area.

#include <pthread.h>

#include <cstddef>

#include "base/Error.h"

namespace nimbrel::platform {

inline constexpr std::size_t thread_stack_size = 16 * 1024 * 1024;
inline constexpr std::size_t thread_guard_size = 16 * 1024;

// SystemResources when the system refuses the thread or its attributes,
// Unexpected otherwise.
[[nodiscard]] Result<pthread_t> spawnThread(void* (*entry)(void*), void* argument) noexcept;

// Names the calling thread; names longer than 15 bytes are cut.
void nameThread(const char* name) noexcept;

}  // namespace nimbrel::platform
