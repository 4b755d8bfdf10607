#pragma once

// A surface's terminal I/O state: what the io thread and the io-reader work
// on. The terminal and its lock are the surface's; the io stream, the io
// side's configuration and the size last applied are held here.

#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <optional>
#include <span>

#include "base/Allocator.h"
#include "base/Error.h"
#include "base/GridSize.h"
#include "crash/ThreadContext.h"
#include "platform/LockWaiters.h"
#include "platform/loop/Async.h"
#include "platform/loop/EventLoop.h"
#include "platform/loop/MonotonicTime.h"
#include "terminal/Terminal.h"
#include "termio/AppMailbox.h"
#include "termio/DerivedConfig.h"
#include "termio/InspectorLink.h"
#include "termio/IoHandler.h"
#include "termio/IoMailbox.h"
#include "termio/IoMessage.h"
#include "termio/RendererInbox.h"
#include "termio/SizeReport.h"
#include "termio/SurfaceSize.h"

namespace nimbrel::termio {

struct ExecThreadData;

class Termio {
 public:
  // What the surface lends: all of it outlives the termio.
  struct Links {
    terminal::Terminal& terminal;
    // The terminal lock.
    std::mutex& renderer_state;
    IoMailbox& io_mailbox;
    AppMailbox& app_mailbox;
    SurfaceRef surface;
    const platform::Async& renderer_wakeup;
    RendererInbox& renderer;
    // Set once the surface is stopping: pushes that wait for room give up.
    const std::atomic<bool>& stopping;
    // The surface's size as a crash on the io threads reports it.
    const crash::SizeSource* crash_size = nullptr;
    // Who waits for the terminal lock and is let in between slices of a
    // long stretch of output; none without a renderer thread.
    platform::LockWaiters* lock_waiters = nullptr;
  };

  // Takes over `config` and hands its values to the stream handler. Every
  // screen of the terminal reads kitty images from every medium.
  Termio(Allocator& allocator, const Links& links, DerivedConfig config, const SurfaceSize& size) noexcept;
  Termio(const Termio&) = delete;
  Termio& operator=(const Termio&) = delete;

  // Child output, with the terminal lock held: wakes the renderer, keeps the
  // cursor from blinking away (at most one reset every 500 ms), hands the
  // bytes to the output tap and the io stream, and wakes the io thread when
  // the stream queued messages for it. With an inspector linked the stream
  // takes the bytes one at a time, each first to the inspector.
  void processOutput(std::span<const std::uint8_t> bytes) noexcept;
  // The child's output as it is read: processOutput, its first bytes kept
  // for a replay to come before them.
  void processChildOutput(std::span<const std::uint8_t> bytes) noexcept;
  // Output the application feeds: processOutput, after which no replay puts
  // itself before what the screen shows.
  void processFedOutput(std::span<const std::uint8_t> bytes) noexcept;
  // Saved output played back as processOutput takes it, but inert (see
  // IoHandler::replaying), then handed to the child: what the child printed
  // before the replay came (a new shell's prompt, up to early_output_limit
  // bytes) follows it on a cleared screen, shown again as inertly, and the
  // stream goes on in the child's state, a sequence or character the saved
  // bytes cut off dropped.
  void replayOutput(std::span<const std::uint8_t> bytes) noexcept;
  static constexpr std::size_t early_output_limit = 4096;

  // Formats a size report from the stored size and queues it for the
  // child, without line-feed translation; the errors of queueing.
  [[nodiscard]] Result<void> writeSizeReport(ExecThreadData& data, SizeReport kind) noexcept;

  // Copies the configured enquiry response, report format, clipboard
  // access and cursor defaults into the stream handler; a cursor the program
  // has not styled takes the configured style.
  void configureHandler() noexcept;

  // Stores a new size and the grid it holds, as the resize applies it.
  void storeSize(const SurfaceSize& new_size) noexcept;

  // Wakes the renderer thread.
  [[nodiscard]] Result<void> wakeRenderer() const noexcept { return renderer_wakeup.notify(); }

  Allocator& allocator;
  terminal::Terminal& terminal;
  std::mutex& renderer_state;
  platform::LockWaiters* lock_waiters;
  DerivedConfig config;
  // The size last applied, the grid it holds and the text area in pixels.
  SurfaceSize size;
  GridSize grid;
  std::uint32_t available_width = 0;
  std::uint32_t available_height = 0;
  IoMailbox& io_mailbox;
  const platform::Async& renderer_wakeup;
  RendererInbox& renderer;
  const std::atomic<bool>& stopping;
  const crash::SizeSource* crash_size;
  IoStream stream;
  std::optional<OutputTap> output_tap;
  // The surface's inspector while it has one; set and cleared under the
  // terminal lock.
  InspectorLink* inspector = nullptr;
  // When the last cursor-blink reset went to the renderer, by `clock`.
  std::optional<platform::MonotonicTime> last_cursor_reset;
  // What the io thread's termios poll has heard of output since its last
  // run; output wakes the io thread only while the poll rests.
  enum class OutputWatch : std::uint8_t { output_seen, watching, resting };
  std::atomic<OutputWatch> output_watch{OutputWatch::output_seen};
  platform::Clock clock = platform::monotonicClock;

 private:
  // Child output one byte at a time, each first to the inspector while one
  // is linked.
  void feedInspected(std::span<const std::uint8_t> bytes) noexcept;

  // The child's output so far, while nothing was fed and it fits.
  std::array<std::uint8_t, early_output_limit> early_output_{};
  std::size_t early_output_len_ = 0;
  bool early_output_open_ = true;
};

}  // namespace nimbrel::termio
