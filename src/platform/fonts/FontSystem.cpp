/*
 * Owns the FreeType library and opens and closes faces in it under one lock. Both openFace
 * overloads pass their FreeType call to open, which handles the lock, the failure countdown, the
 * count of opened faces and the translation of error codes.
 */
#include "platform/fonts/FontSystem.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <new>

namespace nimbrel::platform::fonts {

Result<std::unique_ptr<FontSystem>> FontSystem::create() noexcept {
  FT_Library library = nullptr;
  if (FT_Init_FreeType(&library) != 0) return fail(Error::OutOfMemory);
  std::unique_ptr<FontSystem> system(new (std::nothrow) FontSystem(library));
  if (!system) {
    // No FontSystem exists yet to free the library in its destructor.
    FT_Done_FreeType(library);
    return fail(Error::OutOfMemory);
  }
  return system;
}

FontSystem::~FontSystem() { FT_Done_FreeType(library_); }

template <class Open>
Result<FT_FaceRec_*> FontSystem::open(Open&& open) noexcept {
  const std::lock_guard lock(mutex_);
  // Set to 3, the countdown lets two openings through (3 to 2, 2 to 1); the third stores 0 and
  // fails before FreeType is called, and later ones run normally.
  if (const std::uint64_t countdown = fail_in_.load(); countdown != 0) {
    fail_in_.store(countdown - 1);
    if (countdown == 1) return fail(Error::OutOfMemory);
  }
  FT_Face face = nullptr;
  switch (open(&face)) {
    case FT_Err_Ok:
      // Counts successful openings only.
      faces_opened_.fetch_add(1);
      return face;
    case FT_Err_Out_Of_Memory:
      return fail(Error::OutOfMemory);
    case FT_Err_Cannot_Open_Resource:
      return fail(Error::FileNotFound);
    default:
      return fail(Error::FontInitFailure);
  }
}

Result<FT_FaceRec_*> FontSystem::openFace(const char* path, std::uint32_t index) noexcept {
  return open([&](FT_Face* face) { return FT_New_Face(library_, path, FT_Long(index), face); });
}

Result<FT_FaceRec_*> FontSystem::openFace(std::span<const std::byte> data, std::uint32_t index) noexcept {
  return open([&](FT_Face* face) {
    return FT_New_Memory_Face(library_, reinterpret_cast<const FT_Byte*>(data.data()), FT_Long(data.size()),
                              FT_Long(index), face);
  });
}

void FontSystem::closeFace(FT_FaceRec_* face) noexcept {
  const std::lock_guard lock(mutex_);
  FT_Done_Face(face);
}

}  // namespace nimbrel::platform::fonts
