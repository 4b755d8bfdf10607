/*
 * Converts search results and resizes into renderer messages and queues them in the renderer's
 * mailbox. Pushes that must arrive go through pushWaiting, which retries until there is room or
 * the surface stops. The two match pushes take over the caller's list only when they return true;
 * after false it is still the caller's.
 */
#include "surface/RendererMailboxInbox.h"

#include <chrono>

namespace nimbrel::surface {

namespace {

// How often a waiting push looks whether the surface is stopping.
constexpr std::chrono::milliseconds stop_check{10};

renderer::SearchMatch rendererMatch(const search::FlattenedHighlight& match) {
  renderer::SearchMatch converted;
  converted.start_column = match.top_x;
  converted.end_column = match.bot_x;
  for (const search::HighlightChunk& chunk : match.chunks) {
    converted.chunks.push_back({.node = chunk.node, .serial = chunk.serial, .first_row = chunk.start,
                                .end_row = chunk.end});
  }
  return converted;
}

}  // namespace

bool RendererMailboxInbox::pushWaiting(const renderer::Message& message, const std::atomic<bool>& stopping) noexcept {
  // One try even when stopping: the search's last word clears its highlights
  // as it stops.
  do {
    // Each try waits up to 10 ms before the flag is read again, so a stop that comes 3 ms into a
    // full wait is noticed about 7 ms later.
    if (mailbox_.push(message, platform::PushMode::timed(stop_check)) != 0) return true;
  } while (!stopping.load(std::memory_order_acquire));
  return false;
}

bool RendererMailboxInbox::pushResize(const termio::SurfaceSize& size, const std::atomic<bool>& stopping) noexcept {
  return pushWaiting(renderer::Message{.resize = {.size = size}}, stopping);
}

bool RendererMailboxInbox::pushResetCursorBlink() noexcept {
  const renderer::Message message{.flag = {renderer::Message::Tag::reset_cursor_blink, false}};
  // Does not wait: with no room in the mailbox the reset is given up and false returned.
  return mailbox_.push(message, platform::PushMode::instant()) != 0;
}

bool RendererMailboxInbox::pushSelectedMatch(search::MatchList* selected, const std::atomic<bool>& stopping) noexcept {
  renderer::SearchMatch* match = nullptr;
  // A null or empty list still sends a message, with a null match.
  if (selected != nullptr && !selected->empty()) {
    Result<renderer::SearchMatch*> made = allocator_.create<renderer::SearchMatch>(rendererMatch((*selected)[0]));
    if (!made) return false;
    match = *made;
  }
  const renderer::Message message{.search_selected_match = {.allocator = &allocator_, .match = match}};
  if (!pushWaiting(message, stopping)) {
    // The message never left, so the converted match is freed here.
    renderer::dispose(message);
    return false;
  }
  if (selected != nullptr) allocator_.destroy(selected);
  return true;
}

bool RendererMailboxInbox::pushViewportMatches(search::MatchList* matches, const std::atomic<bool>& stopping) noexcept {
  Result<renderer::SearchMatches*> made = allocator_.create<renderer::SearchMatches>();
  if (!made) return false;
  // The null test must come before size(). A null list sends an empty set of matches rather than a
  // null pointer.
  for (std::size_t i = 0; matches != nullptr && i < matches->size(); ++i) {
    (*made)->push_back(rendererMatch((*matches)[i]));
  }
  const renderer::Message message{.search_viewport_matches = {.allocator = &allocator_, .matches = *made}};
  if (!pushWaiting(message, stopping)) {
    renderer::dispose(message);
    return false;
  }
  // The matches were converted into the message's own list, so the source can go once the push has
  // succeeded.
  if (matches != nullptr) allocator_.destroy(matches);
  return true;
}

}  // namespace nimbrel::surface
