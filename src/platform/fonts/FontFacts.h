#pragma once

// What ranking a face reads of it beyond fontconfig's pattern, read once per
// (file, index) by opening the face, then kept for the life of the cache:
// ranking a face seen before opens nothing. Shared by every thread that
// ranks fonts, behind the cache's own lock; the facts never move or change
// once made.

#include <array>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>
#include <span>
#include <string_view>

#include "base/AllocatedText.h"
#include "base/Error.h"
#include "base/GrowableArray.h"
#include "platform/fonts/Font.h"
#include "platform/fonts/FontPattern.h"
#include "platform/fonts/FontSystem.h"

namespace nimbrel::platform::fonts {

// The first bytes of a table, as many as there are up to N.
template <std::size_t N>
struct TablePrefix {
  std::array<std::byte, N> data{};
  std::size_t length = 0;

  std::span<const std::byte> bytes() const noexcept { return {data.data(), length}; }
};

struct FontFacts {
  // An axis by its tag and the value this face stands at: a named
  // instance's, else the default.
  struct Axis {
    std::uint32_t tag = 0;
    double value = 0;
  };
  static constexpr std::size_t max_style_bytes = 127;

  std::uint32_t glyph_count = 0;
  // All of 'head' that ranking reads, and 'OS/2' up to version 5's length;
  // nothing for a table the font lacks.
  std::optional<TablePrefix<54>> head{};
  std::optional<TablePrefix<100>> os2{};
  GrowableArray<Axis> axes{};
  // The style name, empty when it is longer than max_style_bytes.
  std::array<char, max_style_bytes> style_bytes{};
  std::size_t style_length = 0;
  Traits traits{};

  std::string_view style() const noexcept { return {style_bytes.data(), style_length}; }
};

class FontFactsCache {
 public:
  explicit FontFactsCache(FontSystem& system) noexcept : system_(&system) {}
  ~FontFactsCache();
  FontFactsCache(const FontFactsCache&) = delete;
  FontFactsCache& operator=(const FontFactsCache&) = delete;

  // The facts of the pattern's face, read now when not known yet. The errors
  // of opening the face (nothing is kept then, so a later call tries again);
  // OutOfMemory.
  [[nodiscard]] Result<const FontFacts*> get(const FontPattern& pattern) noexcept;

 private:
  struct Entry {
    AllocatedText file;
    std::uint32_t index;
    FontFacts facts;
  };

  [[nodiscard]] Result<Entry*> read(const FontPattern& pattern) noexcept;

  FontSystem* system_;
  std::mutex mutex_;
  GrowableArray<Entry*> entries_;  // in (file, index) order
};

}  // namespace nimbrel::platform::fonts
