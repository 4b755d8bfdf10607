// Sprite glyphs against FreeType glyphs, in the same run: every box-drawing,
// decoration, cursor, box-supplement, branch, powerline, triangle and
// circle sprite drawn by the render step for a 20 × 40 cell, and as many
// DejaVu Sans Mono glyphs rendered by FreeType at that cell size. Both copy
// each glyph into a fresh grayscale atlas.

#include <benchmark/benchmark.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstring>
#include <vector>

#include "base/Allocator.h"
#include "font/Atlas.h"
#include "font/Metrics.h"
#include "font/sprite/Face.h"

namespace {

using namespace nimbrel;

// Times two ways of filling a grayscale atlas with glyphs, the built-in sprite drawing and
// FreeType. Both benchmarks start every iteration with an empty atlas and release it at the end,
// so creating and freeing it is part of both times. The sprite side hands each code point to
// renderGlyph, while the FreeType side renders into the face's glyph slot, reserves a region and
// copies the rows itself. The FreeType list is cut to the length of the sprite list, so both
// report items per second over the same count.
constexpr std::uint32_t atlas_size = 1024;

std::vector<std::uint32_t> spriteCodepoints() {
  std::vector<std::uint32_t> codepoints;
  for (std::uint32_t c = 0x2500; c < 0x2580; ++c) codepoints.push_back(c);
  for (std::uint32_t c = 0x200000; c <= 0x20000A; ++c) codepoints.push_back(c);
  for (std::uint32_t c = 0x1CC1B; c <= 0x1CC1E; ++c) codepoints.push_back(c);
  for (std::uint32_t c = 0x1CE16; c <= 0x1CE19; ++c) codepoints.push_back(c);
  codepoints.push_back(0x1FBAF);
  for (std::uint32_t c = 0xF5D0; c <= 0xF60D; ++c) codepoints.push_back(c);
  for (std::uint32_t c = 0xE0B0; c <= 0xE0BF; ++c) codepoints.push_back(c);
  for (const std::uint32_t c : {0xE0D2u, 0xE0D4u, 0x25E2u, 0x25E3u, 0x25E4u, 0x25E5u, 0x25F8u, 0x25F9u, 0x25FAu,
                                0x25FFu}) {
    codepoints.push_back(c);
  }
  for (std::uint32_t c = 0x1FBE0; c <= 0x1FBEF; ++c) codepoints.push_back(c);
  for (std::uint32_t c = 0x1CC30; c <= 0x1CC3F; ++c) codepoints.push_back(c);
  for (const std::uint32_t c : {0x1CE00u, 0x1CE01u, 0x1CE0Bu, 0x1CE0Cu}) codepoints.push_back(c);
  return codepoints;
}

// Fixed numbers instead of metrics read from a font, so the sprite run needs no font file. Each
// line lies inside the 40-pixel cell: the underline, for example, ends at 34 + 2 = 36.
font::Metrics cell() {
  font::Metrics m;
  m.cell_width = 20;
  m.cell_height = 40;
  m.underline_position = 34;
  m.underline_thickness = 2;
  m.strikethrough_position = 20;
  m.strikethrough_thickness = 2;
  m.overline_position = 0;
  m.overline_thickness = 2;
  m.box_thickness = 2;
  m.cursor_thickness = 2;
  return m;
}

void BM_SpriteFace(benchmark::State& state) {
  Allocator& alloc = heapAllocator();
  const std::vector<std::uint32_t> codepoints = spriteCodepoints();
  const font::Metrics metrics = cell();
  for (auto _ : state) {
    font::Atlas atlas = font::Atlas::init(alloc, atlas_size, font::Atlas::Format::grayscale).value();
    for (const std::uint32_t c : codepoints) {
      benchmark::DoNotOptimize(font::sprite::renderGlyph(alloc, atlas, c, metrics));
    }
    atlas.deinit(alloc);
  }
  state.SetItemsProcessed(std::int64_t(state.iterations() * codepoints.size()));
}
BENCHMARK(BM_SpriteFace);

void BM_FreeTypeDejaVuSansMono(benchmark::State& state) {
  Allocator& alloc = heapAllocator();
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  if (FT_Init_FreeType(&library) != 0 || FT_New_Face(library, NIMBREL_BENCH_MONO_FONT, 0, &face) != 0) {
    state.SkipWithError("cannot open DejaVu Sans Mono");
    return;
  }
  // An advance of about 20 pixels and a line of about 40.
  FT_Set_Pixel_Sizes(face, 0, 33);
  std::vector<std::uint32_t> codepoints;
  // The sprite list holds 272 code points. This one takes the 94 from 0x21 to 0x7E, jumps over
  // DEL, the C1 controls and the no-break space, and takes the other 178 from 0xA1 to 0x152.
  for (std::uint32_t c = 0x21; codepoints.size() < spriteCodepoints().size(); ++c) {
    if (c == 0x7F) c = 0xA1;
    codepoints.push_back(c);
  }
  for (auto _ : state) {
    font::Atlas atlas = font::Atlas::init(alloc, atlas_size, font::Atlas::Format::grayscale).value();
    for (const std::uint32_t c : codepoints) {
      if (FT_Load_Char(face, c, FT_LOAD_RENDER) != 0) continue;
      // This refers to the face's single glyph slot, which the next FT_Load_Char overwrites, so
      // the copy has to finish within this turn of the loop.
      const FT_Bitmap& bitmap = face->glyph->bitmap;
      const auto region = atlas.reserve(alloc, bitmap.width, bitmap.rows);
      if (!region) continue;
      for (unsigned row = 0; row < bitmap.rows; ++row) {
        // Grayscale takes one byte per pixel, so a row of the atlas is atlas_size bytes. The
        // source steps by pitch, which may differ from width through padding, and the cast keeps
        // that product signed because pitch can be negative.
        std::memcpy(&atlas.pixels()[(std::size_t(region->y) + row) * atlas_size + region->x],
                    bitmap.buffer + std::ptrdiff_t(row) * bitmap.pitch, bitmap.width);
      }
      atlas.markModified();
    }
    atlas.deinit(alloc);
  }
  state.SetItemsProcessed(std::int64_t(state.iterations() * codepoints.size()));
  // The face goes first: closing the library also destroys the faces it still owns.
  FT_Done_Face(face);
  FT_Done_FreeType(library);
}
BENCHMARK(BM_FreeTypeDejaVuSansMono);

}  // namespace
