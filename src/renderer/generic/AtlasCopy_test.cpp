#include "renderer/generic/AtlasCopy.h"

#include <gtest/gtest.h>

#include <array>
#include <random>
#include <vector>

#include "renderer/Target.h"
#include "renderer/TestGpu.h"

namespace nimbrel::renderer::generic {
namespace {

using font::Atlas;

class AtlasCopyTest : public testing::GpuTest {
 protected:
  void TearDown() override {
    for (Atlas& atlas : atlases) atlas.deinit(heap);
  }

  // Kept in place while the test runs: the vector never grows past its room.
  Atlas& makeAtlas(std::uint32_t size) {
    atlases.reserve(4);
    return atlases.emplace_back(*Atlas::init(heap, size, Atlas::Format::grayscale));
  }

  // Glyphs of random sizes and bytes packed into `atlas`, as the font
  // system writes them.
  void addGlyphs(Atlas& atlas, int count) {
    std::uniform_int_distribution<std::uint32_t> side(1, 9);
    for (int g = 0; g < count; ++g) {
      const Result<Atlas::Region> region = atlas.reserve(heap, side(random), side(random));
      if (!region) return;
      for (std::uint32_t y = region->y; y < region->y + region->height; ++y) {
        for (std::uint32_t x = region->x; x < region->x + region->width; ++x) {
          atlas.pixels()[y * atlas.size() + x] = std::uint8_t(1 + random() % 255);
        }
      }
      atlas.markModified();
    }
  }

  // Whether the texture holds the atlas's pixels in its top-left corner.
  void expectHolds(const AtlasCopy& copy, Atlas& atlas, const char* when) {
    ASSERT_GE(copy.texture.width, atlas.size()) << when;
    std::vector<std::uint8_t> rgba(std::size_t{copy.texture.width} * copy.texture.height * 4);
    ASSERT_TRUE(OpenGL::readPixels(gl(), copy.texture, rgba)) << when;
    int wrong = 0;
    for (std::uint32_t y = 0; y < atlas.size(); ++y) {
      for (std::uint32_t x = 0; x < atlas.size(); ++x) {
        if (rgba[(std::size_t{y} * copy.texture.width + x) * 4] != atlas.pixels()[y * atlas.size() + x]) ++wrong;
      }
    }
    EXPECT_EQ(wrong, 0) << when;
  }

  Allocator& heap = heapAllocator();
  std::vector<Atlas> atlases;
  std::mt19937 random{103};
};

// Three frames drawn in a random order, so that a frame often missed the
// uploads of several glyphs, and the atlas grown on the way: each frame's
// texture equals the atlas after its own sync.
TEST_F(AtlasCopyTest, EveryFrameCatchesUpWithWhatItMissed) {
  Atlas& atlas = makeAtlas(64);
  std::array<AtlasCopy, 3> frames;
  std::uniform_int_distribution<int> pick(0, 2);
  std::uniform_int_distribution<int> burst(0, 3);
  for (int step = 0; step < 90; ++step) {
    if (step == 45) {
      ASSERT_TRUE(atlas.grow(heap, 128));
    }
    addGlyphs(atlas, burst(random));
    AtlasCopy& frame = frames[std::size_t(pick(random))];
    ASSERT_TRUE(syncAtlas(gl(), heap, atlas, frame));
    expectHolds(frame, atlas, step < 45 ? "before the growth" : "after the growth");
  }
}

// A new grid with a smaller atlas: the frames' larger textures take it.
TEST_F(AtlasCopyTest, AReplacedSmallerAtlasIsUploadedIntoTheLargerTexture) {
  Atlas& large = makeAtlas(128);
  addGlyphs(large, 40);
  AtlasCopy frame;
  ASSERT_TRUE(syncAtlas(gl(), heap, large, frame));
  Atlas& small = makeAtlas(32);
  addGlyphs(small, 6);
  frame.forget();
  ASSERT_TRUE(syncAtlas(gl(), heap, small, frame));
  expectHolds(frame, small, "after the replacement");
  addGlyphs(small, 6);
  ASSERT_TRUE(syncAtlas(gl(), heap, small, frame));
  expectHolds(frame, small, "after more glyphs");
}

}  // namespace
}  // namespace nimbrel::renderer::generic
