/*
 * Tunes glibc's malloc: setting M_MMAP_THRESHOLD by hand also turns off its dynamic adjustment of
 * that threshold.
 */
#include "platform/FreeMemory.h"

#include <malloc.h>

namespace nimbrel::platform {

namespace {

constexpr int large_block_bytes = 256 << 10;

}  // namespace

void mapLargeBlocksApart() noexcept { mallopt(M_MMAP_THRESHOLD, large_block_bytes); }

void returnFreePages() noexcept { malloc_trim(0); }

}  // namespace nimbrel::platform
