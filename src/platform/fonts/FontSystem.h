#pragma once

// The font engine every Font is opened with: one FreeType library. Opening
// and closing faces share the library's state, so they take its lock; each
// Font then guards its own face. The system must outlive its fonts.

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>

#include "base/Error.h"

struct FT_LibraryRec_;
struct FT_FaceRec_;

namespace nimbrel::platform::fonts {

class FontSystem {
 public:
  // OutOfMemory when the library cannot be made.
  [[nodiscard]] static Result<std::unique_ptr<FontSystem>> create() noexcept;
  ~FontSystem();
  FontSystem(const FontSystem&) = delete;
  FontSystem& operator=(const FontSystem&) = delete;

  // Makes the next face creation fail with OutOfMemory, once: how tests
  // reach the paths of a font that cannot be made.
  void failNextFaceCreation() noexcept { failFaceCreation(1); }
  // The same for the `nth` face creation from now (1 is the next).
  void failFaceCreation(std::uint64_t nth) noexcept { fail_in_.store(nth); }
  // How many faces were opened so far: how tests see that a cached answer
  // opened none.
  std::uint64_t facesOpened() const noexcept { return faces_opened_.load(); }

  // A face of the font file at `path` or of the font bytes `data`, which
  // are not copied and must outlive the face. `index` picks the face of a
  // collection (and a named instance in its upper 16 bits). FileNotFound,
  // FontInitFailure for what is no font, OutOfMemory.
  [[nodiscard]] Result<FT_FaceRec_*> openFace(const char* path, std::uint32_t index) noexcept;
  [[nodiscard]] Result<FT_FaceRec_*> openFace(std::span<const std::byte> data, std::uint32_t index) noexcept;
  void closeFace(FT_FaceRec_* face) noexcept;

  FT_LibraryRec_* library() const noexcept { return library_; }

 private:
  explicit FontSystem(FT_LibraryRec_* library) noexcept : library_(library) {}
  template <class Open>
  Result<FT_FaceRec_*> open(Open&& open) noexcept;

  FT_LibraryRec_* library_;
  std::mutex mutex_;
  // Face creations until the one that fails; 0 for none.
  std::atomic<std::uint64_t> fail_in_ = 0;
  std::atomic<std::uint64_t> faces_opened_ = 0;
};

}  // namespace nimbrel::platform::fonts
