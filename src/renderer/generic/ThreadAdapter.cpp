/*
 * Passes the renderer thread's calls on to the one Renderer the adapter refers to, and hands
 * errors back unchanged. The adapter keeps no state of its own; what it adds is the surface's
 * shared State, which goes into each frame's update, and the presenter's teardown when the thread
 * ends.
 */
#include "renderer/generic/ThreadAdapter.h"

#include <utility>

namespace nimbrel::renderer::generic {

// The swap chain goes on the thread that drew with it.
void ThreadAdapter::threadEnding() noexcept { renderer_.presenter().teardown(); }

Result<void> ThreadAdapter::updateFrame(bool cursor_blink_visible) noexcept {
  return renderer_.updateFrame(state_, cursor_blink_visible);
}

Result<void> ThreadAdapter::drawFrame(bool sync) noexcept { return renderer_.drawFrame(sync); }

Result<void> ThreadAdapter::drawFrameIfFree() noexcept { return renderer_.drawFrameIfFree(); }

// A frame waits when the renderer reports its cells rebuilt.
bool ThreadAdapter::frameWaiting() const noexcept { return renderer_.cellsRebuilt(); }

bool ThreadAdapter::cursorBlinks() const noexcept { return renderer_.cursorBlinks(); }

void ThreadAdapter::setFocus(bool focused) noexcept { renderer_.setFocus(focused); }

bool ThreadAdapter::hasCustomShaders() const noexcept { return renderer_.hasCustomShaders(); }

void ThreadAdapter::releaseTargets() noexcept { renderer_.releaseTargets(); }

void ThreadAdapter::changeFontGrid(font::SharedGrid& grid) noexcept { renderer_.changeFontGrid(grid); }

// The whole size is handed over, but as a call to setPadding and nothing else.
void ThreadAdapter::resize(const SurfaceSize& size) noexcept { renderer_.setPadding(size); }

Result<void> ThreadAdapter::changeConfig(const DerivedConfig& config) noexcept {
  return renderer_.changeConfig(config);
}

// Taken by value and moved on, so no second copy is made here.
void ThreadAdapter::setSearchMatches(std::optional<SearchMatches> matches) noexcept {
  renderer_.setSearchMatches(std::move(matches));
}

void ThreadAdapter::setSearchSelected(std::optional<SearchMatch> selected) noexcept {
  renderer_.setSearchSelected(std::move(selected));
}

}  // namespace nimbrel::renderer::generic
