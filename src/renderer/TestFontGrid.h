#pragma once

// For tests that draw glyphs: a shared grid over a few faces, measured by
// the first one.

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <variant>

#include "font/EmbeddedFonts.h"
#include "font/SharedGrid.h"
#include "support/FontFixtures.h"

namespace nimbrel::renderer::testing {

inline const std::string dejavu_sans_mono = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";

// A font file, or a font the core carries.
using FontSource = std::variant<std::string, font::EmbeddedFont>;

class TestFontGrid {
 public:
  explicit TestFontGrid(std::initializer_list<FontSource> sources, float points = 14) {
    const font::DesiredSize size{.points = points, .xdpi = 72, .ydpi = 72};
    font::Collection collection(heapAllocator(), font::Collection::LoadOptions{.size = size});
    std::optional<font::Metrics> metrics;
    for (const FontSource& source : sources) {
      auto face = open(source, size);
      if (!face) {
        ADD_FAILURE() << "a test font does not open";
        return;
      }
      if (!metrics) metrics = font::Metrics::calc(face->getMetrics());
      EXPECT_TRUE(collection.addFace(std::move(*face), {}));
    }
    ready_ = bool(grid.init(heapAllocator(), std::move(collection), {}, *metrics));
    EXPECT_TRUE(ready_);
  }
  ~TestFontGrid() {
    if (ready_) grid.deinit(heapAllocator());
  }
  TestFontGrid(const TestFontGrid&) = delete;
  TestFontGrid& operator=(const TestFontGrid&) = delete;

  // Fills the code point cache, so that the next new code point makes it
  // grow through the allocator it is asked with.
  void fillCodepointCache() {
    for (char32_t codepoint = 0xE000; grid.codepoints().available() > 0; ++codepoint) {
      ASSERT_TRUE(grid.getIndex(heapAllocator(), codepoint, font::Style::regular, std::nullopt));
    }
  }

  font::SharedGrid grid;

 private:
  Result<font::Face> open(const FontSource& source, font::DesiredSize size) {
    if (const auto* embedded = std::get_if<font::EmbeddedFont>(&source)) {
      return font::Face::initFromMemory(*system_, font::embeddedFont(*embedded), size);
    }
    auto font = platform::fonts::Font::open(*system_, std::get<std::string>(source), 0, size.pixels());
    if (!font) return fail(font.error());
    return font::Face::initFromFont(std::move(*font), size);
  }

  std::unique_ptr<platform::fonts::FontSystem> system_ = nimbrel::testing::makeFontSystem();
  bool ready_ = false;
};

}  // namespace nimbrel::renderer::testing
