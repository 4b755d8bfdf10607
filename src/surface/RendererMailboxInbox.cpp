#include "surface/RendererMailboxInbox.h"

#include <chrono>

namespace nimbrel::surface {

namespace {

// How often a waiting resize looks whether the surface is stopping.
constexpr std::chrono::milliseconds stop_check{10};

}  // namespace

bool RendererMailboxInbox::pushResize(const termio::SurfaceSize& size, const std::atomic<bool>& stopping) noexcept {
  const renderer::Message message{.resize = {.size = size}};
  while (!stopping.load(std::memory_order_acquire)) {
    if (mailbox_.push(message, platform::PushMode::timed(stop_check)) != 0) return true;
  }
  return false;
}

bool RendererMailboxInbox::pushResetCursorBlink() noexcept {
  const renderer::Message message{.flag = {renderer::Message::Tag::reset_cursor_blink, false}};
  return mailbox_.push(message, platform::PushMode::instant()) != 0;
}

}  // namespace nimbrel::surface
