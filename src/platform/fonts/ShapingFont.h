#pragma once

// A font as text is shaped with it: a HarfBuzz font over a private copy of
// a Font. The copy's FreeType face is never shared, so shaping takes no
// lock and never races another thread's use of the original.

#include "base/Error.h"
#include "platform/fonts/Font.h"

struct hb_font_t;

namespace nimbrel::platform::fonts {

class ShapingFont {
 public:
  // A copy of `font` at its size and variations, on the heap. OutOfMemory.
  [[nodiscard]] static Result<ShapingFont*> create(const Font& font) noexcept;
  // Frees a font made by create; takes an untyped pointer so that it can be
  // handed to whichever thread releases it.
  static void release(void* font) noexcept;

  ShapingFont(const ShapingFont&) = delete;
  ShapingFont& operator=(const ShapingFont&) = delete;
  ~ShapingFont();

  hb_font_t* harfBuzz() const noexcept { return harfbuzz_; }

 private:
  friend class nimbrel::Allocator;
  ShapingFont(Font&& font, hb_font_t* harfbuzz) noexcept : font_(std::move(font)), harfbuzz_(harfbuzz) {}

  Font font_;
  hb_font_t* harfbuzz_;
};

}  // namespace nimbrel::platform::fonts
