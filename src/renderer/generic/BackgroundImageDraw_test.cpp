/*
 * Draws a 2 × 2 image of four colours behind an empty two-column terminal and reads single pixels
 * back from a headless layer. The fixture writes the image, starts the renderer presenting and
 * takes one frame update. After that each test only replaces the configuration, draws and compares
 * pixels, upload counts or the error. The image file has to exist before a configuration naming it
 * is applied, because that is when it is read.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <mutex>
#include <string>

#include "config/Config.h"
#include "renderer/TestFontGrid.h"
#include "renderer/TestGpu.h"
#include "renderer/TestImageFiles.h"
#include "renderer/generic/HeadlessLayer.h"
#include "renderer/generic/Renderer.h"
#include "support/LogCapture.h"
#include "support/TemporaryDirectory.h"
#include "terminal/Terminal.h"
#include "terminal/TerminalStream.h"

namespace nimbrel::renderer::generic {
namespace {

using Rgb = std::array<int, 3>;

constexpr Rgb red{255, 0, 0}, green{0, 255, 0}, blue{0, 0, 255}, white{255, 255, 255};
// Further from each of the four image colours than the tolerance of near(), so a probe cannot
// mistake bare window for image.
constexpr Rgb window{0x10, 0x20, 0x30};

// Pixel centres at a quarter and three quarters of 122 and of 30 pixels fall
// on the centres of a 2 × 2 image's texels when it is stretched across them.
constexpr std::uint32_t width = 122, height = 30;

// Runs a posted job at once on the calling thread, so the layer needs no event loop and its last
// frame can be read as soon as the draw returns.
void runHere(void*, void (*job)(void*), void* data) { job(data); }

class BackgroundImageDraw : public testing::GpuTest {
 protected:
  // Order matters here: the image file comes before the renderer's configuration, presenting
  // before any draw, and the terminal before the frame update that reads it.
  void SetUp() override {
    GpuTest::SetUp();
    // A skip or fatal failure in the base only returns from the base's own SetUp, so without this
    // check the lines below would go on to use a GPU that is not there.
    if (IsSkipped() || HasFatalFailure()) return;
    // Red, green above blue, white.
    testing::writeFile(image_, testing::encodePng(2, 2, {255, 0, 0, 255, 0, 255, 0, 255,  //
                                                         0, 0, 255, 255, 255, 255, 255, 255}));
    renderer_.emplace(heapAllocator(), grid_.grid, *font::Shaper::init(heapAllocator(), {}), config({}));
    layer_.setGeometry({.width = width, .height = height, .scale = 1});
    ASSERT_TRUE(renderer_->startPresenting(
        {.gl = &gl(), .context = &context(), .layer = &layer_, .mailbox = nullptr, .surface = {},
         .alpha_blending = config::AlphaBlending::native, .custom_shaders = {}}));
    // The frame update takes the window colour from the terminal.
    terminal::ColorSet colors;
    colors.background.default_value = terminal::Rgb{window[0], window[1], window[2]};
    colors.foreground.default_value = terminal::Rgb{200, 200, 200};
    auto term = terminal::Terminal::init(heapAllocator(), {.cols = 2, .rows = 1, .colors = colors});
    ASSERT_TRUE(term);
    terminal_.emplace(std::move(*term));
    // No cursor over the image.
    terminal::TerminalStream stream{terminal::StreamHandler(*terminal_)};
    // The escape sequence that hides the cursor, fed through the stream as a program's output
    // would be.
    stream.nextSlice("\x1b[?25l");
    State state{.mutex = terminal_lock_, .terminal = *terminal_, .preedit = {}, .mouse = {}};
    // One update serves the whole test: the configuration changes that follow are seen by drawing
    // again.
    ASSERT_TRUE(renderer_->updateFrame(state, true));
  }

  // Destroys the renderer while the layer, the font grid and the GPU context it was given still
  // exist.
  void TearDown() override { renderer_.reset(); }

  // The default configuration and the image, with `settings`.
  DerivedConfig config(std::initializer_list<std::pair<const char*, const char*>> settings, bool with_image = true) {
    auto made = config::Config::makeDefault();
    EXPECT_TRUE(made);
    if (with_image) {
      EXPECT_TRUE((*made)->parseField("background-image", image_.c_str()));
    }
    // Applied after the image path, and the key is printed when a value does not parse.
    for (const auto& [key, value] : settings) EXPECT_TRUE((*made)->parseField(key, value)) << key;
    return DerivedConfig::from(**made);
  }

  // The reference points into the layer, so callers read their pixels before they draw again.
  const HeadlessLayer::Frame& draw() {
    EXPECT_TRUE(renderer_->drawFrame(true));
    EXPECT_NE(layer_.lastFrame(), nullptr);
    return *layer_.lastFrame();
  }

  static Rgb at(const HeadlessLayer::Frame& frame, std::uint32_t x, std::uint32_t y) {
    // Four bytes a pixel, rows from the top: (30, 7) in a frame 122 wide starts at byte (7 × 122 +
    // 30) × 4 = 3536. Alpha is left out.
    const std::size_t i = (std::size_t{y} * frame.width + x) * 4;
    return {frame.rgba[i], frame.rgba[i + 1], frame.rgba[i + 2]};
  }

  static bool near(const Rgb& a, const Rgb& b) {
    // Each channel may be off by up to 3, which leaves room for rounding in sampling and blending.
    for (std::size_t i = 0; i < 3; ++i) {
      if (std::abs(a[i] - b[i]) > 3) return false;
    }
    return true;
  }

  // Declared first because the image path below is built from it; the renderer stands last and so
  // would be destroyed before everything it refers to.
  nimbrel::testing::TemporaryDirectory directory_;
  std::string image_ = (directory_.path() / "quadrants.png").string();
  testing::TestFontGrid grid_{font::EmbeddedFont::jetbrains_mono_regular};
  std::mutex terminal_lock_;
  std::optional<terminal::Terminal> terminal_;
  HeadlessLayer layer_{heapAllocator(), {.post = &runHere}};
  std::optional<Renderer> renderer_;
};

struct Probe {
  std::uint32_t x, y;
  Rgb color;
};

// Contain scales the image by 15 to 30 × 30, so texel centres fall on pixels 7 and 22; centred, it
// starts at (122 - 30) / 2 = 46, which gives 53 and 68. Cover scales by 61 to 122 × 122, and the
// 30 visible rows end before the red texel's centre at 30.5, so no blue mixes in. Tiles of 2 × 2
// laid from the bottom-right corner also start evenly at (0, 0), as both window sides are even:
// (60, 15) is an even column and an odd row, hence blue.
TEST_F(BackgroundImageDraw, FitPositionAndRepeatPlaceTheImage) {
  const struct {
    const char* fit;
    const char* position;
    const char* repeat;
    std::vector<Probe> probes;
    const char* why;
  } cases[] = {
      {"contain", "top-left", "false",
       {{7, 7, red}, {22, 7, green}, {7, 22, blue}, {22, 22, white}, {31, 15, window}, {100, 15, window}},
       "as tall as the window, at its left"},
      {"contain", "center", "false",
       {{53, 7, red}, {68, 22, white}, {40, 15, window}, {90, 15, window}},
       "as tall as the window, in its middle"},
      {"cover", "top-left", "false",
       {{30, 0, red}, {91, 0, green}, {30, 29, red}, {91, 29, green}},
       "as wide as the window: its top quarter shows"},
      {"stretch", "bottom-right", "false",
       {{30, 7, red}, {91, 7, green}, {30, 22, blue}, {91, 22, white}},
       "the whole window, wherever it is placed"},
      {"none", "top-left", "false",
       {{0, 0, red}, {1, 0, green}, {0, 1, blue}, {1, 1, white}, {2, 0, window}, {0, 2, window}},
       "its own size, at the corner"},
      {"none", "bottom-right", "true",
       {{121, 29, white}, {120, 29, blue}, {121, 28, green}, {120, 28, red}, {0, 0, red}, {1, 0, green},
        {60, 15, blue}, {61, 15, white}},
       "tiles from the bottom-right corner over the window"},
  };
  for (const auto& c : cases) {
    // Each case starts from a fresh default configuration, so no setting carries over from the
    // case before.
    ASSERT_TRUE(renderer_->replaceConfig(
        config({{"background-image-fit", c.fit}, {"background-image-position", c.position},
                {"background-image-repeat", c.repeat}})));
    const HeadlessLayer::Frame& frame = draw();
    ASSERT_EQ(frame.width, width);
    ASSERT_EQ(frame.height, height);
    for (const Probe& probe : c.probes) {
      const Rgb seen = at(frame, probe.x, probe.y);
      EXPECT_TRUE(near(seen, probe.color)) << c.why << " at (" << probe.x << ", " << probe.y << "): "
                                           << seen[0] << " " << seen[1] << " " << seen[2];
    }
  }
}

TEST_F(BackgroundImageDraw, OpacityLetsTheWindowColourThrough) {
  ASSERT_TRUE(renderer_->replaceConfig(config({{"background-image-fit", "stretch"},
                                               {"background-image-opacity", "0.5"}})));
  // Pixel (30, 7) is the centre of the stretched red texel, so the expected mix is about (135, 16,
  // 24).
  const Rgb seen = at(draw(), 30, 7);
  // Half red, half the window colour.
  EXPECT_TRUE(near(seen, {(255 + 0x10) / 2, 0x20 / 2, 0x30 / 2})) << seen[0] << " " << seen[1] << " " << seen[2];
}

TEST_F(BackgroundImageDraw, TheImageIsUploadedOnceAndGoesWhenTheSettingGoes) {
  ASSERT_TRUE(renderer_->replaceConfig(config({{"background-image-fit", "stretch"}})));
  // Replacing the configuration only decodes the image; the upload waits for a draw, and the
  // second draw reuses the texture of the first.
  EXPECT_EQ(renderer_->backgroundImage().uploads(), 0u);
  EXPECT_TRUE(near(at(draw(), 30, 7), red));
  EXPECT_TRUE(near(at(draw(), 30, 7), red));
  EXPECT_EQ(renderer_->backgroundImage().uploads(), 1u);

  // Without the image the slot is only marked for unloading, and the next draw empties it. That is
  // why emptiness is checked after the draw.
  ASSERT_TRUE(renderer_->replaceConfig(config({}, false)));
  EXPECT_TRUE(near(at(draw(), 30, 7), window));
  EXPECT_TRUE(renderer_->backgroundImage().empty());
}

TEST_F(BackgroundImageDraw, AnImageLargerThanTheLargestTextureIsRefusedAsADecodeFailure) {
  // One pixel over the limit is the smallest width that must be refused. The limit applies because
  // presenting has given the renderer a context.
  const std::uint32_t too_wide = context().maxTextureSize() + 1;
  // One row of transparent pixels: its deflated data stays small.
  testing::writeFile(image_, testing::encodePng(too_wide, 1, testing::Bytes(std::size_t{too_wide} * 4, 0)));
  nimbrel::testing::LogCapture log;
  const Result<void> loaded = renderer_->replaceConfig(config({}));
  ASSERT_FALSE(loaded);
  EXPECT_EQ(loaded.error(), Error::WuffsError);
  EXPECT_THAT(log.lines(), ::testing::ElementsAre(fmt::format(
                               "warning(wuffs_png): decode err=image of {}x1 pixels is larger than the maximum "
                               "texture size {}",
                               too_wide, too_wide - 1)));
  // The size check fails before the slot's replace is reached, so nothing of this file gets into
  // it.
  EXPECT_TRUE(renderer_->backgroundImage().empty());
}

}  // namespace
}  // namespace nimbrel::renderer::generic
