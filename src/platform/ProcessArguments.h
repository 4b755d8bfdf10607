#pragma once

// The words the process was started with, program path first. Start-up keeps
// them once, before any other thread runs; the command-line actions read them
// back through an ArgIterator.

#include <span>

namespace nimbrel::platform {

// The words stay the caller's and must outlive every reader, as the vector
// given to main does. Until this is called there are no words.
void keepProcessArguments(std::span<const char* const> words) noexcept;

std::span<const char* const> processArguments() noexcept;

}  // namespace nimbrel::platform
