#pragma once

// The installed fonts as fontconfig knows them: the faces that match a
// family, style, code point and traits, the fallback face for a code point,
// and the facts of each face that ranking reads. Safe to use from several
// threads; the FontSystem must outlive it.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>

#include "base/Allocator.h"
#include "base/Error.h"
#include "platform/fonts/FontFacts.h"
#include "platform/fonts/FontSet.h"
#include "platform/fonts/FontSystem.h"

struct _FcConfig;

namespace nimbrel::platform::fonts {

class FontCatalog {
 public:
  struct Query {
    // Matched as fontconfig matches names: either may be absent.
    std::optional<std::string_view> family{};
    std::optional<std::string_view> style{};
    // A code point the face must have; 0 for none.
    char32_t codepoint = 0;
    bool bold = false;
    bool italic = false;
    bool monospace = false;
  };

  // fontconfig's configuration from `config_file` when given, else the
  // process's (FONTCONFIG_FILE, else the system's). FileNotFound for a
  // file that does not load; OutOfMemory.
  [[nodiscard]] static Result<std::unique_ptr<FontCatalog>> create(
      FontSystem& system, std::optional<std::string_view> config_file = std::nullopt) noexcept;
  ~FontCatalog();
  FontCatalog(const FontCatalog&) = delete;
  FontCatalog& operator=(const FontCatalog&) = delete;

  // The two questions the catalog answers.
  enum class Call : std::uint8_t { match, fallback };

  FontSystem& system() noexcept { return *system_; }
  FontFactsCache& facts() noexcept { return facts_; }

  // Every face with the family, style and code point asked for, once per
  // (file, index), in (file, index) order; named instances of variable
  // fonts are faces of their own. The traits asked for filter strictly
  // (FontPattern::traits), so a bold query for a family without a bold
  // face finds nothing. The size plays no part: every face is drawn at any
  // size. OutOfMemory.
  [[nodiscard]] Result<FontSet> match(Allocator& allocator, const Query& query) noexcept;

  // The face fontconfig would fall back to for the code point from a family
  // at a weight and slant, in the language of the locale: the first face of
  // its sorted list that has the code point; an empty set when none has
  // it. OutOfMemory.
  [[nodiscard]] Result<FontSet> fallback(Allocator& allocator, std::string_view family, bool bold, bool italic,
                                         char32_t codepoint) noexcept;

  // Called as each match and fallback starts: how tests see which questions
  // a caller asked, in which order. Set it before the catalog is shared.
  void observeCalls(std::function<void(Call)> observer) noexcept { observer_ = std::move(observer); }

 private:
  FontCatalog(FontSystem& system, _FcConfig* config) noexcept : system_(&system), config_(config), facts_(system) {}

  FontSystem* system_;
  _FcConfig* config_;
  FontFactsCache facts_;
  std::function<void(Call)> observer_;
};

}  // namespace nimbrel::platform::fonts
