#pragma once

// The io side's requests to the renderer thread, put in the renderer's
// mailbox: a resize waits for room until the surface stops, a cursor-blink
// reset is dropped when there is none.

#include "renderer/Message.h"
#include "termio/RendererInbox.h"

namespace nimbrel::surface {

class RendererMailboxInbox final : public termio::RendererInbox {
 public:
  explicit RendererMailboxInbox(renderer::Mailbox& mailbox) noexcept : mailbox_(mailbox) {}

  bool pushResize(const termio::SurfaceSize& size, const std::atomic<bool>& stopping) noexcept override;
  bool pushResetCursorBlink() noexcept override;

 private:
  renderer::Mailbox& mailbox_;
};

}  // namespace nimbrel::surface
