#pragma once

// What a renderer needs to draw frames and present them: the draw lock, the
// swap chain, the shader set, the screen size, and the completion thread.
// The renderer draws in the application's render context, which it holds
// only while it calls GL. The completion thread has a context of its own
// sharing that context's objects; it waits on
// each committed frame's fence in order, presents the frame, reports the
// renderer's health when it changed, and gives the frame's permit back. It
// never takes the draw lock and never waits on the app mailbox, so a main
// thread waiting for the draw lock can never hold up a permit. A hidden
// view parks it: the thread and its context go until the next draw.

#include <EGL/egl.h>
#include <pthread.h>

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <span>

#include "base/Error.h"
#include "config/Enumerations.h"
#include "config/Path.h"
#include "platform/gpu/EglContext.h"
#include "platform/gpu/Gl.h"
#include "renderer/Shaders.h"
#include "renderer/ShadertoyGlobals.h"
#include "renderer/generic/FrameUpdateState.h"
#include "renderer/generic/PresentLayer.h"
#include "renderer/generic/RenderContext.h"
#include "renderer/generic/ScreenUniforms.h"
#include "renderer/generic/ShaderGlobals.h"
#include "renderer/generic/SwapChain.h"
#include "termio/AppMailbox.h"
#include "termio/SurfaceMessage.h"

namespace nimbrel::renderer::generic {

struct PresentSetup {
  // The calls the renderer's thread draws with, in `context`.
  platform::gpu::Gl* gl = nullptr;
  RenderContext* context = nullptr;
  PresentLayer* layer = nullptr;
  // Where health and scrollbar reports go; none are sent without one.
  termio::AppMailbox* mailbox = nullptr;
  termio::SurfaceRef surface{};
  // Those of the renderer's configuration, which replace them at each
  // configuration change.
  config::AlphaBlending alpha_blending = config::AlphaBlending::native;
  // What the built-in shaders are compiled for beside the blending.
  bool display_p3 = false;
  bool min_contrast = false;
  // Kept by the caller until the renderer's first configuration change.
  std::span<const config::Path> custom_shaders;

  ShaderVariant shaderVariant() const noexcept { return {alpha_blending, display_p3, min_contrast}; }
};

class Presenter {
 public:
  using Health = termio::SurfaceMessage::RendererHealth;

  Presenter() noexcept = default;
  // Tears down when not done yet.
  ~Presenter();
  Presenter(const Presenter&) = delete;
  Presenter& operator=(const Presenter&) = delete;

  // Builds the shader set and starts the completion thread. The errors of
  // the shaders (MetalFailed), of the completion thread's context, and of
  // the thread.
  [[nodiscard]] Result<void> start(const PresentSetup& setup, Allocator& allocator) noexcept;
  // Any thread: every draw from now fails with Defunct, one waiting for a
  // permit too.
  void stopDrawing() noexcept;
  // Stops drawing, waits for the frames in flight to complete, closes the
  // layer, which gives back the targets it holds, stops the completion
  // thread and frees the frames' GPU objects and lets the shaders go, in
  // the render context. It never waits for the embedder.
  void teardown() noexcept;

  // Hidden: once every committed frame has completed, the completion
  // thread ends and its context goes; the next draw starts them again.
  void parkCompletion() noexcept;
  bool completionParked() const noexcept { return !completion_thread_; }

  std::mutex& drawLock() noexcept { return draw_lock_; }
  // The shader set drawn with; none before start and after teardown.
  const OpenGL::Shaders* shaders() const noexcept { return shaders_.get(); }
  SwapChain& swapChain() noexcept { return swap_chain_; }

  // The padding of the last resize; under the draw lock.
  void setPadding(std::uint32_t top, std::uint32_t right, std::uint32_t bottom, std::uint32_t left) noexcept;
  // Asks for the whole shader set to be built again at the next draw.
  void requestShaderReload() noexcept { reload_shaders_ = true; }
  // Test seam: the next `count` committed frames complete with an error status.
  void injectFrameErrors(std::uint32_t count) noexcept { injected_errors_.fetch_add(count); }
  Health lastReportedHealth() const noexcept { return Health(reported_health_.load(std::memory_order_acquire)); }

 private:
  friend class Renderer;

  struct Committed {
    GLsync fence = nullptr;
    platform::FrameSemaphore::Frame frame = 0;
    bool encoding_failed = false;
    bool sync = false;
  };

  // Starts the completion thread and its context unless they run; under
  // the render context, current again afterwards. The errors of the
  // context and of the thread.
  [[nodiscard]] Result<void> resumeCompletion() noexcept;
  void stopCompletion() noexcept;
  static void* completionMain(void* self) noexcept;
  void completionLoop() noexcept;
  // Queues a committed frame for the completion thread; in synchronous mode
  // waits for it and returns what it captured (null when not shown).
  LayerContents* commit(const Committed& frame) noexcept;
  void frameCompleted(const Committed& frame, bool failed) noexcept;
  // Until the completion thread has completed every committed frame.
  void waitForCompletions() noexcept;
  void reportHealth(bool healthy) noexcept;
  // Reports the scrollbar when it changed, lowering `changed` once the
  // report is in the mailbox.
  void sendScrollbarReport(const ScrollbarValues& values, bool& changed) noexcept;

  PresentSetup setup_;
  std::mutex draw_lock_;
  SwapChain swap_chain_;
  std::shared_ptr<const OpenGL::Shaders> shaders_;
  Allocator* allocator_ = nullptr;
  bool reload_shaders_ = false;
  ScreenSize screen_;
  bool screen_known_ = false;

  ShaderClock shader_clock_;

  std::atomic<std::uint32_t> reported_health_{std::uint32_t(Health::healthy)};
  std::atomic<std::uint32_t> injected_errors_{0};

  // The completion thread and its queue, in commit order; at most one frame
  // a permit, so the ring never overflows.
  // Set once start succeeded, until teardown.
  bool started_ = false;
  // None while parked.
  std::optional<platform::gpu::EglContext> completion_context_;
  std::optional<pthread_t> completion_thread_;
  std::mutex queue_lock_;
  std::condition_variable queue_changed_;
  std::array<Committed, SwapChain::frame_count> queue_{};
  std::uint32_t queue_head_ = 0;
  std::uint32_t queue_size_ = 0;
  bool stopping_ = false;
  std::uint64_t committed_count_ = 0;
  std::uint64_t completed_count_ = 0;
  LayerContents* sync_contents_ = nullptr;
};

}  // namespace nimbrel::renderer::generic
