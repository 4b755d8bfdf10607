#pragma once

// The page list window's contents: how one screen is held in memory, drawn
// into the current Dear ImGui window and recomputed every frame. It only
// reads the list, except that dragging its scrollbar strip scrolls the
// viewport and that a pinned viewport's row offset is cached once worked out.
// The caller holds the terminal lock.

#include "terminal/PageList.h"

namespace nimbrel::inspector {

void renderPageList(terminal::PageList& list) noexcept;

// How the viewport is anchored: "active", "top" or "pin".
const char* viewportName(terminal::PageList::Viewport viewport) noexcept;

}  // namespace nimbrel::inspector
