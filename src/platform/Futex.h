#pragma once

// Waiting on a 32-bit word until another thread changes it and wakes the
// waiters, with a timeout: the futex calls, private to the process.

#include <atomic>
#include <chrono>
#include <cstdint>

namespace nimbrel::platform {

// Sleeps while `word` holds `expected`, for at most `timeout`. Returns on a
// wake, at the timeout, on a signal, or at once when the word differs; the
// caller tells these apart by reading the word.
void waitOnWord(const std::atomic<std::uint32_t>& word, std::uint32_t expected,
                std::chrono::nanoseconds timeout) noexcept;

// Wakes every thread waiting on `word`.
void wakeAllOnWord(std::atomic<std::uint32_t>& word) noexcept;

}  // namespace nimbrel::platform
