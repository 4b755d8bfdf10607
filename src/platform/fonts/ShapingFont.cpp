/*
 * Pairs a private copy of a Font with the HarfBuzz font made over it, in one heap object that
 * create() makes and release() frees through the same allocator.
 */
#include "platform/fonts/ShapingFont.h"

#include <hb.h>

namespace nimbrel::platform::fonts {

Result<ShapingFont*> ShapingFont::create(const Font& font) noexcept {
  Font copy = TRY(font.copyWithSize(font.size()));
  hb_font_t* const harfbuzz = copy.harfBuzzFont();
  if (harfbuzz == nullptr) return fail(Error::OutOfMemory);
  auto shaping = heapAllocator().create<ShapingFont>(std::move(copy), harfbuzz);
  // Without a ShapingFont to own it, the HarfBuzz font must be destroyed here.
  if (!shaping) hb_font_destroy(harfbuzz);
  return shaping;
}

void ShapingFont::release(void* font) noexcept { heapAllocator().destroy(static_cast<ShapingFont*>(font)); }

// The HarfBuzz font reads the face, so it goes first.
ShapingFont::~ShapingFont() { hb_font_destroy(harfbuzz_); }

}  // namespace nimbrel::platform::fonts
