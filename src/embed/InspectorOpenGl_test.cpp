/*
 * Draws inspector frames into a texture through a headless EGL context and judges them mainly by
 * the pixels read back. SetUp clears the framebuffer to a fixed colour, so that drawnPixels can
 * count whatever a frame changed. Most tests go through the exported C functions; the two about
 * time call renderInspectorFrame directly, to hand it a clock of their own. Beside the pixels they
 * look at ImGui's own state, the wakeups sent to the surface's renderer and the handle's
 * last_frame.
 */
#define GL_GLEXT_PROTOTYPES
#include <GL/glcorearb.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nimbrel/nimbrel.h>

#include <imgui.h>
#include <imgui_internal.h>

#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "embed/InspectorBackend.h"
#include "embed/TestInspectorHandle.h"
#include "inspector/Inspector.h"
#include "platform/gpu/EglContext.h"
#include "renderer/TestImageFiles.h"
#include "support/LogCapture.h"

namespace nimbrel::embed {
namespace {

using ::testing::Contains;

constexpr int width = 640;
constexpr int height = 480;
// What the framebuffer holds before the inspector draws, as RGBA bytes.
constexpr std::uint8_t background[4] = {0x10, 0x80, 0x30, 0xff};

std::optional<platform::MonotonicTime> failingClock() noexcept { return std::nullopt; }
// Gives the same reading at each call, so the time elapsed between two passes comes out as zero.
std::optional<platform::MonotonicTime> stoppedClock() noexcept { return platform::MonotonicTime{42, 0}; }

// An OpenGL context of the test's own, as an application's would be, with
// a framebuffer bound and cleared to the background.
class InspectorOpenGl : public ::testing::Test {
 protected:
  // A machine without a usable EGL device skips the test, while another error in opening fails it.
  // Either way context_ stays empty, which TearDown relies on.
  void SetUp() override {
    Result<platform::gpu::EglContext> opened = platform::gpu::EglContext::openHeadless();
    if (!opened && opened.error() == Error::NoMetalDevice) GTEST_SKIP() << "no usable EGL device";
    ASSERT_TRUE(opened) << errorName(opened.error());
    context_.emplace(std::move(*opened));
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glTexStorage2D(GL_TEXTURE_2D, 1, GL_RGBA8, width, height);
    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture_, 0);
    ASSERT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), GLenum(GL_FRAMEBUFFER_COMPLETE));
    glViewport(0, 0, width, height);
    // Dividing by 255 makes the RGBA8 texture store exactly the background bytes again: 0x10 is
    // 16, and 16 / 255 comes back as 16. drawnPixels compares for equality and needs this.
    glClearColor(background[0] / 255.0f, background[1] / 255.0f, background[2] / 255.0f, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    fixture_.emplace(float(width), float(height));
    // The renderer's wakeup is made here so that rendererWakeups has a descriptor to read.
    core().renderer_wakeup = *platform::Async::init();
  }
  void TearDown() override {
    // Also runs after a skipped SetUp, when there is no context to make GL calls in.
    if (!context_) return;
    // Goes before the GL objects and the context, since shutting the backend down needs the
    // context alive.
    fixture_.reset();
    glDeleteFramebuffers(1, &framebuffer_);
    glDeleteTextures(1, &texture_);
  }

  // The framebuffer's pixels, top row first.
  std::vector<std::uint8_t> readBack() const {
    std::vector<std::uint8_t> rgba(std::size_t(width) * height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    std::vector<std::uint8_t> top_first(rgba.size());
    const std::size_t row = std::size_t(width) * 4;
    for (int y = 0; y < height; ++y) {
      // OpenGL hands out the bottom row first, so row y comes from row height - 1 - y: the top row
      // is read from row 479, at byte 479 * 2560 = 1226240.
      std::copy_n(rgba.begin() + std::ptrdiff_t((height - 1 - y) * row), row, top_first.begin() + std::ptrdiff_t(y * row));
    }
    return top_first;
  }

  // Counts pixels, not bytes: one that differs from the background in several channels, alpha
  // included, counts once.
  static std::size_t drawnPixels(const std::vector<std::uint8_t>& rgba) {
    std::size_t drawn = 0;
    for (std::size_t at = 0; at < rgba.size(); at += 4) {
      if (!std::equal(background, background + 4, rgba.begin() + std::ptrdiff_t(at))) ++drawn;
    }
    return drawn;
  }

  // How many times the surface's renderer was woken since the last look.
  std::uint64_t rendererWakeups() {
    std::uint64_t count = 0;
    // Reading takes the whole eight-byte count; a read that yields less, as when no wakeup is
    // pending, counts as zero.
    return ::read(core().renderer_wakeup->fd(), &count, sizeof count) == sizeof count ? count : 0;
  }

  surface::CoreSurface& core() { return fixture_->bare.core(); }
  InspectorHandle& inspector() { return fixture_->inspector; }
  nimbrel_inspector_t handle() { return fixture_->handle(); }

  std::optional<platform::gpu::EglContext> context_;
  GLuint texture_ = 0;
  GLuint framebuffer_ = 0;
  // After the context: the backend is shut down while the context lives.
  std::optional<testing::TestInspectorHandle> fixture_;
};

TEST_F(InspectorOpenGl, DrawsTheWindowsIntoTheBoundFramebuffer) {
  ASSERT_TRUE(nimbrel_inspector_opengl_init(handle()));
  EXPECT_TRUE(inspector().backend_ready);
  nimbrel_inspector_opengl_render(handle());
  EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));

  const std::vector<std::uint8_t> frame = readBack();
  // Written where ctest runs the test, the build directory: the tab bar
  // and the Terminal tab's tables.
  renderer::testing::writeFile("inspector-frame.png", renderer::testing::encodePng(width, height, frame));
  // A low floor, 500 of 307200 pixels, so that changes of font or layout don't fail the test.
  EXPECT_GT(drawnPixels(frame), 500U);
  // Once a pass, so that the terminal view follows the inspector.
  EXPECT_EQ(rendererWakeups(), 2U);
}

