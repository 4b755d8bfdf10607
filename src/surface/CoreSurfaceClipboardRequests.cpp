// Programs reading and writing the clipboard (OSC 52) through the runtime.

#include <algorithm>
#include <cstring>

#include "platform/log/ErrorMessages.h"
#include "platform/log/Log.h"
#include "surface/CoreSurface.h"
#include "surface/EmbeddedApp.h"
#include "surface/StrictBase64.h"

namespace nimbrel::surface {

namespace {

// Shared by the length check and the decoder's refusal, so both kinds of bad data log the same
// line.
constexpr std::string_view invalid_base64 = "application sent invalid base64 data for OSC 52";

// Whole groups of four, less one byte per "=" at the end.
std::size_t decodedLength(std::string_view data) noexcept {
  // Three quarters of the size, taken in parts that cannot overflow. The size must be a multiple
  // of four, which clipboardWrite checks first: "Zm9vYg==" gives 4 + 2 - 2 = 4. Empty data gives
  // 0.
  std::size_t length = data.size() / 2 + data.size() / 4;
  if (data.ends_with('=')) {
    --length;
    if (data.size() >= 2 && data[data.size() - 2] == '=') --length;
  }
  return length;
}

}  // namespace

// Opens a request and hands its address to the application's read callback, to come back later
// through completeClipboardRequest. The result is false, not an error, when the read is denied,
// there is no callback or the callback declines.
Result<bool> CoreSurface::startClipboardRequest(Clipboard clipboard, ClipboardRequest request) noexcept {
  // Pastes pass whatever the setting, which governs only what programs ask for.
  if (request.kind != ClipboardRequest::Kind::paste && clipboardReadDenied()) return false;
  ClipboardRequest* const state = TRY(clipboard_requests.open(request));
  const ReadClipboardCallback read = app.options.read_clipboard_cb;
  // The request is opened before the call because its address is the argument. If the callback
  // declines, it is finished here, so the application must not keep that address. After an
  // acceptance it is not touched again, as it may have been answered already.
  if (read == nullptr || !read(runtime.userdata, std::to_underlying(clipboard), state)) {
    clipboard_requests.finish(state);
    return false;
  }
  return true;
}

bool CoreSurface::clipboardReadDenied() const noexcept {
  if (config.clipboard_read != config::ClipboardRead::deny) return false;
  log(Level::info, "surface", "application attempted to read clipboard, but 'clipboard-read' is set to deny");
  return true;
}

// Denied, malformed or failed writes are logged and count as success for the caller; only a
// failure to allocate the decoding buffer is returned.
Result<void> CoreSurface::clipboardWrite(std::string_view data, Clipboard clipboard) noexcept {
  if (config.clipboard_write == config::ClipboardWrite::deny) {
    log(Level::info, "surface", "application attempted to write clipboard, but 'clipboard-write' is set to deny");
    return {};
  }
  if (data.size() % 4 != 0) {
    log(Level::info, "surface", "{}", invalid_base64);
    return {};
  }
  // Zeroed, so that bytes the decoder did not reach are no heap leftovers.
  const std::span<char> text = TRY(allocator.allocArray<char>(decodedLength(data) + 1));
  // The decoder is given all but the last byte, so the zero there always ends the string.
  std::fill(text.begin(), text.end(), '\0');
  const auto free_text = [&] { allocator.freeArray(text); };
  const Result<std::size_t> decoded = decodeStrictBase64(
      data, {reinterpret_cast<std::uint8_t*>(text.data()), text.size() - 1});
  // Bad padding is let through with whatever was decoded before it: "Zm9vQR==" still writes
  // "fooA".
  if (!decoded && decoded.error() != Error::InvalidPadding) {
    log(Level::info, "surface", "{}", invalid_base64);
    free_text();
    return {};
  }
  const ClipboardContent pair{"text/plain", text.data()};
  if (const Result<void> written =
          setClipboardStrings(clipboard, {&pair, 1}, config.clipboard_write == config::ClipboardWrite::ask);
      !written) {
    error_log::clipboardStringFailed(written.error());
  }
  // The runtime has had the text by now; the buffer does not outlive this call.
  free_text();
  return {};
}

}  // namespace nimbrel::surface
