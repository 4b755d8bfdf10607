#pragma once

// What the io side and the search thread hand the renderer thread, put in
// its mailbox: a resize and search highlights wait for room until the
// surface stops (trying once even then), a cursor-blink reset is dropped
// when there is none.

#include "base/Allocator.h"
#include "renderer/Message.h"
#include "surface/search/HighlightInbox.h"
#include "termio/RendererInbox.h"

namespace nimbrel::surface {

class RendererMailboxInbox final : public termio::RendererInbox, public search::HighlightInbox {
 public:
  // Highlights go as records of `allocator`, which also made the lists.
  RendererMailboxInbox(renderer::Mailbox& mailbox, Allocator& allocator) noexcept
      : mailbox_(mailbox), allocator_(allocator) {}

  bool pushResize(const termio::SurfaceSize& size, const std::atomic<bool>& stopping) noexcept override;
  bool pushResetCursorBlink() noexcept override;

  bool pushSelectedMatch(search::MatchList* selected, const std::atomic<bool>& stopping) noexcept override;
  bool pushViewportMatches(search::MatchList* matches, const std::atomic<bool>& stopping) noexcept override;

 private:
  // Tries once, then waits for room while `stopping` is clear.
  bool pushWaiting(const renderer::Message& message, const std::atomic<bool>& stopping) noexcept;

  renderer::Mailbox& mailbox_;
  Allocator& allocator_;
};

}  // namespace nimbrel::surface
