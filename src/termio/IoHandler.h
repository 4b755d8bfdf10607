#pragma once

// The handler of the io stream, which applies a child's output to its
// surface's terminal. It is the terminal-only stream's handler, whose
// dispatch it shares, with the io side's own answers: replies to the child go
// to the io thread as io messages, and bells, pointer shapes and progress
// reports go to the surface through the app mailbox.
//
// The surface's renderer-state mutex (the terminal lock) is held whenever the
// handler runs. A send that finds its mailbox full lets go of the lock while
// it waits for room, so the terminal may be resized or reset across any send:
// nothing read from it before a send is used after it.

#include <atomic>
#include <cstdint>
#include <mutex>
#include <optional>
#include <span>
#include <string_view>

#include "base/Allocator.h"
#include "base/Error.h"
#include "base/GrowableArray.h"
#include "config/Enumerations.h"
#include "terminal/CursorShape.h"
#include "terminal/StreamHandler.h"
#include "terminal/TerminalStream.h"
#include "termio/AppMailbox.h"
#include "termio/IoMailbox.h"
#include "termio/IoMessage.h"
#include "termio/SurfaceMessage.h"

namespace nimbrel::termio {

class IoHandler : public terminal::StreamHandler {
 public:
  // Where the handler's messages go.
  struct Mailboxes {
    IoMailbox& io;
    AppMailbox& app;
    SurfaceRef surface;  // the surface the app mailbox's messages are for
    // The terminal lock, which the caller holds while the stream runs.
    std::mutex& renderer_state;
    // Set once the surface is stopping: a send waiting for room then gives
    // up, so that the surface's teardown never waits on it.
    const std::atomic<bool>& stopping;
  };

  IoHandler(terminal::Terminal& terminal, Allocator& allocator, const Mailboxes& mailboxes) noexcept;

  // Owner of the replies too long to travel inside a message.
  Allocator* allocator;
  IoMailbox* io_mailbox;
  SurfaceRef surface;
  AppMailbox* app_mailbox;
  std::mutex* renderer_state;
  const std::atomic<bool>* stopping;

  // The configuration the handler answers from, refreshed by the io thread
  // on every configuration change.
  // "enquiry-response"; empty when unset. The configuration owns the bytes.
  std::string_view enquiry_response;
  // True while the cursor style is the configured one.
  bool default_cursor = true;
  // "cursor-style" and "cursor-style-blink".
  terminal::CursorShape default_cursor_style = terminal::CursorShape::block;
  std::optional<bool> default_cursor_blink;
  config::OscColorReportFormat osc_color_report_format = config::OscColorReportFormat::sixteen_bit;
  config::ClipboardWrite clipboard_write = config::ClipboardWrite::allow;

  // Set whenever a message is queued for the io thread; whoever feeds the
  // stream clears it and wakes the io thread once per chunk.
  bool writer_messaged = false;
  // Set while the io thread feeds the stream itself, which must never wait
  // on its own mailbox: messages for it gather here instead, in order, and
  // are carried out once the terminal lock is released. Grown from
  // `allocator`.
  GrowableArray<IoMessage>* deferred = nullptr;

  // -- What the stream hands over: the shared dispatch, with the operations
  // below in place of the terminal-only stream's --

  void execute(std::uint8_t byte) noexcept;
  void dispatch(const terminal::Parser::Action& action) noexcept;

  // LF, VT and FF: an index only. Linefeed mode acts on what is written to
  // the child instead.
  void linefeed() noexcept;
  // ENQ: the configured response, also when it is empty.
  void enquiryReply() noexcept;
  void ringBell() noexcept;
  void deviceAttributes(DeviceAttributesRequest request) noexcept;
  // The size reports are formatted by the io thread, which knows the size;
  // the title report is the terminal-only stream's.
  void sizeReport(SizeReport kind) noexcept;
  // DECSCUSR; style 0 restores the configured style.
  void setCursorStyle(std::uint16_t style) noexcept;
  // RIS: the terminal's reset, and the pointer shape, colour scheme and
  // progress the surface shows.
  void fullReset() noexcept;

  // -- Sending --

  // Queues a message for the io thread (it then owns the message).
  void sendIo(const IoMessage& message) noexcept;
  // Queues a message for the surface, waiting for room when the app mailbox
  // is full.
  void sendSurface(const SurfaceMessage& message) noexcept;

 private:
  // Sends `bytes` to the child: inline when short, else as a copy from the
  // handler's allocator. OutOfMemory when the copy cannot be had.
  [[nodiscard]] Result<void> queueWrite(std::span<const std::uint8_t> bytes) noexcept;
  // Sends constant bytes to the child.
  void queueStable(std::string_view bytes) noexcept;
};

// The io stream: child output in, the surface's terminal changed.
using IoStream = terminal::TerminalStream<IoHandler>;

}  // namespace nimbrel::termio
