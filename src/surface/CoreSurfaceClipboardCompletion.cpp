// The application's answers to the clipboard requests a surface handed it:
// pastes, and programs' reads and writes (OSC 52).

#include <cstring>
#include <string_view>
#include <utility>

#include "base/Base64Encode.h"
#include "platform/log/Log.h"
#include "surface/CoreSurface.h"
#include "surface/EmbeddedApp.h"
#include "surface/SameNumbers.h"
#include "termio/QueueIo.h"

namespace nimbrel::surface {

namespace {

using RequestKind = ClipboardRequest::Kind;

// These numbers cross to the application as they are: askConfirmation hands it the underlying
// value of the kind, so the two enumerations must agree value by value.
static_assert(sameNumbers(std::pair(NIMBREL_CLIPBOARD_REQUEST_PASTE, RequestKind::paste),
                          std::pair(NIMBREL_CLIPBOARD_REQUEST_OSC_52_READ, RequestKind::osc_52_read),
                          std::pair(NIMBREL_CLIPBOARD_REQUEST_OSC_52_WRITE, RequestKind::osc_52_write)));

// What is left to do with the request once its action has run: finished closes and frees it,
// awaits_confirmation keeps it for a second answer.
enum class Outcome : std::uint8_t { finished, awaits_confirmation };

// Has the application ask the user about `text`; the request stays open for
// the answer. Without a way to ask, the request ends unanswered.
Outcome askConfirmation(const CoreSurface& surface, const char* text, ClipboardRequest& request) noexcept {
  const ConfirmReadClipboardCallback confirm = surface.app.options.confirm_read_clipboard_cb;
  // Reporting finished makes the caller close the request; left open, it would wait for an answer
  // nobody was asked for.
  if (confirm == nullptr) return Outcome::finished;
  // The address of the request serves as the state the application hands back with the user's
  // decision. Nothing here reads the request after the call, as the application may answer it, and
  // so end it, from inside the callback.
  confirm(surface.runtime.userdata, text, &request, std::to_underlying(request.kind));
  return Outcome::awaits_confirmation;
}

// The letter an OSC 52 reply names the clipboard by.
char clipboardLetter(Clipboard clipboard) noexcept {
  switch (clipboard) {
    case Clipboard::selection:
      return 's';
    case Clipboard::primary:
      return 'p';
    default:
      return 'c';
  }
}

// ESC "]52;" letter ";" `text` in base64, ESC "\", as one write to the
// child. OutOfMemory.
Result<void> replyToRead(CoreSurface& surface, std::string_view text, Clipboard clipboard) noexcept {
  constexpr std::string_view introducer = "\x1b]52;";
  constexpr std::string_view terminator = "\x1b\\";
  const std::size_t encoded = base64EncodedLength(text.size());
  // The 2 is for the clipboard letter and its ";". For "abc" that makes 5 + 2 + 4 + 2 = 13 bytes.
  const std::span<char> reply =
      TRY(surface.allocator.allocArray<char>(introducer.size() + 2 + encoded + terminator.size()));
  char* out = std::copy(introducer.begin(), introducer.end(), reply.data());
  *out++ = clipboardLetter(clipboard);
  *out++ = ';';
  base64Encode(text, {out, encoded});
  std::copy(terminator.begin(), terminator.end(), out + encoded);
  // The result is kept rather than unwrapped, so that the buffer is freed on failure as well;
  // TRY(write) below passes the error on afterwards. The message is queued when the buffer is
  // already gone, so it must not depend on it.
  const Result<termio::IoMessage> write =
      termio::IoMessage::writeReq(surface.allocator, {reinterpret_cast<const std::uint8_t*>(reply.data()), reply.size()});
  surface.allocator.freeArray(reply);
  termio::queueIo({.readonly = surface.readonly, .renderer_state = surface.renderer_state_mutex,
                   .mailbox = surface.io_mailbox},
                  TRY(write), termio::MutexState::unlocked);
  return {};
}

}  // namespace

// Runs the action for the kind of request inside a lambda, so that every exit, a failing TRY
// included, comes back to one place that either keeps the request open or finishes it. After an
// awaited confirmation the application calls again with the same state and `confirmed` set.
Result<void> CoreSurface::completeClipboardRequest(const char* text, const void* state, bool confirmed) noexcept {
  // The state is looked up among the open requests before anything is read through it, since the
  // application may hand back one that was freed long ago.
  ClipboardRequest* const request = clipboard_requests.find(state);
  if (request == nullptr) {
    log(Level::warning, "surface", "ignoring an answer to a clipboard request that is not open");
    return {};
  }
  // A string_view cannot be built from null, and the callbacks below are given `text` as well, so
  // null becomes the empty string for both.
  if (text == nullptr) text = "";
  const std::string_view answer(text);
  const Result<Outcome> outcome = [&]() -> Result<Outcome> {
    switch (request->kind) {
      case RequestKind::paste: {
        const Result<void> pasted =
            completePaste({reinterpret_cast<const std::uint8_t*>(answer.data()), answer.size()}, confirmed);
        // Only the refusal as unsafe leads to a question. Other errors leave through TRY and end
        // the request.
        if (!pasted && pasted.error() == Error::UnsafePaste) return askConfirmation(*this, text, *request);
        TRY(pasted);
        return Outcome::finished;
      }
      case RequestKind::osc_52_read:
        // The configuration may have changed since the program asked.
        if (clipboardReadDenied()) return Outcome::finished;
        if (config.clipboard_read == config::ClipboardRead::ask && !confirmed) {
          return askConfirmation(*this, text, *request);
        }
        TRY(replyToRead(*this, answer, request->answers()));
        return Outcome::finished;
      case RequestKind::osc_52_write: {
        const ClipboardContent plain{"text/plain", text};
        // No confirmation callback here: the flag asks the runtime to confirm as part of the
        // write, so the request ends either way.
        TRY(setClipboardStrings(request->answers(), {&plain, 1}, !confirmed));
        return Outcome::finished;
      }
    }
    return Outcome::finished;
  }();
  if (outcome && *outcome == Outcome::awaits_confirmation) return {};
  // Finishing comes before the error is reported, so a failed answer closes its request too.
  clipboard_requests.finish(request);
  if (!outcome) return fail(outcome.error());
  return {};
}

}  // namespace nimbrel::surface
