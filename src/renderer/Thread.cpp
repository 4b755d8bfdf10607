#include "renderer/Thread.h"

#include <chrono>
#include <cstdlib>
#include <utility>

#include "platform/ThreadSpawn.h"
#include "platform/log/ErrorMessages.h"
#include "platform/log/Log.h"

namespace nimbrel::renderer {

namespace {

constexpr Scope scope = "renderer_thread";
constexpr Scope generic_scope = "generic_renderer";

using platform::CallbackAction;
using platform::Completion;
using platform::EventLoop;
using platform::OperationResult;

// The thread record of a timer callback; none is a fault of the caller.
Thread* threadOf(void* userdata) noexcept {
  if (userdata == nullptr) log(Level::warning, scope, "render callback fired without data set");
  return static_cast<Thread*>(userdata);
}

}  // namespace

Result<Thread*> Thread::create(Allocator& allocator, const Setup& setup) noexcept {
  return create(allocator, setup, TRY(platform::Async::init()));
}

Result<Thread*> Thread::create(Allocator& allocator, const Setup& setup, platform::Async wakeup) noexcept {
  platform::EventLoop loop = TRY(platform::EventLoop::init(setup.clock));
  platform::Async stop = TRY(platform::Async::init());
  platform::Async draw_now = TRY(platform::Async::init());
  return allocator.create<Thread>(allocator, setup, std::move(loop), std::move(wakeup), std::move(stop),
                                  std::move(draw_now));
}

Thread::Thread(Allocator& allocator, const Setup& setup, platform::EventLoop loop, platform::Async wakeup,
               platform::Async stop, platform::Async draw_now) noexcept
    : allocator_(allocator),
      renderer_(*setup.renderer),
      mailbox_(*setup.mailbox),
      display_link_(setup.display_link),
      crash_size_(setup.crash_size),
      loop_(std::move(loop)),
      wakeup_(std::move(wakeup)),
      stop_(std::move(stop)),
      draw_now_(std::move(draw_now)),
      custom_shader_animation_(setup.custom_shader_animation),
      visible_(setup.visible),
      focused_(setup.focused) {}

void Thread::destroy() noexcept { allocator_.destroy(this); }

Result<void> Thread::spawn() noexcept {
  thread_ = TRY(platform::spawnThread(&Thread::main, this));
  return {};
}

void Thread::stopAndJoin() noexcept {
  if (!thread_) return;
  if (!stop_.notify()) loop_.stop();
  pthread_join(*std::exchange(thread_, std::nullopt), nullptr);
}

void* Thread::main(void* self) noexcept {
  static_cast<Thread*>(self)->run();
  return nullptr;
}

void Thread::run() noexcept {
  platform::nameThread("renderer");
  const Result<void> result = [&] {
    const crash::ThreadContextScope crash_context(crash::ThreadType::renderer, crash_size_);
    const Result<void> looped = startAndLoop();
    if (display_link_ != nullptr) display_link_->stop();
    return looped;
  }();
  if (!result) log(Level::warning, scope, "error in renderer err={}", result.error());
  // A display request still waiting gets no draw from here on.
  {
    std::lock_guard lock(display_lock_);
    display_draws_ = display_requests_;
  }
  display_done_.notify_all();
}

Result<void> Thread::startAndLoop() noexcept {
  TRY(renderer_.threadStarted());
  Result<void> ran = start();
  if (ran) ran = loop_.run(platform::RunMode::until_done);
  renderer_.threadEnding();
  return ran;
}

Result<void> Thread::start() noexcept {
  applyQos();
  if (display_link_ != nullptr) {
    TRY(display_link_->setOutputCallback(&Thread::displayLinkCallback, &draw_now_));
    if (visible_ && focused_) {
      if (const Result<void> started = display_link_->start(); !started)
        log(Level::warning, generic_scope, "error starting display link err={}", started.error());
    }
  }
  wakeup_.wait(loop_, wakeup_wait_, this, &Thread::wakeupCallback);
  stop_.wait(loop_, stop_wait_, this, &Thread::stopCallback);
  draw_now_.wait(loop_, draw_now_wait_, this, &Thread::drawNowCallback);
  // The first frame needs no outside message.
  TRY(wakeup_.notify());
  if (cursorWanted()) startCursorTimer();
  syncDrawTimer();
  return {};
}

void Thread::applyQos() const noexcept { setQosClass(qosClassFor(visible_, focused_)); }

// --- Handles ----------------------------------------------------------------

CallbackAction Thread::wakeupCallback(void* userdata, EventLoop&, Completion&, OperationResult result) noexcept {
  Thread& self = *static_cast<Thread*>(userdata);
  self.wakeup_.drain();
  if (!result) {
    error_log::rendererWakeupFailed(result.error());
    return CallbackAction::rearm;
  }
  self.drainMailbox();
  self.updateAndDraw();
  return CallbackAction::rearm;
}

CallbackAction Thread::stopCallback(void* userdata, EventLoop& loop, Completion&, OperationResult) noexcept {
  static_cast<Thread*>(userdata)->stop_.drain();
  loop.stop();
  return CallbackAction::disarm;
}

CallbackAction Thread::drawNowCallback(void* userdata, EventLoop&, Completion&, OperationResult result) noexcept {
  Thread& self = *static_cast<Thread*>(userdata);
  self.draw_now_.drain();
  if (!result) {
    error_log::rendererDrawNowFailed(result.error());
    return CallbackAction::rearm;
  }
  self.drawRequested();
  return CallbackAction::rearm;
}

int Thread::displayLinkCallback(void* draw_now) noexcept {
  if (const Result<void> notified = static_cast<platform::Async*>(draw_now)->notify(); !notified)
    error_log::drawNowNotifyFailed(notified.error());
  return 0;
}

// --- Drawing ----------------------------------------------------------------

// The first wakeup after a draw updates the frame at once, so that a change
// is ready by the next draw; later ones leave it to that draw (the display's
// next refresh when it paces the frames), which catches up with them all in
// one update. A flood of output then copies the terminal twice a frame, not
// at every wakeup.
void Thread::updateAndDraw() noexcept {
  update_due_ = true;
  if (visible_ && !updated_since_draw_) {
    updateIfDue();
    updated_since_draw_ = true;
  }
  drawFrame(false);
}

void Thread::updateIfDue() noexcept {
  if (!std::exchange(update_due_, false)) return;
  if (const Result<void> updated = renderer_.updateFrame(cursor_blink_visible_); !updated)
    log(Level::warning, scope, "error rendering err={}", updated.error());
  // A cursor that starts to blink (the program's or the configuration's
  // choice, or the focus back) needs the timer its steady cursor let lapse.
  if (!cursor_running_ && cursorWanted() && renderer_.cursorBlinks()) startCursorTimer();
}

void Thread::updateForDraw() noexcept {
  updateIfDue();
  updated_since_draw_ = false;
}

// Paced by the display, a draw finding every frame held (by the window, or
// on the GPU) leaves its changes to the next refresh, which copies the
// terminal again: it neither stalls the thread nor draws a stale frame.
// The display's clock ticks only while frames are wanted: a change coming
// while it is paused is drawn at once when the last new frame is a refresh
// old, else it resumes the clock, whose tick a refresh after that frame
// draws it, so that a burst still gets one frame a refresh. A pass that
// brought nothing new (a key's wakeup before its echo) spends no refresh.
void Thread::drawFrame(bool now) noexcept {
  if (!visible_) return;
  const bool paced = display_link_ != nullptr && display_link_->running();
  if (!now && paced) {
    if (display_link_->ticking()) return;
    if (const std::uint64_t wait = refreshWaitNs(); wait > 0) {
      display_link_->resume(wait);
      return;
    }
  }
  updateForDraw();
  if (renderer_.frameWaiting()) last_draw_ns_ = loop_.now().total();
  const bool tick = now && paced;
  if (const Result<void> drawn = tick ? renderer_.drawFrameIfFree() : renderer_.drawFrame(false); !drawn)
    log(Level::warning, scope, "error drawing err={}", drawn.error());
}

std::uint64_t Thread::refreshWaitNs() const noexcept {
  if (!last_draw_ns_) return 0;
  const std::uint64_t period = 1'000'000'000 / display_link_->currentRate();
  const std::uint64_t since = loop_.now().total() - *last_draw_ns_;
  return since >= period ? 0 : period - since;
}

// A refresh with nothing new for the frame pauses the display's clock.
void Thread::displayTick() noexcept {
  if (!update_due_ && !updated_since_draw_ && !renderer_.frameWaiting()) {
    if (display_link_ != nullptr) display_link_->pause();
    return;
  }
  drawFrame(true);
}

// A draw-now wakeup: a display request's synchronous draw when one waits,
// else the display link's frame.
void Thread::drawRequested() noexcept {
  if (!display_requested_.exchange(false, std::memory_order_acq_rel)) {
    displayTick();
    return;
  }
  std::uint64_t served;
  {
    std::lock_guard lock(display_lock_);
    served = display_requests_;
  }
  if (visible_) updateForDraw();
  if (const Result<void> drawn = renderer_.drawFrame(true); !drawn)
    log(Level::warning, "metal", "Error drawing frame in display callback, err={}", drawn.error());
  {
    std::lock_guard lock(display_lock_);
    display_draws_ = served;
  }
  display_done_.notify_all();
}

void Thread::displayRequest() noexcept {
  std::unique_lock lock(display_lock_);
  const std::uint64_t request = ++display_requests_;
  display_requested_.store(true, std::memory_order_release);
  lock.unlock();
  if (!draw_now_.notify()) return;
  lock.lock();
  display_done_.wait_for(lock, std::chrono::nanoseconds(display_wait_ns),
                         [&] { return display_draws_ >= request; });
}

// --- Timers -----------------------------------------------------------------

void Thread::startCursorTimer() noexcept {
  cursor_.operation = platform::Timer{.deadline = platform::MonotonicTime::after(loop_.now(), cursor_interval_ns)};
  cursor_.userdata = this;
  cursor_.callback = &Thread::cursorTimerCallback;
  cursor_running_ = true;
  loop_.add(cursor_);
}

void Thread::startDrawTimer() noexcept {
  draw_.operation = platform::Timer{.deadline = platform::MonotonicTime::after(loop_.now(), draw_interval_ns)};
  draw_.userdata = this;
  draw_.callback = &Thread::drawTimerCallback;
  draw_running_ = true;
  loop_.add(draw_);
}

CallbackAction Thread::cursorTimerCallback(void* userdata, EventLoop&, Completion&, OperationResult result) noexcept {
  Thread* self = threadOf(userdata);
  if (self == nullptr) return CallbackAction::disarm;
  self->cursor_running_ = false;
  if (!result) {
    if (result.error() == Error::Canceled) return CallbackAction::disarm;
    log(Level::warning, scope, "error in cursor timer callback err={}", result.error());
    std::abort();
  }
  if (result->trigger == platform::TimerTrigger::cancellation) {
    // The focus or the view came back while the cancel was on its way.
    if (self->cursorWanted()) {
      self->cursor_blink_visible_ = true;
      self->startCursorTimer();
    }
    return CallbackAction::disarm;
  }
  // A steady cursor draws the same in both phases: the timer lapses rather
  // than wake the thread for nothing, until an update shows a blinking one.
  if (!self->renderer_.cursorBlinks()) {
    self->cursor_blink_visible_ = true;
    return CallbackAction::disarm;
  }
  self->cursor_blink_visible_ = !self->cursor_blink_visible_;
  (void)self->wakeup_.notify();
  self->startCursorTimer();
  return CallbackAction::disarm;
}

CallbackAction Thread::cursorCancelCallback(void*, EventLoop&, Completion&, OperationResult result) noexcept {
  if (result || result.error() == Error::Canceled) return CallbackAction::disarm;
  log(Level::warning, scope, "error in cursor cancel callback err={}", result.error());
  std::abort();
}

CallbackAction Thread::drawTimerCallback(void* userdata, EventLoop&, Completion&, OperationResult) noexcept {
  Thread* self = threadOf(userdata);
  if (self == nullptr) return CallbackAction::disarm;
  self->draw_running_ = false;
  self->drawFrame(false);
  if (self->draw_active_) self->startDrawTimer();
  return CallbackAction::disarm;
}

void Thread::syncDrawTimer() noexcept {
  using Animation = config::CustomShaderAnimation;
  const bool wanted = visible_ && renderer_.hasCustomShaders() &&
                      (custom_shader_animation_ == Animation::always ||
                       (custom_shader_animation_ == Animation::true_ && focused_));
  draw_active_ = wanted;
  if (wanted && !draw_running_) startDrawTimer();
}

// --- Messages ---------------------------------------------------------------

void Thread::drainMailbox() noexcept {
  while (const std::optional<Message> message = mailbox_.pop()) {
    if (const Result<void> handled = handle(*message); !handled) {
      error_log::rendererDrainFailed(handled.error());
      return;
    }
  }
}

Result<void> Thread::handle(const Message& message) noexcept {
  switch (message.tag()) {
    case Message::Tag::crash:
      log(Level::error, scope, "crash request, crashing intentionally");
      std::abort();
    case Message::Tag::focus:
      changeFocus(message.flag.value);
      return {};
    case Message::Tag::visible:
      changeVisible(message.flag.value);
      return {};
    case Message::Tag::reset_cursor_blink:
      resetCursorBlink();
      return {};
    case Message::Tag::font_grid:
      renderer_.changeFontGrid(*message.font_grid.grid);
      dispose(message);
      return {};
    case Message::Tag::resize:
      renderer_.resize(message.resize.size);
      return {};
    case Message::Tag::change_config:
      return changeConfig(message);
    case Message::Tag::search_viewport_matches:
      renderer_.setSearchMatches(std::move(*message.search_viewport_matches.matches));
      dispose(message);
      return {};
    case Message::Tag::search_selected_match:
      if (SearchMatch* match = message.search_selected_match.match) {
        renderer_.setSearchSelected(std::move(*match));
      } else {
        renderer_.setSearchSelected(std::nullopt);
      }
      dispose(message);
      return {};
    case Message::Tag::inspector:
      has_inspector_ = message.flag.value;
      return {};
    case Message::Tag::macos_display_id:
      changeDisplay(message.display_id.id);
      return {};
  }
  return {};
}

void Thread::changeFocus(bool focused) noexcept {
  if (focused_ == focused) return;
  focused_ = focused;
  applyQos();
  renderer_.setFocus(focused);
  if (display_link_ != nullptr) {
    if (focused) {
      if (const Result<void> started = display_link_->start(); !started)
        log(Level::warning, generic_scope, "error starting display link err={}", started.error());
    } else {
      display_link_->stop();
    }
  }
  syncDrawTimer();
  syncCursorTimer();
}

// The cursor blinks while the view is shown and has the focus; a hidden
// view's thread waits for no timer at all.
void Thread::syncCursorTimer() noexcept {
  const bool wanted = cursorWanted();
  if (wanted && !cursor_running_) {
    cursor_blink_visible_ = true;
    startCursorTimer();
  } else if (!wanted && cursor_running_ && cursor_cancel_.state == platform::CompletionState::dead) {
    cursor_cancel_.operation = platform::operation::Cancel{.target = &cursor_};
    cursor_cancel_.userdata = this;
    cursor_cancel_.callback = &Thread::cursorCancelCallback;
    loop_.add(cursor_cancel_);
  }
}

void Thread::changeVisible(bool visible) noexcept {
  if (visible_ == visible) return;
  visible_ = visible;
  applyQos();
  if (display_link_ != nullptr) {
    if (visible && focused_) {
      if (const Result<void> started = display_link_->start(); !started)
        log(Level::warning, generic_scope, "error starting display link err={}", started.error());
    } else {
      display_link_->stop();
    }
  }
  syncDrawTimer();
  syncCursorTimer();
  if (!visible) renderer_.releaseTargets();
}

void Thread::resetCursorBlink() noexcept {
  cursor_blink_visible_ = true;
  if (!cursor_running_ || cursor_reset_.state != platform::CompletionState::dead) return;
  std::get<platform::Timer>(cursor_.operation).reset =
      platform::MonotonicTime::after(loop_.now(), cursor_interval_ns);
  cursor_reset_.operation = platform::operation::Cancel{.target = &cursor_};
  cursor_reset_.userdata = this;
  cursor_reset_.callback = &Thread::cursorCancelCallback;
  loop_.add(cursor_reset_);
}

Result<void> Thread::changeConfig(const Message& message) noexcept {
  custom_shader_animation_ = message.change_config.thread->custom_shader_animation;
  const Result<void> changed = renderer_.changeConfig(*message.change_config.renderer);
  if (changed) syncDrawTimer();
  dispose(message);
  return changed;
}

void Thread::changeDisplay(std::uint32_t id) noexcept {
  if (display_link_ == nullptr) return;
  log(Level::info, generic_scope, "updating display link display id={}", id);
  if (!display_link_->setCurrentDisplay(id))
    log(Level::warning, generic_scope, "error setting display link display id err={}", Error::InvalidOperation);
}

}  // namespace nimbrel::renderer
