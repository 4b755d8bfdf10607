/*
 * Applies a child's parsed output to the terminal and turns whatever needs an answer or a notice
 * into messages. Operations here send through sendIo and sendSurface, which first drop what a
 * replay must not cause and then queue the rest, waiting for room if need be. The terminal lock
 * must be held on entry and is held again on return, though a wait may release it in between.
 * Replies longer than a message can carry are copied with the handler's allocator, so a message
 * that is dropped has to be disposed of.
 */
#include "termio/IoHandler.h"

#include "platform/log/Log.h"
#include "terminal/Screen.h"
#include "terminal/StreamDispatch.h"
#include "terminal/sgr/Apply.h"

namespace nimbrel::termio {
namespace {

using terminal::Mode;

constexpr Scope handler_scope = "io_handler";

// The device attributes: a VT220 with ANSI colour and, unless writing the
// clipboard is denied, clipboard access.
constexpr std::string_view primary_attributes = "\x1b[?62;22;52c";
constexpr std::string_view primary_attributes_without_clipboard = "\x1b[?62;22c";
constexpr std::string_view secondary_attributes = "\x1b[>1;10;0c";

SurfaceMessage surfaceMessage(SurfaceMessage::Tag tag, SurfaceMessage::Payload payload = {.none = {}}) {
  return {.payload = payload, .tag = tag};
}

// Whether the message makes the io thread write to the child: an answer,
// which saved output played back never gets.
constexpr bool answersChild(IoMessage::Tag tag) {
  using Tag = IoMessage::Tag;
  // There is no default label, so that the compiler can warn when a new tag has not been sorted
  // into one of the two groups. A tag put in the wrong group would either let a replay type into
  // the child or lose a message the replay needs.
  switch (tag) {
    case Tag::write_small:
    case Tag::write_stable:
    case Tag::write_alloc:
    case Tag::size_report:
    case Tag::color_scheme_report:
    case Tag::focused:
      return true;
    case Tag::crash:
    case Tag::change_config:
    case Tag::inspector:
    case Tag::set_output_tap:
    case Tag::resize:
    case Tag::clear_screen:
    case Tag::scroll_viewport:
    case Tag::selection_scroll:
    case Tag::jump_to_prompt:
    case Tag::start_synchronized_output:
    case Tag::linefeed_mode:
    case Tag::feed_output:
      return false;
  }
  return false;
}

// Whether the surface message tells of what the screen shows, which saved
// output played back may change, rather than of an event of a live program.
constexpr bool showsScreen(SurfaceMessage::Tag tag) {
  using Tag = SurfaceMessage::Tag;
  switch (tag) {
    case Tag::set_mouse_shape:
    case Tag::color_change:
      return true;
    case Tag::set_title:
    case Tag::report_title:
    case Tag::clipboard_read:
    case Tag::clipboard_write:
    case Tag::change_config:
    case Tag::close:
    case Tag::child_exited:
    case Tag::desktop_notification:
    case Tag::renderer_health:
    case Tag::present_surface:
    case Tag::password_input:
    case Tag::selection_scroll_tick:
    case Tag::pwd_change:
    case Tag::ring_bell:
    case Tag::progress_report:
    case Tag::start_command:
    case Tag::stop_command:
    case Tag::scrollbar:
    case Tag::search_total:
    case Tag::search_selected:
      return false;
  }
  return false;
}

}  // namespace

// Keeps the addresses of what the references in `mailboxes` name, not of the struct itself: the
// struct may be a temporary, but the mailboxes, the mutex and the flag must outlive the handler.
IoHandler::IoHandler(terminal::Terminal& terminal, Allocator& allocator, const Mailboxes& mailboxes,
                     std::uint64_t dcs_limit) noexcept
    : StreamHandler(terminal),
      allocator(&allocator),
      io_mailbox(&mailboxes.io),
      surface(mailboxes.surface),
      app_mailbox(&mailboxes.app),
      renderer_state(&mailboxes.renderer_state),
      stopping(&mailboxes.stopping),
      dcs_request_(allocator, dcs_limit),
      tmux_(allocator, dcs_limit) {
  log_scope = handler_scope;
  attribute_failed = [](const terminal::sgr::Attribute& attribute, Error error) noexcept {
    log(Level::warning, handler_scope, "error setting attribute {}: {}", attribute, error);
  };
  // The operations this handler shares with the terminal-only stream reply
  // through here.
  write_pty = [](StreamHandler& self, std::string_view bytes) {
    // The cast relies on this hook being installed on an IoHandler, as it is here; on another kind
    // of StreamHandler it would reach members that do not exist.
    if (const Result<void> queued = static_cast<IoHandler&>(self).queueWrite(bytesOf(bytes)); !queued) {
      log(Level::warning, handler_scope, "error queueing reply err={}", queued.error());
    }
  };
}

void IoHandler::execute(std::uint8_t byte) noexcept { terminal::executeControl(*this, byte); }

void IoHandler::dispatch(const terminal::Parser::Action& action) noexcept { terminal::dispatchAction(*this, action); }

// -- Operations ---------------------------------------------------------------

void IoHandler::linefeed() noexcept { report("linefeed", terminal.index()); }

void IoHandler::enquiryReply() noexcept { report("enquiry", queueWrite(bytesOf(enquiry_response))); }

void IoHandler::setAttributes(std::span<const std::uint16_t> params,
                              terminal::SgrIterator::Separators separators) noexcept {
  terminal::Screen& screen = terminal.screen();
  // A copy, taken before the loop edits the cursor's style in place, so that registerAttributes
  // gets the style as it stood before the sequence.
  const terminal::Style old = screen.cursor.style;
  for (terminal::SgrIterator attributes(params, separators); const auto attribute = attributes.next();) {
    // An unknown attribute is only logged; those after it in the same sequence still apply.
    if (attribute->tag == terminal::sgr::Attribute::Tag::unknown) {
      log(Level::warning, handler_scope, "unimplemented or unknown SGR attribute: {}", attribute->unknown);
    } else {
      (void)terminal::sgr::applyAttribute(screen.cursor.style, *attribute);
    }
  }
  // Called once for the whole sequence: "1;31" changes the style twice above, to bold and then to
  // red, but is registered here in one go.
  screen.registerAttributes(old, params, separators, attribute_failed);
}

void IoHandler::eraseDisplayComplete(bool protected_) noexcept {
  terminal.screen().scroll(terminal::scroll::Active{});
  terminal.eraseDisplay(terminal::EraseDisplay::complete, protected_);
}

void IoHandler::ringBell() noexcept { sendSurface(surfaceMessage(SurfaceMessage::Tag::ring_bell)); }

void IoHandler::deviceAttributes(DeviceAttributesRequest request) noexcept {
  switch (request) {
    case DeviceAttributesRequest::primary:
      // Chosen at each request, so a changed clipboard setting shows in the next reply. Only
      // `deny` takes away the final 52.
      return queueStable(clipboard_write == config::ClipboardWrite::deny ? primary_attributes_without_clipboard
                                                                          : primary_attributes);
    case DeviceAttributesRequest::secondary:
      return queueStable(secondary_attributes);
    case DeviceAttributesRequest::tertiary:
      log(Level::warning, handler_scope, "unimplemented device attributes req: .tertiary");
      return;
  }
}

void IoHandler::sizeReport(SizeReport kind) noexcept {
  // The surface answers with the title it shows.
  if (kind == SizeReport::title) return sendSurface(surfaceMessage(SurfaceMessage::Tag::report_title));
  // The last arm takes every kind not named before it, so a new kind of report would go out as
  // csi_18_t unless it gets a test of its own.
  sendIo(IoMessage{.size_report = {.kind = kind == SizeReport::text_area_pixels ? termio::SizeReport::csi_14_t
                                    : kind == SizeReport::cell_size          ? termio::SizeReport::csi_16_t
                                                                             : termio::SizeReport::csi_18_t}});
}

void IoHandler::setCursorStyle(std::uint16_t style) noexcept {
  // Cleared first because a nonzero style is the program's own choice; style 0 sets it again at
  // the end.
  default_cursor = false;
  if (style != 0) return StreamHandler::setCursorStyle(style);
  terminal.screen().cursor.shape = default_cursor_style;
  // With no blink configured, the default cursor blinks.
  terminal.modes.set(Mode::cursor_blinking, default_cursor_blink.value_or(true));
  default_cursor = true;
}

void IoHandler::fullReset() noexcept {
  terminal.fullReset();
  // The new shape is stored before the message goes out, since sending may release the terminal
  // lock.
  if (terminal.mouse_shape != terminal::MouseShape::text) {
    terminal.mouse_shape = terminal::MouseShape::text;
    sendSurface(surfaceMessage(SurfaceMessage::Tag::set_mouse_shape, {.set_mouse_shape = terminal::MouseShape::text}));
  }
  // In a replay this report and the progress report below are both dropped, while the pointer
  // shape above still reaches the surface.
  sendIo(IoMessage{.color_scheme_report = {.force = false}});
  // An all-zero report: no progress shown.
  sendSurface(surfaceMessage(SurfaceMessage::Tag::progress_report,
                             {.progress_report = {.state = {}, .progress = {.value = 0, .present = false}}}));
}

// -- Sending ------------------------------------------------------------------

void IoHandler::sendIo(const IoMessage& message) noexcept {
  // Tested before the deferred list, so that an answer to replayed output is not kept there and
  // sent later.
  if (replaying && answersChild(message.tag())) return dispose(message);
  if (deferred != nullptr) {
    if (const Result<void> kept = deferred->append(*allocator, message); !kept) {
      log(Level::warning, handler_scope, "dropping io message err={}", kept.error());
      dispose(message);
    }
    // Leaves writer_messaged alone: the io thread is the one feeding the stream here and carries
    // out the list itself, so it needs no wake-up.
    return;
  }
  if (!io_mailbox->sendBounded(message, renderer_state, *stopping) && stopping->load(std::memory_order_acquire)) {
    log(Level::warning, handler_scope, "surface is stopping, dropping io message");
  }
  writer_messaged = true;
}

// Tries first without waiting and with the lock kept; only outside a replay does it try again,
// waiting with the lock released.
void IoHandler::sendSurface(const SurfaceMessage& message) noexcept {
  if (replaying && !showsScreen(message.tag)) return dispose(message);
  // The push wakes the app, also when the mailbox is full, so that it makes
  // room while this thread waits without the lock.
  if (app_mailbox->push(surface, message, PushMode::instant()) != 0) return;
  // A replay keeps the lock, which child output would otherwise take while
  // still counted as replayed: what does not fit now is dropped.
  if (replaying) {
    log(Level::warning, handler_scope, "app mailbox full, dropping replayed surface message tag={}",
        input::enumName(message.tag));
    return dispose(message);
  }
  // Waiting with the lock held could block the app if it needs the lock before it can empty the
  // mailbox. The bare unlock relies on the caller having locked this same mutex.
  renderer_state->unlock();
  const std::uint32_t queued = app_mailbox->pushBounded(surface, message, *stopping);
  // Taken back before the result is looked at, so that both ways out return with the lock held, as
  // the caller expects.
  renderer_state->lock();
  if (queued != 0) return;
  // Zero means the message was not queued, so it is still this function's to free.
  dispose(message);
  if (stopping->load(std::memory_order_acquire)) {
    log(Level::warning, handler_scope, "surface is stopping, dropping surface message tag={}",
        input::enumName(message.tag));
  }
}

Result<void> IoHandler::queueWrite(std::span<const std::uint8_t> bytes) noexcept {
  // A failed copy returns its error before anything is sent. Success means only that the message
  // was built: sendIo may still drop it, and tells the log rather than the caller.
  sendIo(TRY(IoMessage::writeReq(*allocator, bytes)));
  return {};
}

void IoHandler::queueStable(std::string_view bytes) noexcept {
  // The message carries just a pointer and a length, so `bytes` must still exist when the io
  // thread writes them: string constants do, a local buffer would not.
  sendIo(IoMessage{.write_stable = {.data = bytesOf(bytes).data(), .len = bytes.size()}});
}

}  // namespace nimbrel::termio

// Compiles the stream's members for this handler here. It stands outside nimbrel::termio because
// an explicit instantiation must appear in a namespace that encloses the template's own.
template class nimbrel::terminal::TerminalStream<nimbrel::termio::IoHandler>;
