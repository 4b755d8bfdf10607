// A key event becomes the bytes the child receives: the encoder's options
// are read from the terminal under the renderer-state mutex, and the key is
// encoded into a small buffer first, which almost every key fits.

#include <algorithm>
#include <array>
#include <cstring>
#include <mutex>

#include "base/TextBuffer.h"
#include "input/KeyEncoder.h"
#include "platform/log/Log.h"
#include "surface/CoreSurface.h"
#include "surface/EmbeddedApp.h"
#include "surface/OptionAsAlt.h"

namespace nimbrel::surface {

namespace {

using terminal::Mode;

// The bytes are copied into the request itself, so nothing has to be freed. They must fit:
// encodeKey comes here only with at most inline_key_bytes of them.
termio::WriteRequest inlineRequest(std::string_view bytes) {
  termio::WriteRequest request{};
  request.form = termio::WriteRequest::Form::small;
  request.payload.small.len = std::uint8_t(bytes.size());
  std::memcpy(request.payload.small.data.data(), bytes.data(), bytes.size());
  return request;
}

// The copy is needed because the bytes lie in a buffer that ends with encodeKey. The allocator
// travels with it, so that the request can be released wherever it ends up.
Result<termio::WriteRequest> allocatedRequest(Allocator& allocator, std::string_view bytes) {
  const std::span<std::uint8_t> copy = TRY(allocator.allocArray<std::uint8_t>(bytes.size()));
  std::memcpy(copy.data(), bytes.data(), bytes.size());
  termio::WriteRequest request{};
  request.form = termio::WriteRequest::Form::alloc;
  request.payload.alloc = {.allocator = &allocator, .data = copy.data(), .len = copy.size()};
  return request;
}

}  // namespace

// Gives no request for a key that encodes to nothing, and an error when memory runs out or the
// second encoding fails.
Result<std::optional<termio::WriteRequest>> CoreSurface::encodeKey(
    const input::KeyEvent& event, std::optional<config::MacosOptionAsAlt> option_as_alt,
    std::optional<AllocatedText>* inspector_bytes) noexcept {
  input::KeyEncoder::Options options;
  {
    // The options are copied in one hold of the lock, so they belong to one state of the terminal,
    // and the encoding itself runs without it.
    const std::lock_guard lock(renderer_state_mutex);
    const terminal::modes::ModeState& modes = terminal.modes;
    options.cursor_key_application = modes.get(Mode::cursor_keys);
    options.keypad_key_application = modes.get(Mode::keypad_keys);
    options.backarrow = modes.get(Mode::backarrow_key_mode);
    options.ignore_keypad_with_numlock = modes.get(Mode::ignore_keypad_with_numlock);
    options.alt_esc_prefix = modes.get(Mode::alt_esc_prefix);
    options.modify_other_keys_state_2 = terminal.flags.modify_other_keys_2;
    options.kitty_flags = terminal.screen().kitty_keyboard.current();
    options.option_as_alt = optionAsAltUnder(option_as_alt, app.keyboard_layout.has_value());
  }

  std::array<char, inline_key_bytes> small;
  input::SpanWriter fixed(small);
  std::optional<TextBuffer> grown;
  std::string_view bytes;
  // A failed attempt is discarded whole: the second one starts over in its own buffer.
  if (input::KeyEncoder::encode(fixed, event, options)) {
    bytes = fixed.written();
  } else {
    // Only a long text overflows the small buffer.
    grown.emplace(allocator);
    TRY(grown->reserve(std::max<std::size_t>(2 * event.text.size(), 2 * inline_key_bytes)));
    TRY(input::KeyEncoder::encode(*grown, event, options));
    bytes = grown->text();
  }
  // Leaves before the inspector's bytes are touched.
  if (bytes.empty()) return std::nullopt;

  const termio::WriteRequest request =
      bytes.size() <= inline_key_bytes ? inlineRequest(bytes) : TRY(allocatedRequest(allocator, bytes));
  if (inspector_bytes != nullptr) {
    // A failed copy is only logged: the key must still reach the child, and the request, which may
    // already own memory, must be returned.
    if (Result<AllocatedText> copy = AllocatedText::copy(allocator, bytes)) {
      *inspector_bytes = std::move(*copy);
    } else {
      log(Level::warning, "surface", "error allocating pty data for inspector err={}", copy.error());
    }
  }
  return request;
}

}  // namespace nimbrel::surface
