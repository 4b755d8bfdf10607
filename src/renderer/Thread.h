#pragma once

// A surface's renderer thread: its own event loop, woken by three handles
// (wakeup, stop, draw now), a 600 ms cursor blink timer, which runs only
// while the frame shows a blinking cursor, and an 8 ms draw timer that
// animates custom shaders. While its view is hidden it runs no timer and
// draws nothing. The display link, when there is one,
// ticks only while changes wait for a refresh. Other threads push to the renderer
// mailbox, then notify `wakeup`. It is the only thread that updates the
// renderer's frame state and normally the only one that draws.

#include <pthread.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>

#include "base/Allocator.h"
#include "base/Error.h"
#include "config/Enumerations.h"
#include "crash/ThreadContext.h"
#include "platform/gpu/DisplayLink.h"
#include "platform/loop/Async.h"
#include "platform/loop/Completion.h"
#include "platform/loop/EventLoop.h"
#include "renderer/Message.h"
#include "renderer/SearchMatches.h"

namespace nimbrel::renderer {

// What the thread drives: the renderer, behind the calls the thread makes.
// Each is called on the renderer thread only, except drawFrame(true) which
// a display request may reach through the thread.
class ThreadRenderer {
 public:
  virtual ~ThreadRenderer() = default;
  // First and last on the renderer thread: what the renderer draws with
  // becomes the thread's for its life. A failure ends the thread at start.
  [[nodiscard]] virtual Result<void> threadStarted() noexcept { return {}; }
  virtual void threadEnding() noexcept {}
  // Copies the terminal's state into the next frame.
  [[nodiscard]] virtual Result<void> updateFrame(bool cursor_blink_visible) noexcept = 0;
  // Draws and commits; a synchronous draw waits until the frame is shown.
  [[nodiscard]] virtual Result<void> drawFrame(bool sync) noexcept = 0;
  // Draws as an asynchronous drawFrame does when a frame is free now; else
  // leaves what it would draw to the next draw rather than wait for one.
  [[nodiscard]] virtual Result<void> drawFrameIfFree() noexcept { return drawFrame(false); }
  // A frame was updated with changes that no draw has shown yet.
  virtual bool frameWaiting() const noexcept { return false; }
  // The last update's frame looks different in the cursor's blink phases.
  virtual bool cursorBlinks() const noexcept { return true; }
  virtual void setFocus(bool focused) noexcept = 0;
  virtual bool hasCustomShaders() const noexcept = 0;
  // Hidden: waits until no frame is in flight and gives back what drawing
  // holds (targets, atlas copies, buffers, the layer's pictures); the first
  // draw once shown draws the whole screen.
  virtual void releaseTargets() noexcept = 0;
  // Switches to `grid` under the draw lock; the caller releases the old one.
  virtual void changeFontGrid(font::SharedGrid& grid) noexcept = 0;
  // Takes the padding under the draw lock and recomputes the uniforms.
  virtual void resize(const SurfaceSize& size) noexcept = 0;
  // Takes a new configuration under the draw lock. On failure the old
  // configuration and shaper stay in force.
  [[nodiscard]] virtual Result<void> changeConfig(const generic::DerivedConfig& config) noexcept = 0;
  virtual void setSearchMatches(std::optional<SearchMatches> matches) noexcept = 0;
  virtual void setSearchSelected(std::optional<SearchMatch> selected) noexcept = 0;
};

// The quality-of-service class of the renderer thread, from its flags.
enum class QosClass : std::uint8_t { utility, user_initiated, user_interactive };
QosClass qosClassFor(bool visible, bool focused) noexcept;
// Sets the calling thread's scheduling policy for `qos`: utility runs as
// SCHED_BATCH, the others as SCHED_OTHER. A refusal (EPERM, EACCES) is
// logged and leaves the class unchanged; any other failure is fatal.
void setQosClass(QosClass qos) noexcept;

class Thread {
 public:
  static constexpr std::uint64_t cursor_interval_ns = 600'000'000;
  static constexpr std::uint64_t draw_interval_ns = 8'000'000;
  // How long a display request waits for the renderer thread's draw; ten
  // times as long under the sanitizers, whose draws are that much slower.
#ifdef NIMBREL_SANITIZE
  static constexpr std::uint64_t display_wait_ns = 1'000'000'000;
#else
  static constexpr std::uint64_t display_wait_ns = 100'000'000;
#endif

  struct Setup {
    ThreadRenderer* renderer = nullptr;
    Mailbox* mailbox = nullptr;
    // Present when the surface paces frames by the display.
    platform::gpu::DisplayLink* display_link = nullptr;
    config::CustomShaderAnimation custom_shader_animation = config::CustomShaderAnimation::true_;
    bool visible = true;
    bool focused = true;
    // Tests pass a clock of their own.
    platform::Clock clock = platform::monotonicClock;
    // The surface's size as a crash on the thread reports it.
    const crash::SizeSource* crash_size = nullptr;
  };

  // The loop's and the handles' errors.
  [[nodiscard]] static Result<Thread*> create(Allocator& allocator, const Setup& setup) noexcept;
  // The same, woken through `wakeup`, which others may have notified
  // before the thread was made: the first pass sees it.
  [[nodiscard]] static Result<Thread*> create(Allocator& allocator, const Setup& setup,
                                              platform::Async wakeup) noexcept;
  // After the thread was joined (or never spawned).
  void destroy() noexcept;

  // Spawns the thread named "renderer" (16 MiB stack, 16 KiB guard).
  [[nodiscard]] Result<void> spawn() noexcept;
  // Notifies stop and joins; nothing when not spawned.
  void stopAndJoin() noexcept;