TEST_F(InspectorOpenGl, DrawsEveryWindowAtOnce) {
  inspector::Inspector& state = *fixture_->bare.handle.inspector_state;
  // A detached section gets a window of its own, here the one looked up below as "Terminal Modes".
  state.sections[std::size_t(inspector::Inspector::Section::modes)].detached = true;
  state.palette_window = true;
  state.screen_windows[std::size_t(terminal::ScreenKey::primary)] = true;
  ASSERT_TRUE(nimbrel_inspector_opengl_init(handle()));
  nimbrel_inspector_opengl_render(handle());
  EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
  for (const char* window : {"Main Dockspace", "Terminal Modes", "256-Color Palette", "Screen: primary"}) {
    const ImGuiWindow* drawn = ImGui::FindWindowByName(window);
    // ImGui keeps a window's record once it has been made, so Active is needed to tell that the
    // latest pass really submitted it.
    EXPECT_TRUE(drawn != nullptr && drawn->Active) << window;
  }
  const std::vector<std::uint8_t> frame = readBack();
  renderer::testing::writeFile("inspector-windows.png", renderer::testing::encodePng(width, height, frame));
  EXPECT_GT(drawnPixels(frame), 500U);
}

TEST_F(InspectorOpenGl, WithoutTheTerminalsInspectorTheFrameIsEmptyAndTheRendererSleeps) {
  fixture_->dropCoreInspector();
  ASSERT_TRUE(nimbrel_inspector_opengl_init(handle()));
  nimbrel_inspector_opengl_render(handle());
  EXPECT_EQ(drawnPixels(readBack()), 0U);
  EXPECT_EQ(rendererWakeups(), 0U);
  // The frame did run, though it drew nothing: its clock reading was kept, unlike in a render
  // before the backend is ready.
  EXPECT_TRUE(inspector().last_frame);
}

TEST_F(InspectorOpenGl, ASecondInitReplacesTheBackend) {
  ASSERT_TRUE(nimbrel_inspector_opengl_init(handle()));
  ASSERT_TRUE(nimbrel_inspector_opengl_init(handle()));
  nimbrel_inspector_opengl_render(handle());
  EXPECT_GT(drawnPixels(readBack()), 500U);
}

TEST_F(InspectorOpenGl, DrawsNothingBeforeTheBackendIsReady) {
  nimbrel_inspector_opengl_render(handle());
  EXPECT_EQ(drawnPixels(readBack()), 0U);
  EXPECT_FALSE(inspector().last_frame);
}

TEST_F(InspectorOpenGl, TheSecondPassOfAFrameAtAStoppedClockStepsTenMicroseconds) {
  ASSERT_TRUE(initInspectorBackend(inspector()));
  // Both passes read 42 seconds. ImGui needs a step above zero after its first frame, so the
  // second pass gets 0.00001 seconds in place of 0.
  renderInspectorFrame(inspector(), stoppedClock);
  EXPECT_FLOAT_EQ(ImGui::GetIO().DeltaTime, 0.00001f);
}

TEST_F(InspectorOpenGl, AFailedClockDropsTheFrameAndTheNextCountsFromTheLastReading) {
  ASSERT_TRUE(initInspectorBackend(inspector()));
  renderInspectorFrame(inspector(), stoppedClock);
  // Wipes the first frame, so that pixels found after the failed one could only be its own. This
  // counts on rendering having left the framebuffer binding and the clear colour as they were.
  glClear(GL_COLOR_BUFFER_BIT);
  const testing::LogCapture captured;

  renderInspectorFrame(inspector(), failingClock);
  EXPECT_THAT(captured.lines(), Contains("error(embedded_window): error rendering inspector err=error.Unsupported"));
  EXPECT_EQ(drawnPixels(readBack()), 0U);
  // The failed reading must not overwrite or empty the last good one, from which the next frame
  // measures its step.
  EXPECT_EQ(inspector().last_frame->total(), stoppedClock()->total());

  renderInspectorFrame(inspector(), stoppedClock);
  EXPECT_FLOAT_EQ(ImGui::GetIO().DeltaTime, 0.00001f);
  EXPECT_GT(drawnPixels(readBack()), 500U);
}

}  // namespace
}  // namespace nimbrel::embed
