/*
 * One unsynchronised global span is set by one function and handed back by the other; the words
 * themselves are not copied.
 */
#include "platform/ProcessArguments.h"

namespace nimbrel::platform {

namespace {

std::span<const char* const> kept;

}  // namespace

void keepProcessArguments(std::span<const char* const> words) noexcept { kept = words; }

std::span<const char* const> processArguments() noexcept { return kept; }

}  // namespace nimbrel::platform
