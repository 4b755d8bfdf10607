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
#include "base/CoreVersion.h"
#include "base/Error.h"
#include "base/GrowableArray.h"
#include "config/Enumerations.h"
#include "terminal/CursorShape.h"
#include "terminal/DcsRequest.h"
#include "terminal/StreamHandler.h"
#include "terminal/TerminalStream.h"
#include "terminal/osc/Command.h"
#include "terminal/tmux/ControlDriver.h"
#include "termio/AppMailbox.h"
#include "termio/IoMailbox.h"
#include "termio/IoMessage.h"
#include "termio/HostName.h"
#include "termio/SurfaceMessage.h"
#include "termio/SurfaceSize.h"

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

  // The most bytes a DCS request, a control-mode line or one command reply
  // of tmux may hold: a capture of a 10,000-line pane comes as one reply.
  static constexpr std::uint64_t dcs_max_bytes = std::uint64_t(16) << 20;

  IoHandler(terminal::Terminal& terminal, Allocator& allocator, const Mailboxes& mailboxes,
            std::uint64_t dcs_limit = dcs_max_bytes) noexcept;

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

  // The surface's size record, for the grid mode 40 resizes to; read only
  // under the terminal lock, which whoever changes the record holds. None
  // leaves the grid as it is.
  const SurfaceSize* surface_size = nullptr;
  // The core's version string, in the name and version report.
  std::string_view version = coreVersionString();
  // Fills the buffer with this machine's name, for the working-directory
  // reports' host check; PermissionDenied or Unexpected when it cannot.
  Result<std::string_view> (*host_name)(std::span<char, 72> buffer) noexcept = &machineHostName;
  // Set while the title is the program's own rather than the working
  // directory.
  bool seen_title = false;

  // Set while saved output plays back (Termio::replayOutput): the screen
  // takes it as output, but nothing answers the child, titles and working
  // directories stay as they are, images read no files, and the surface
  // hears only of what the screen shows (colours, pointer shapes), never of
  // bells, clipboards, notices, progress or commands. The terminal lock is
  // held throughout, so no child output is ever taken for a replay.
  bool replaying = false;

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
  // SGR as the terminal-only stream applies it, with a warning for each
  // unknown attribute and each one whose style could not be registered.
  void setAttributes(std::span<const std::uint16_t> params, terminal::SgrIterator::Separators separators) noexcept;
  // ED 2: the viewport goes back to the active area, which is then erased.
  void eraseDisplayComplete(bool protected_) noexcept;
  // The size reports are formatted by the io thread, which knows the size;
  // the title report by the surface.
  void sizeReport(SizeReport kind) noexcept;
  // The mode's bit, then what it does to the terminal, the surface and the
  // io thread. cursor_blinking stays as configured when the configuration
  // sets it.
  [[nodiscard]] Result<void> applyMode(terminal::Mode mode, bool on) noexcept;
  void setMode(terminal::Mode mode) noexcept;
  void resetMode(terminal::Mode mode) noexcept;
  void restoreMode(terminal::Mode mode) noexcept;

  // The replies to status queries (IoHandlerReplies.cpp).
  void deviceStatus(std::uint16_t request) noexcept;
  void xtversionReply() noexcept;
  void requestMode(terminal::Mode mode) noexcept;
  void requestModeUnknown(std::uint16_t number, bool ansi) noexcept;
  void kittyKeyboardQuery() noexcept;

  // OSC commands with an effect on the surface (IoHandlerOsc.cpp); the rest
  // are the terminal-only stream's.
  void oscDispatch(const terminal::osc::Command& command) noexcept;
  // Stores the title and shows it; an empty one shows the working directory.
  void changeWindowTitle(std::string_view title) noexcept;
  // OSC 7: a working directory on this machine, as a file or
  // kitty-shell-cwd URL (IoHandlerPwd.cpp).
  void reportPwd(std::string_view url) noexcept;
  // OSC 52: a request to read or write a clipboard, by its letter.
  void clipboardContents(char kind, std::string_view data) noexcept;

  // -- Prompt marks, colours, pointer shapes, notices and graphics commands --

  // OSC 133: the surface hears of a command's start and end before the
  // terminal marks them (IoHandlerNotices.cpp).
  void semanticPrompt(const terminal::osc::SemanticPrompt& command) noexcept;
  void mouseShape(terminal::MouseShape shape) noexcept;
  // Title and body cut at a character boundary within 63 and 255 bytes.
  void showDesktopNotification(std::string_view title, std::string_view body) noexcept;
  void conemuProgressReport(const terminal::osc::ConemuProgressReport& report) noexcept;
  // The xterm colour OSCs and OSC 21: changes, the surface told of each
  // xterm one, and the replies to queries in one write (IoHandlerColors.cpp).
  void colorOperation(const terminal::osc::ColorOperation& operation) noexcept;
  void kittyColorReport(const terminal::osc::KittyColorProtocol& list) noexcept;
  // The graphics command of the APC string that ended runs, and its reply
  // goes to the child (IoHandlerApc.cpp).
  void apcEnd() noexcept;

  // DECSCUSR; style 0 restores the configured style.
  void setCursorStyle(std::uint16_t style) noexcept;
  // RIS: the terminal's reset, and the pointer shape, colour scheme and
  // progress the surface shows.
  void fullReset() noexcept;

  // -- DCS requests and tmux control mode (IoHandlerDcs.cpp) --

  enum class DcsState : std::uint8_t { inactive, xtgettcap, decrqss, tmux };
  void dcsHook(const terminal::Parser::DcsRecord& header) noexcept;
  void dcsPut(std::uint8_t byte) noexcept;
  void dcsUnhook() noexcept;
  // Answers a capability or setting request.
  [[nodiscard]] Result<void> dcsCommand(const terminal::DcsCommand& command) noexcept;
  DcsState dcsState() const noexcept;
  // The viewer of the tmux control mode in progress, if any.
  const terminal::tmux::viewer::Viewer* tmuxViewer() const noexcept { return tmux_.viewer(); }

  // -- Sending --

  // Queues a message for the io thread (it then owns the message).
  void sendIo(const IoMessage& message) noexcept;
  // Queues a message for the surface, waiting for room when the app mailbox
  // is full.
  void sendSurface(const SurfaceMessage& message) noexcept;

 private:
  static std::span<const std::uint8_t> bytesOf(std::string_view text) noexcept {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
  }
  // Sends `bytes` to the child: inline when short, else as a copy from the
  // handler's allocator. OutOfMemory when the copy cannot be had.
  [[nodiscard]] Result<void> queueWrite(std::span<const std::uint8_t> bytes) noexcept;
  // Sends constant bytes to the child.
  void queueStable(std::string_view bytes) noexcept;
  // The terminal at the surface's grid, for mode 40.
  void resizeToSurface() noexcept;
  // Shows the pointer shape `shape` unless it shows already.
  void showMouseShape(terminal::MouseShape shape) noexcept;
  // Queues a reply, logging a failure with the action's name.
  void queueReply(std::string_view action, const Result<std::string_view>& reply) noexcept;
  // Reports the directory and, while the program has no title of its own,
  // shows it as the title. OutOfMemory when it cannot be stored.
  [[nodiscard]] Result<void> applyPwd(std::string_view path) noexcept;

  // DCS requests and tmux control mode.
  struct TmuxCommands;
  terminal::DcsRequest dcs_request_;
  terminal::tmux::ControlDriver tmux_;
};

// The io stream: child output in, the surface's terminal changed.
using IoStream = terminal::TerminalStream<IoHandler>;

}  // namespace nimbrel::termio