  // From any thread.
  [[nodiscard]] Result<void> notifyWakeup() const noexcept { return wakeup_.notify(); }
  [[nodiscard]] Result<void> notifyStop() const noexcept { return stop_.notify(); }
  [[nodiscard]] Result<void> notifyDrawNow() const noexcept { return draw_now_.notify(); }
  // The handle other threads notify after pushing to the mailbox.
  const platform::Async& wakeupHandle() const noexcept { return wakeup_; }

  // The layer's display request, from the embedder's main thread: the
  // renderer thread draws synchronously; waits at most `display_wait_ns`.
  // Never draws on the calling thread.
  void displayRequest() noexcept;

  // The display link's output: notifies draw now. Always 0.
  static int displayLinkCallback(void* draw_now) noexcept;

  // Runs the thread's body on the calling thread: until stopped, or until
  // start-up or a loop pass fails.
  void run() noexcept;
  // The body's start-up without the loop, which the caller then runs:
  // scheduling, display hooks, the handles, the first wakeup, the timers.
  [[nodiscard]] Result<void> start() noexcept;

  // State, for tests and the crash reporter; renderer thread.
  bool cursorBlinkVisible() const noexcept { return cursor_blink_visible_; }
  bool hasInspector() const noexcept { return has_inspector_; }
  bool visible() const noexcept { return visible_; }
  bool focused() const noexcept { return focused_; }
  bool drawActive() const noexcept { return draw_active_; }
  bool cursorTimerRunning() const noexcept { return cursor_running_; }
  bool drawTimerRunning() const noexcept { return draw_running_; }
  platform::EventLoop& loop() noexcept { return loop_; }

 private:
  friend class nimbrel::Allocator;
  Thread(Allocator& allocator, const Setup& setup, platform::EventLoop loop, platform::Async wakeup,
         platform::Async stop, platform::Async draw_now) noexcept;

  static void* main(void* self) noexcept;
  [[nodiscard]] Result<void> startAndLoop() noexcept;
  void drainMailbox() noexcept;
  [[nodiscard]] Result<void> handle(const Message& message) noexcept;
  void changeFocus(bool focused) noexcept;
  void changeVisible(bool visible) noexcept;
  void resetCursorBlink() noexcept;
  [[nodiscard]] Result<void> changeConfig(const Message& message) noexcept;
  void changeDisplay(std::uint32_t id) noexcept;
  void syncDrawTimer() noexcept;
  void syncCursorTimer() noexcept;
  bool cursorWanted() const noexcept { return focused_ && visible_; }
  void startCursorTimer() noexcept;
  void startDrawTimer() noexcept;
  void applyQos() const noexcept;
  // The draw policy.
  void updateAndDraw() noexcept;
  void updateIfDue() noexcept;
  void updateForDraw() noexcept;
  void drawFrame(bool now) noexcept;
  // How long until a refresh has passed since the last new frame; 0 once it has.
  std::uint64_t refreshWaitNs() const noexcept;
  void displayTick() noexcept;
  void drawRequested() noexcept;

  static platform::CallbackAction wakeupCallback(void*, platform::EventLoop&, platform::Completion&,
                                                 platform::OperationResult) noexcept;
  static platform::CallbackAction stopCallback(void*, platform::EventLoop&, platform::Completion&,
                                               platform::OperationResult) noexcept;
  static platform::CallbackAction drawNowCallback(void*, platform::EventLoop&, platform::Completion&,
                                                  platform::OperationResult) noexcept;
  static platform::CallbackAction cursorTimerCallback(void*, platform::EventLoop&, platform::Completion&,
                                                      platform::OperationResult) noexcept;
  static platform::CallbackAction cursorCancelCallback(void*, platform::EventLoop&, platform::Completion&,
                                                       platform::OperationResult) noexcept;
  static platform::CallbackAction drawTimerCallback(void*, platform::EventLoop&, platform::Completion&,
                                                    platform::OperationResult) noexcept;

  Allocator& allocator_;
  ThreadRenderer& renderer_;
  Mailbox& mailbox_;
  platform::gpu::DisplayLink* display_link_;
  const crash::SizeSource* crash_size_;
  platform::EventLoop loop_;
  platform::Async wakeup_;
  platform::Async stop_;
  platform::Async draw_now_;
  platform::Completion wakeup_wait_;
  platform::Completion stop_wait_;
  platform::Completion draw_now_wait_;
  platform::Completion cursor_;
  platform::Completion cursor_cancel_;
  // Moves the pending blink to a new deadline.
  platform::Completion cursor_reset_;
  platform::Completion draw_;
  // Whether each timer has an expiry pending (or a callback queued).
  bool cursor_running_ = false;
  bool draw_running_ = false;
  config::CustomShaderAnimation custom_shader_animation_;
  bool draw_active_ = false;
  bool cursor_blink_visible_ = true;
  // A wakeup came since the frame was last updated.
  bool update_due_ = false;
  bool updated_since_draw_ = false;
  // When the last frame with something new was drawn, on the loop's clock.
  std::optional<std::uint64_t> last_draw_ns_;
  bool has_inspector_ = false;
  bool visible_;
  bool focused_;
  std::optional<pthread_t> thread_;

  // A display request waiting for the renderer thread's synchronous draw;
  // the generation tells each waiter when its draw is done.
  std::mutex display_lock_;
  std::condition_variable display_done_;
  std::atomic<bool> display_requested_{false};
  std::uint64_t display_requests_ = 0;
  std::uint64_t display_draws_ = 0;
};

}  // namespace nimbrel::renderer
