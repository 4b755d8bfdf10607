#pragma once

// For tests: hosts of Linux and headless surfaces. Their main queue waits
// until the test runs it; the Linux host has its own OpenGL context on
// Mesa's surfaceless display, made as Qt makes one (4.3 core, no reset
// strategy), and keeps the frames it was shown until the test releases them.

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <nimbrel/nimbrel.h>

#include <algorithm>
#include <array>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include "platform/gpu/Gl.h"

namespace nimbrel::testing {

// A main queue that runs what was posted, from any thread, when asked to.
class PostedJobs {
 public:
  // A host's post, its userdata the host.
  template <class Host>
  static void post(void* host, void (*job)(void*), void* data) {
    PostedJobs& jobs = static_cast<Host*>(host)->jobs();
    const std::lock_guard lock(jobs.mutex_);
    jobs.waiting_.emplace_back(job, data);
  }
  // Runs the jobs posted so far.
  void run() {
    std::vector<std::pair<void (*)(void*), void*>> now;
    {
      const std::lock_guard lock(mutex_);
      now.swap(waiting_);
    }
    for (const auto& [job, data] : now) job(data);
  }
  std::size_t waiting() {
    const std::lock_guard lock(mutex_);
    return waiting_.size();
  }

 private:
  std::mutex mutex_;
  std::vector<std::pair<void (*)(void*), void*>> waiting_;
};

class FakeTextureHost {
 public:
  struct Held {
    std::uint32_t texture;
    std::uint64_t generation;
    void (*release)(void* token, void* fence);
    void* token;
  };

  // Skips the test when there is no surfaceless display.
  FakeTextureHost() {
    const auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (getPlatformDisplay == nullptr) return;
    display_ = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (display_ == EGL_NO_DISPLAY || eglInitialize(display_, nullptr, nullptr) != EGL_TRUE) return;
    eglBindAPI(EGL_OPENGL_API);
    const EGLint attributes[] = {EGL_CONTEXT_MAJOR_VERSION, 4, EGL_CONTEXT_MINOR_VERSION, 3,
                                 EGL_CONTEXT_OPENGL_PROFILE_MASK, EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT, EGL_NONE};
    context_ = eglCreateContext(display_, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, attributes);
  }
  ~FakeTextureHost() {
    if (context_ == EGL_NO_CONTEXT) return;
    eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(display_, context_);
  }
  FakeTextureHost(const FakeTextureHost&) = delete;
  FakeTextureHost& operator=(const FakeTextureHost&) = delete;

  bool ready() const { return context_ != EGL_NO_CONTEXT; }
  const nimbrel_platform_linux_s* record() {
    record_ = {.userdata = this, .egl_display = display_, .share_context = context_, .present = &present,
               .post = &PostedJobs::post<FakeTextureHost>};
    return &record_;
  }
  PostedJobs& jobs() { return jobs_; }
  void runJobs() { jobs_.run(); }

  // The frames shown and not released, oldest first.
  const std::vector<Held>& held() const { return held_; }
  std::vector<Held>& held() { return held_; }
  std::uint64_t presents() const { return presents_; }
  // Frames shown with a texture the host still held, or a generation not
  // above the one before.
  std::uint64_t faults() const { return faults_; }
  bool onMainThreadOnly() const { return off_main_ == 0; }

  // Its context current on the calling thread, as a canvas has it before
  // it draws.
  void makeCurrent() const { eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, context_); }

  // Releases the held frame at `index`, with a fence of its last use.
  void release(std::size_t index) {
    makeCurrent();
    const Held frame = held_[index];
    held_.erase(held_.begin() + static_cast<std::ptrdiff_t>(index));
    platform::gpu::Gl& gl = platform::gpu::systemGl();
    frame.release(frame.token, gl.fenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0));
    gl.flush();
  }
  void releaseAll() {
    while (!held_.empty()) release(0);
  }

  // The texture's pixels read in the host's context: RGBA, row 0 first.
  std::vector<std::uint8_t> read(const Held& frame, std::uint32_t width, std::uint32_t height) const {
    std::vector<std::uint8_t> rgba(std::size_t{width} * height * 4);
    makeCurrent();
    platform::gpu::Gl& gl = platform::gpu::systemGl();
    GLuint framebuffer = 0;
    gl.genFramebuffers(1, &framebuffer);
    gl.bindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    gl.framebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, frame.texture, 0);
    gl.pixelStorei(GL_PACK_ALIGNMENT, 1);
    gl.readPixels(0, 0, GLsizei(width), GLsizei(height), GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    gl.bindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    gl.deleteFramebuffers(1, &framebuffer);
    return rgba;
  }

 private:
  static void present(void* self, const nimbrel_frame_s* frame) {
    auto& host = *static_cast<FakeTextureHost*>(self);
    ++host.presents_;
    if (std::this_thread::get_id() != host.main_) ++host.off_main_;
    const bool held = std::any_of(host.held_.begin(), host.held_.end(),
                                  [&](const Held& h) { return h.texture == frame->texture; });
    if (held || frame->generation <= host.last_generation_) ++host.faults_;
    host.last_generation_ = frame->generation;
    host.held_.push_back({frame->texture, frame->generation, frame->release, frame->token});
  }

  EGLDisplay display_ = EGL_NO_DISPLAY;
  EGLContext context_ = EGL_NO_CONTEXT;
  nimbrel_platform_linux_s record_{};
  PostedJobs jobs_;
  std::vector<Held> held_;
  std::uint64_t presents_ = 0;
  std::uint64_t faults_ = 0;
  std::uint64_t last_generation_ = 0;
  std::uint64_t off_main_ = 0;
  std::thread::id main_ = std::this_thread::get_id();
};

// A headless host keeping each read-back frame it is shown.
class FakePixelHost {
 public:
  struct Shown {
    std::vector<std::uint8_t> rgba;
    std::uint32_t width;
    std::uint32_t height;
    std::uint64_t generation;
    bool on_main;
  };
  const nimbrel_platform_headless_s* record() {
    record_ = {.userdata = this, .present_pixels = &presentPixels, .post = &PostedJobs::post<FakePixelHost>};
    return &record_;
  }
  void runJobs() { jobs_.run(); }
  PostedJobs& jobs() { return jobs_; }
  const std::vector<Shown>& shown() const { return shown_; }

 private:
  static void presentPixels(void* self, const nimbrel_pixels_s* pixels) {
    auto& host = *static_cast<FakePixelHost*>(self);
    host.shown_.push_back({std::vector(pixels->rgba, pixels->rgba + std::size_t{pixels->width} * pixels->height * 4),
                           pixels->width, pixels->height, pixels->generation,
                           std::this_thread::get_id() == host.main_});
  }

  nimbrel_platform_headless_s record_{};
  PostedJobs jobs_;
  std::vector<Shown> shown_;
  std::thread::id main_ = std::this_thread::get_id();
};

}  // namespace nimbrel::testing
