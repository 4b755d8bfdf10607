/*
 * Turns a run's code points into glyphs placed in cells. beginRun() empties the text,
 * addCodepoint() gathers it in two arrays of equal length and feeds the run's hash, and shape()
 * shapes it with the run's face and has placeGlyphs() assign columns. Shaping fonts are cached for
 * one grid at a time; on a change of grid they move to release_pool_, which endFrame() passes to
 * the release thread. The span from shape() points into cells_, which the next shape() overwrites.
 */
#include "font/Shaper.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <mutex>
#include <shared_mutex>

#include "font/SharedGrid.h"
#include "font/shape/FeatureSettings.h"
#include "platform/log/Log.h"

namespace nimbrel::font {

namespace {

constexpr Scope shaper_scope = "font_shaper";

// The features every face gets unless it asks for the configured ones only.
constexpr shape::Feature default_features[] = {{{'l', 'i', 'g', 'a'}, 1}};

// Writes the bytes out one by one so that the hash does not depend on the machine's byte order.
void feed(Wyhash& hasher, std::uint32_t value) {
  const std::uint8_t bytes[] = {std::uint8_t(value), std::uint8_t(value >> 8), std::uint8_t(value >> 16),
                                std::uint8_t(value >> 24)};
  hasher.update(bytes);
}

// 64ths of a pixel to whole pixels, halves away from zero, held to the
// cell's 16 bits (only runs far longer than a row reach past them).
std::int16_t pixels(std::int64_t sixty_fourths) {
  // For example, 96 is one and a half pixels and gives 2, while -96 gives -2.
  const long rounded = std::lround(double(sixty_fourths) / 64);
  return std::int16_t(std::clamp<long>(rounded, std::numeric_limits<std::int16_t>::min(),
                                       std::numeric_limits<std::int16_t>::max()));
}

std::uint16_t column(std::uint32_t cluster) {
  // Holding the value at 65535 keeps a far column from wrapping round to a low one.
  return std::uint16_t(std::min<std::uint32_t>(cluster, std::numeric_limits<std::uint16_t>::max()));
}

}  // namespace

Result<Shaper> Shaper::init(Allocator& allocator, std::span<const std::string_view> features) noexcept {
  Shaper shaper(allocator);
  GrowableArray<shape::Feature> configured;
  // The steps run in a lambda so that the parsed features are released below whether or not one of
  // them fails.
  auto made = [&]() -> Result<void> {
    TRY(shape::parseFeatureSettings(allocator, features, configured));
    // Both lists are made once here; shape() picks one for each run by what its face asks for.
    shaper.features_default_ =
        TRY(platform::fonts::FeatureList::create(allocator, default_features, configured.items()));
    shaper.features_configured_ = TRY(platform::fonts::FeatureList::create(allocator, configured.items()));
    shaper.buffer_.emplace(TRY(platform::fonts::ShapingBuffer::create()));
    shaper.release_thread_.reset(TRY(ReleaseThread::create(allocator)));
    return {};
  }();
  configured.release(allocator);
  if (!made) return fail(made.error());
  return shaper;
}

// The two arrays are cleared together because they share their indexes. cells_ is left alone, so
// the last shaped result outlives this call.
void Shaper::beginRun() noexcept {
  codepoints_.clear();
  utf16_.clear();
}

Result<void> Shaper::addCodepoint(Wyhash& hasher, std::uint32_t codepoint, std::uint32_t cluster) noexcept {
  feed(hasher, codepoint);
  feed(hasher, cluster);
  // Room for the larger case, a surrogate pair, is taken in both arrays before either grows. A
  // failed allocation thus leaves them equally long, with no half pair.
  TRY(utf16_.reserve(*allocator_, utf16_.size() + 2));
  TRY(codepoints_.reserve(*allocator_, codepoints_.size() + 2));
  if (codepoint >= 0x10000 && codepoint <= 0x10FFFF) {
    // U+1F600 less 0x10000 is 0xF600, whose upper bits give 0xD83D; its low ten bits, 0x200, give
    // 0xDE00.
    TRY(utf16_.append(*allocator_, std::uint16_t(0xD800 + ((codepoint - 0x10000) >> 10))));
    TRY(utf16_.append(*allocator_, std::uint16_t(0xDC00 + (codepoint & 0x3FF))));
    TRY(codepoints_.append(*allocator_, {codepoint, cluster}));
    // The pair's second unit, so that a UTF-16 index is an index here too.
    TRY(codepoints_.append(*allocator_, {0, cluster}));
  } else {
    TRY(utf16_.append(*allocator_, std::uint16_t(codepoint)));
    TRY(codepoints_.append(*allocator_, {codepoint, cluster}));
  }
  return {};
}

Result<std::span<const shape::Cell>> Shaper::shape(const shape::TextRun& run) noexcept {
  cells_.clear();
  // A special face is not shaped: the code point itself stands as the glyph, at its own column
  // with no offset. Zero entries are the second halves of pairs and yield no cell.
  if (run.font_index.isSpecial()) {
    TRY(cells_.reserve(*allocator_, codepoints_.size()));
    for (const Codepoint& entry : codepoints_.items()) {
      if (entry.codepoint != 0) TRY(cells_.append(*allocator_, {entry.codepoint, column(entry.cluster), 0, 0}));
    }
    return std::span<const shape::Cell>(cells_.items());
  }
  // Has to come before the cache is read, since a face index means something only within its own
  // grid.
  TRY(useGrid(run.grid));
  const CachedFont font = TRY(cachedFont(*run.grid, run.font_index));
  TRY(buffer_->shape(*font.font, utf16_.items(), font.configured_only ? features_configured_ : features_default_));
  TRY(placeGlyphs());
  return std::span<const shape::Cell>(cells_.items());
}

Result<void> Shaper::useGrid(SharedGrid* grid) noexcept {
  if (font_cache_grid_ == grid->serial()) return {};
  std::size_t dropped = 0;
  for (const CachedFont& entry : font_cache_.items()) dropped += entry.font != nullptr;
  // The room is taken before any font moves, so a failed allocation leaves the cache as the fonts'
  // one owner.
  TRY(release_pool_.reserve(*allocator_, release_pool_.size() + dropped));
  for (const CachedFont& entry : font_cache_.items()) {
    if (entry.font != nullptr) {
      TRY(release_pool_.append(*allocator_, {&platform::fonts::ShapingFont::release, entry.font}));
    }
  }
  // The pool owns the fonts now; keeping the pointers here as well would release them twice.
  font_cache_.clear();
  font_cache_grid_ = grid->serial();
  return {};
}

// The cache is indexed by the packed face index and may have gaps, whose font is null until first
// used. The copy returned does not own its font: the cache does.
Result<Shaper::CachedFont> Shaper::cachedFont(SharedGrid& grid, CollectionIndex index) noexcept {
  if (font_cache_.size() <= index.packed()) {
    // With 2 entries and a packed index of 5, this adds 4 empty ones to reach a size of 6.
    TRY(font_cache_.append(*allocator_, CachedFont{}, index.packed() + 1 - font_cache_.size()));
  }
  CachedFont& entry = font_cache_[index.packed()];
  if (entry.font != nullptr) return entry;
  const auto fill = [&](const Face& face) -> Result<CachedFont> {
    // Set only on success, so after a failure the entry stays empty and the next call tries again.
    // Both callers hold the grid's lock here, as the face belongs to the collection.
    entry.font = TRY(platform::fonts::ShapingFont::create(face.font));
    entry.configured_only = face.no_default_features;
    return entry;
  };
  Collection& collection = grid.resolver().collection();
  {
    // The block ends the shared lock before the exclusive one is asked for; a thread holding both
    // would wait for itself.
    const std::shared_lock reading(grid.lock());
    if (const Face* face = std::get_if<Face>(&TRY(collection.getEntry(index))->resolved().face)) return fill(*face);
  }
  // Loading a deferred face changes the collection: that takes the grid alone.
  const std::unique_lock writing(grid.lock());
  return fill(*TRY(collection.getFace(index)));
}

Result<void> Shaper::placeGlyphs() noexcept {
  const std::size_t count = buffer_->glyphCount();
  TRY(cells_.reserve(*allocator_, count));
  const std::span<const Codepoint> codepoints = codepoints_.items();
  // The current cell C, its start S, the pen P, the highest cluster H.
  std::uint32_t current = 0;
  std::int64_t cell_start = 0;
  std::int64_t pen = 0;
  std::uint32_t highest = 0;
  bool out_of_order = false;
  for (std::size_t i = 0; i < count; ++i) {
    const platform::fonts::ShapedGlyph glyph = buffer_->glyph(i);
    // The buffer reports a UTF-16 index, which fits codepoints_ because a pair takes two entries
    // there too. The entry then gives the cell.
    const std::uint32_t cluster = codepoints[glyph.cluster].cluster;
    if (cluster != current) {
      // A glyph of a code point whose cell the previous code point shares
      // (a mark after its base) stays in that cell.
      const Codepoint* previous = nullptr;
      // Walks back from the entry before the glyph's, skipping second halves of pairs. At index 0
      // it does not run, and previous stays null.
      for (std::size_t at = glyph.cluster; at-- > 0;) {
        if (codepoints[at].codepoint != 0) {
          previous = &codepoints[at];
          break;
        }
      }
      // A new cell starts only past the highest one seen. With glyphs from cells 0, 2, 1 the third
      // stays in column 2, its offset measured from that cell's start.
      if ((previous == nullptr || previous->cluster != cluster) && cluster > highest) {
        current = cluster;
        cell_start = pen;
      }
      out_of_order = out_of_order || cluster < highest;
    }
    // Offsets are relative to the cell. If cell 1 starts at 640 and its base advances 640, a mark
    // with x_offset -640 comes to 1280 - 640 - 640 = 0. The pen itself is never rounded, so errors
    // do not add up along the run.
    TRY(cells_.append(*allocator_, {glyph.glyph, column(current), pixels(pen + glyph.x_offset - cell_start),
                                    pixels(glyph.y_offset)}));
    pen += glyph.x_advance;
    highest = std::max(highest, cluster);
  }
  if (out_of_order) std::stable_sort(cells_.begin(), cells_.end(), [](auto& a, auto& b) { return a.x < b.x; });
  return {};
}

void Shaper::endFrame() noexcept {
  if (release_pool_.empty()) return;
  auto batch = allocator_->allocArray<ReleaseObject>(release_pool_.size());
  if (!batch) {
    log(Level::warning, shaper_scope, "error converting release pool to owned slice, slow release err={}",
        batch.error());
    // Without memory for a batch the objects are released on the calling thread, so that none is
    // lost.
    for (const ReleaseObject& object : release_pool_.items()) object.release(object.object);
    release_pool_.clear();
    return;
  }
  std::ranges::copy(release_pool_.items(), batch->begin());
  release_pool_.clear();
  // The batch is a copy of the pool, already cleared, so each object has one owner. The allocator
  // goes along with the array it supplied.
  release_thread_->handOver({batch->data(), std::uint32_t(batch->size()), allocator_});
}

void Shaper::deinit() noexcept {
  cells_.release(*allocator_);
  codepoints_.release(*allocator_);
  utf16_.release(*allocator_);
  features_default_.release(*allocator_);
  features_configured_.release(*allocator_);
  buffer_.reset();
  for (const CachedFont& entry : font_cache_.items()) {
    if (entry.font != nullptr) platform::fonts::ShapingFont::release(entry.font);
  }
  font_cache_.release(*allocator_);
  font_cache_grid_ = 0;
  // Objects are left here if the grid changed after the last endFrame().
  if (!release_pool_.empty()) {
    log(Level::warning, shaper_scope, "BUG: CFRelease pool was not empty, releasing remaining objects");
    for (const ReleaseObject& object : release_pool_.items()) object.release(object.object);
  }
  release_pool_.release(*allocator_);
  release_thread_.reset();
}

}  // namespace nimbrel::font
