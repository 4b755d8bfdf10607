/*
 * Answers which face draws a code point and hands out drawn glyphs, each from its own cache. Both
 * lookups search under the shared lock, and on a miss take the lock alone, make room, search
 * again, insert a placeholder, do the work, then fill the slot or remove it on an error.
 * renderCodepoint chains the two, and each step takes the lock for itself, so none of them may be
 * called with the lock held.
 */
#include "font/SharedGrid.h"

#include <atomic>
#include <mutex>
#include <shared_mutex>

namespace nimbrel::font {

// Each step that can fail comes before the first member is replaced or the collection is moved
// from, and a failure undoes the earlier steps in reverse.
Result<void> SharedGrid::init(Allocator& allocator, Collection&& collection,
                              const CodepointResolver::Options& options, const Metrics& metrics) noexcept {
  auto grayscale = Atlas::init(allocator, atlas_size, Atlas::Format::grayscale);
  if (!grayscale) return fail(grayscale.error());
  auto color = Atlas::init(allocator, atlas_size, Atlas::Format::bgra);
  if (!color) {
    grayscale->deinit(allocator);
    return fail(color.error());
  }
  if (auto cache = codepoints_.init(allocator, initial_codepoints); !cache) {
    color->deinit(allocator);
    grayscale->deinit(allocator);
    return fail(cache.error());
  }
  if (auto cache = glyphs_.init(allocator, initial_glyphs); !cache) {
    codepoints_.deinit(allocator);
    color->deinit(allocator);
    grayscale->deinit(allocator);
    return fail(cache.error());
  }
  atlas_grayscale_ = std::move(*grayscale);
  atlas_color_ = std::move(*color);
  metrics_ = metrics;
  static std::atomic<std::uint64_t> last_serial{0};
  // fetch_add returns the value before the addition, so the first grid gets 1 and 0 stays free to
  // mean no grid. Only uniqueness matters, hence the relaxed order.
  serial_ = last_serial.fetch_add(1, std::memory_order_relaxed) + 1;
  resolver_.emplace(allocator, std::move(collection), options);
  resolver_->setSpriteMetrics(metrics);
  return {};
}

void SharedGrid::deinit(Allocator& allocator) noexcept {
  codepoints_.deinit(allocator);
  glyphs_.deinit(allocator);
  atlas_grayscale_.deinit(allocator);
  atlas_color_.deinit(allocator);
  resolver_.reset();
}

Result<std::optional<SharedGrid::Index>> SharedGrid::getIndex(Allocator& allocator, char32_t codepoint, Style style,
                                                              std::optional<Presentation> presentation) noexcept {
  const CodepointKey key{codepoint, style, presentation};
  {
    std::shared_lock reading(lock_);
    // A stored empty answer is a hit too, so a code point that no face has is not searched for
    // again.
    if (const auto* value = codepoints_.find(key)) return *value;
  }

  // Another thread may have added the key between the two locks.
  std::unique_lock writing(lock_);
  // Room is made before the insert, which needs a free slot. If growing fails, the key may still
  // be there from another thread.
  if (codepoints_.available() == 0) {
    if (auto grown = codepoints_.grow(allocator); !grown) {
      if (const auto* value = codepoints_.find(key)) return *value;
      return fail(grown.error());
    }
  }
  if (const auto* value = codepoints_.find(key)) return *value;

  // Readers cannot see the placeholder, since the lock is held alone until the slot is set or
  // removed.
  const std::size_t slot = codepoints_.insert(key, std::nullopt);
  const std::optional<Index> index = resolver_->getIndex(codepoint, style, presentation);
  if (index && !index->isSpecial()) {
    // A face is loaded on first use of one of its code points.
    if (auto face = resolver_->collection().getFace(*index); !face) {
      codepoints_.remove(slot);
      return fail(face.error());
    }
  }
  codepoints_.set(slot, index);
  return index;
}

Result<CachedGlyph> SharedGrid::renderGlyph(Allocator& allocator, Index index, std::uint32_t glyph,
                                            const RenderOptions& options) noexcept {
  const GlyphKey key{
      .index = index,
      .glyph = glyph,
      .cell_width = options.cell_width.value_or(1),
      .thicken = options.thicken,
      .thicken_strength = options.thicken_strength,
      .constraint_width = options.constraint_width,
  };
  {
    std::shared_lock reading(lock_);
    if (const auto* cached = glyphs_.find(key)) return *cached;
  }

  // Another thread may have drawn it between the two locks.
  std::unique_lock writing(lock_);
  if (glyphs_.available() == 0) {
    if (auto grown = glyphs_.grow(allocator); !grown) {
      if (const auto* cached = glyphs_.find(key)) return *cached;
      return fail(grown.error());
    }
  }
  if (const auto* cached = glyphs_.find(key)) return *cached;

  const std::size_t slot = glyphs_.insert(key, CachedGlyph{});
  // Inside a lambda, a TRY that fails returns to the check below, which removes the slot, instead
  // of leaving renderGlyph with the placeholder still cached.
  const auto drawn = [&]() -> Result<CachedGlyph> {
    bool color = false;
    if (!index.isSpecial()) {
      const Face* face = TRY(resolver_->collection().getFace(index));
      // The range check comes first because the cast would turn glyph 0x10005 into 5.
      color = glyph <= 0xFFFF && face->drawsInColor(std::uint16_t(glyph));
    }
    if (!color) return CachedGlyph{TRY(drawGrowing(allocator, atlas_grayscale_, index, glyph, options)), false};
    RenderOptions emoji = options;
    emoji.constraint = Constraint::emoji();
    return CachedGlyph{TRY(drawGrowing(allocator, atlas_color_, index, glyph, emoji)), true};
  }();
  if (!drawn) {
    glyphs_.remove(slot);
    return fail(drawn.error());
  }
  glyphs_.set(slot, *drawn);
  return *drawn;
}

Result<Glyph> SharedGrid::drawGrowing(Allocator& allocator, Atlas& atlas, Index index, std::uint32_t glyph,
                                      const RenderOptions& options) noexcept {
  Result<Glyph> drawn = resolver_->renderGlyph(allocator, atlas, index, glyph, options);
  // Only a full atlas is worth growing for; other errors go straight back.
  if (drawn || drawn.error() != Error::AtlasFull) return drawn;
  // A side of 8192 may still double to 16384, but at 16384 the AtlasFull error is the answer.
  if (atlas.size() > max_atlas_size / 2) return drawn;
  TRY(atlas.grow(allocator, atlas.size() * 2));
  // If this try fails as well, the atlas keeps its new size.
  return resolver_->renderGlyph(allocator, atlas, index, glyph, options);
}

Result<std::optional<CachedGlyph>> SharedGrid::renderCodepoint(Allocator& allocator, char32_t codepoint,
                                                               std::optional<Presentation> presentation,
                                                               const RenderOptions& options) noexcept {
  const std::optional<Index> index = TRY(getIndex(allocator, codepoint, Style::regular, presentation));
  if (!index) return std::optional<CachedGlyph>();
  std::optional<std::uint16_t> glyph;
  {
    // This block must end before renderGlyph, which may need the lock alone.
    std::shared_lock reading(lock_);
    Collection::Entry* entry = TRY(resolver_->collection().getEntry(*index));
    // getIndex loaded the face.
    const Face* face = std::get_if<Face>(&entry->resolved().face);
    if (face != nullptr) glyph = face->glyphIndex(std::uint32_t(codepoint));
  }
  // The resolver chose a face, but without a glyph number there is nothing to draw.
  if (!glyph) return std::optional<CachedGlyph>();
  return std::optional(TRY(renderGlyph(allocator, *index, *glyph, options)));
}

}  // namespace nimbrel::font
