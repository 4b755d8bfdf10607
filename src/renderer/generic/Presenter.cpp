#include "renderer/generic/Presenter.h"

#include <utility>

#include "platform/ThreadSpawn.h"
#include "platform/log/Log.h"
#include "renderer/PixelFormat.h"

namespace nimbrel::renderer::generic {
namespace {

using platform::gpu::Gl;
using termio::SurfaceMessage;

// How long one wait on a fence lasts before the completion thread looks
// again; a GPU stuck for good holds its frame's permit, as it must.
constexpr GLuint64 fence_wait_ns = 1'000'000'000;

}  // namespace

Presenter::~Presenter() { teardown(); }

Result<void> Presenter::start(const PresentSetup& setup, Allocator& allocator) noexcept {
  setup_ = setup;
  allocator_ = &allocator;
  const RenderContext::Current current(*setup.context);
  TRY(current.made());
  shaders_ = TRY(setup.context->shaders(*setup.gl, setup.shaderVariant(), setup.custom_shaders, allocator));
  if (Result<void> resumed = resumeCompletion(); !resumed) {
    shaders_.reset();
    return resumed;
  }
  started_ = true;
  return {};
}

Result<void> Presenter::resumeCompletion() noexcept {
  if (completion_thread_) return {};
  // Opening a context makes it current: the renderer's is made current again.
  Result<platform::gpu::EglContext> shared = platform::gpu::EglContext::openHeadless(&setup_.context->egl());
  TRY(setup_.context->egl().makeCurrent());
  if (!shared) return fail(shared.error());
  completion_context_.emplace(std::move(*shared));
  {
    std::lock_guard lock(queue_lock_);
    stopping_ = false;
  }
  completion_thread_ = TRY(platform::spawnThread(&Presenter::completionMain, this));
  return {};
}

void Presenter::parkCompletion() noexcept {
  waitForCompletions();
  stopCompletion();
}

// The thread completes what was committed before it ends.
void Presenter::stopCompletion() noexcept {
  if (!completion_thread_) return;
  {
    std::lock_guard lock(queue_lock_);
    stopping_ = true;
  }
  queue_changed_.notify_all();
  pthread_join(*completion_thread_, nullptr);
  completion_thread_.reset();
  completion_context_.reset();
}

void Presenter::stopDrawing() noexcept {
  swap_chain_.defunct.store(true, std::memory_order_release);
  swap_chain_.in_flight.stop();
}

void Presenter::teardown() noexcept {
  if (!std::exchange(started_, false)) return;
  const RenderContext::Current current(*setup_.context);
  if (const Result<void> made = current.made(); !made) {
    log(Level::warning, "metal", "tearing the renderer down without its context err={}", made.error());
  }
  stopDrawing();
  waitForCompletions();
  setup_.layer->close();
  swap_chain_.in_flight.waitAll();
  stopCompletion();
  // The GPU objects go here, in the context they were made in.
  for (SwapFrame& frame : swap_chain_.frames) {
    if (frame.release_fence != nullptr) setup_.gl->deleteSync(frame.release_fence);
    frame = SwapFrame{};
  }
  shaders_.reset();
}

void Presenter::setPadding(std::uint32_t top, std::uint32_t right, std::uint32_t bottom, std::uint32_t left) noexcept {
  screen_.padding_top = top;
  screen_.padding_right = right;
  screen_.padding_bottom = bottom;
  screen_.padding_left = left;
  // The next draw recomputes the uniforms.
  screen_known_ = false;
}

void* Presenter::completionMain(void* self) noexcept {
  platform::nameThread("frame_completion");
  auto& presenter = *static_cast<Presenter*>(self);
  if (auto current = presenter.completion_context_->makeCurrent(); !current) {
    // Without a context no fence can be waited on: frames still complete, unseen.
    log(Level::error, "metal", "frame completion thread has no context err={}", current.error());
  }
  presenter.completionLoop();
  presenter.completion_context_->releaseCurrent();
  return nullptr;
}

void Presenter::completionLoop() noexcept {
  Gl& gl = platform::gpu::systemGl();
  for (;;) {
    Committed frame;
    {
      std::unique_lock lock(queue_lock_);
      queue_changed_.wait(lock, [this] { return queue_size_ > 0 || stopping_; });
      if (queue_size_ == 0) return;
      frame = queue_[queue_head_];
    }
    GLenum waited = GL_TIMEOUT_EXPIRED;
    while (waited == GL_TIMEOUT_EXPIRED) waited = gl.clientWaitSync(frame.fence, 0, fence_wait_ns);
    gl.deleteSync(frame.fence);
    const bool failed = frame.encoding_failed || waited == GL_WAIT_FAILED || gl.getGraphicsResetStatus() != GL_NO_ERROR;
    frameCompleted(frame, failed);
    {
      std::lock_guard lock(queue_lock_);
      queue_head_ = (queue_head_ + 1) % SwapChain::frame_count;
      --queue_size_;
      ++completed_count_;
    }
    queue_changed_.notify_all();
  }
}

void Presenter::waitForCompletions() noexcept {
  std::unique_lock lock(queue_lock_);
  queue_changed_.wait(lock, [this] { return queue_size_ == 0; });
}

LayerContents* Presenter::commit(const Committed& frame) noexcept {
  std::unique_lock lock(queue_lock_);
  queue_[(queue_head_ + queue_size_) % SwapChain::frame_count] = frame;
  ++queue_size_;
  const std::uint64_t number = ++committed_count_;
  queue_changed_.notify_all();
  if (!frame.sync) return nullptr;
  queue_changed_.wait(lock, [&] { return completed_count_ >= number; });
  return std::exchange(sync_contents_, nullptr);
}

void Presenter::frameCompleted(const Committed& frame, bool failed) noexcept {
  bool lent = false;
  if (!failed) {
    // The picture is taken now, while the permit still keeps the target.
    Result<LayerContents*> captured = setup_.layer->capture(platform::gpu::systemGl(), swap_chain_, frame.frame);
    if (captured) {
      // Frames complete in commit order, one at a time on this thread.
      (*captured)->sequence = completed_count_ + 1;
      // Counted as lent before the layer can give it back.
      lent = (*captured)->lends_target;
      if (lent) swap_chain_.in_flight.lend(frame.frame);
    }
    if (!captured) {
      log(Level::warning, "metal", "error presenting frame err={}", captured.error());
    } else if (frame.sync) {
      std::lock_guard lock(queue_lock_);
      sync_contents_ = *captured;
    } else {
      setup_.layer->postPresent(*captured);
    }
  }
  reportHealth(!failed);
  if (!lent) swap_chain_.in_flight.post(frame.frame);
}

void Presenter::reportHealth(bool healthy) noexcept {
  const Health health = healthy ? Health::healthy : Health::unhealthy;
  if (lastReportedHealth() == health || setup_.mailbox == nullptr) return;
  const SurfaceMessage message{.payload = {.renderer_health = health}, .tag = SurfaceMessage::Tag::renderer_health};
  // A full mailbox leaves the report to the next frame.
  if (setup_.mailbox->push(setup_.surface, message, platform::PushMode::instant()) != 0) {
    reported_health_.store(std::uint32_t(health), std::memory_order_release);
  }
}

void Presenter::sendScrollbarReport(const ScrollbarValues& values, bool& changed) noexcept {
  if (!changed || setup_.mailbox == nullptr) return;
  const SurfaceMessage message{.payload = {.scrollbar = {values.total, values.offset, values.len}},
                               .tag = SurfaceMessage::Tag::scrollbar};
  if (setup_.mailbox->push(setup_.surface, message, platform::PushMode::instant()) != 0) changed = false;
}

}  // namespace nimbrel::renderer::generic
