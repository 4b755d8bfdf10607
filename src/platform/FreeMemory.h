#pragma once

// How freed memory goes back to the system. With glibc's defaults a freed
// large block raises the size below which blocks come from a thread's own
// heap, so that the next frame of that size stays there once freed, where
// only that thread can use it again; and pages freed in a thread's heap
// stay resident until something trims it. A hidden view's frames would then
// cost as much as a shown one's.

namespace nimbrel::platform {

// From now on every block of 256 KiB or more is mapped on its own and
// unmapped when freed, however often such blocks were freed before.
void mapLargeBlocksApart() noexcept;

// Gives the free pages of every thread's heap back to the system.
void returnFreePages() noexcept;

}  // namespace nimbrel::platform
