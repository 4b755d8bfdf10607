#include <cstring>
#include <mutex>

#include "platform/log/Log.h"
#include "surface/CoreSurface.h"
#include "surface/PasteText.h"
#include "termio/QueueIo.h"

namespace nimbrel::surface {
namespace {

std::span<const std::uint8_t> bytesOf(std::string_view text) noexcept {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// The private copy of a paste that must be rewritten; freed on every way out.
class RewrittenCopy {
 public:
  explicit RewrittenCopy(Allocator& allocator) noexcept : allocator_(allocator) {}
  ~RewrittenCopy() {
    if (!bytes_.empty()) allocator_.freeArray(bytes_);
  }
  RewrittenCopy(const RewrittenCopy&) = delete;
  RewrittenCopy& operator=(const RewrittenCopy&) = delete;

  // OutOfMemory.
  [[nodiscard]] Result<std::span<const std::uint8_t>> make(std::span<const std::uint8_t> text, bool bracketed) noexcept {
    bytes_ = TRY(allocator_.allocArray<std::uint8_t>(text.size()));
    std::memcpy(bytes_.data(), text.data(), text.size());
    paste::rewrite(bytes_, bracketed);
    return bytes_;
  }

 private:
  Allocator& allocator_;
  std::span<std::uint8_t> bytes_;
};

}  // namespace

Result<void> CoreSurface::completePaste(std::span<const std::uint8_t> text, bool allow_unsafe) noexcept {
  if (text.empty()) return {};
  bool bracketed = false;
  {
    const std::lock_guard lock(renderer_state_mutex);
    bracketed = terminal.modes.get(terminal::Mode::bracketed_paste);
    if (config.clipboard_paste_protection && !allow_unsafe &&
        paste::needsConfirmation(text, bracketed, config.clipboard_paste_bracketed_safe)) {
      log(Level::info, "surface", "potentially unsafe paste detected, rejecting until confirmation");
      return fail(Error::UnsafePaste);
    }
    scrollToActive();
  }
  // The writes are queued without the lock, so that a full io mailbox never
  // holds up the renderer; a child switching bracketed paste meanwhile gets
  // the framing of the mode as it was read.
  RewrittenCopy copy(allocator);
  const std::span<const std::uint8_t> sent = paste::needsRewrite(text, bracketed) ? TRY(copy.make(text, bracketed)) : text;
  const paste::Framing framing = paste::framing(bracketed);
  const termio::SurfaceIo io{.readonly = readonly, .renderer_state = renderer_state_mutex, .mailbox = io_mailbox};
  for (const std::span<const std::uint8_t> piece : {bytesOf(framing.prefix), sent, bytesOf(framing.suffix)}) {
    if (piece.empty()) continue;
    termio::queueIo(io, TRY(termio::IoMessage::writeReq(allocator, piece)), termio::MutexState::unlocked);
  }
  return {};
}

}  // namespace nimbrel::surface
