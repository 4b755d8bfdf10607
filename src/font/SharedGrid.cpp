#include "font/SharedGrid.h"

#include <mutex>

namespace nimbrel::font {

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
    if (const auto* value = codepoints_.find(key)) return *value;
  }

  // Another thread may have added the key between the two locks.
  std::unique_lock writing(lock_);
  if (codepoints_.available() == 0) {
    if (auto grown = codepoints_.grow(allocator); !grown) {
      if (const auto* value = codepoints_.find(key)) return *value;
      return fail(grown.error());
    }
  }
  if (const auto* value = codepoints_.find(key)) return *value;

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

}  // namespace nimbrel::font
