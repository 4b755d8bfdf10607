#pragma once

// Every face a font grid may draw with: per style an ordered list of
// entries, the first regular entry being the primary face. An entry holds a
// loaded face, a deferred one (loaded, sized and adjusted in place on first
// use), or an alias that stands for another entry. Entries never move once
// added, so aliases and callers may hold on to them.
//
// The collection takes no lock: its owners serialise access.

#include <array>
#include <cstdint>
#include <optional>
#include <variant>

#include "base/Allocator.h"
#include "base/Error.h"
#include "font/CollectionIndex.h"
#include "font/DeferredFace.h"
#include "font/DesiredSize.h"
#include "font/Face.h"
#include "font/FaceMetrics.h"
#include "font/Metrics.h"
#include "font/SegmentedList.h"
#include "font/SizeAdjustment.h"
#include "font/Style.h"

namespace nimbrel::font {

class Collection {
 public:
  using Index = CollectionIndex;

  struct LoadOptions {
    // What every face of the collection is made at.
    DesiredSize size;
    // The grid's adjustments, kept for its loading; nothing here reads them.
    const Metrics::ModifierSet* metric_modifiers = nullptr;
  };

  struct AddOptions {
    Style style = Style::regular;
    SizeAdjustment size_adjustment = SizeAdjustment::none;
    // Added as a fallback face: see PresentationMode.
    bool fallback = false;
  };

  class Entry {
   public:
    struct Alias {
      Entry* target;
    };

    // Whether the entry's font has a glyph for the code point of the
    // presentation the mode asks for. A deferred entry is not loaded for
    // this: its font's colour trait stands for its glyphs' presentation.
    bool hasCodepoint(char32_t codepoint, PresentationMode mode) const noexcept;
    // The entry an alias stands for; any other entry itself.
    Entry& resolved() noexcept;
    const Entry& resolved() const noexcept;

    std::variant<Face, DeferredFace, Alias> face;
    // The pending adjustment of a deferred entry, until loading computes
    // its scale.
    std::variant<SizeAdjustment, double> size_adjustment = SizeAdjustment::none;
    bool fallback = false;
  };

  // Without load options deferred faces can be neither added nor loaded, and
  // added faces keep their size. Entries live in memory of `allocator`.
  Collection(Allocator& allocator, std::optional<LoadOptions> load_options) noexcept;

  // Sizes the face to the load options' size times its adjustment scale
  // (always, even at a scale of 1) and adds it. CollectionFull;
  // SetSizeFailed; OutOfMemory.
  [[nodiscard]] Result<Index> addFace(Face&& face, AddOptions options) noexcept;
  // Adds the face as it is; nothing is loaded or measured yet.
  // DeferredLoadingUnavailable without load options; CollectionFull;
  // OutOfMemory.
  [[nodiscard]] Result<Index> addDeferred(DeferredFace&& face, AddOptions options) noexcept;
  // Adds an entry to the style's list that stands for the entry at
  // `target` (for what `target` stands for, when that is an alias).
  // CollectionFull; the errors of getEntry; OutOfMemory.
  [[nodiscard]] Result<Index> addAlias(Style style, Index target) noexcept;

  // SpecialHasNoFace for a special index; IndexOutOfBounds for a position
  // at or past the end of its list.
  [[nodiscard]] Result<Entry*> getEntry(Index index) noexcept;
  // The entry's face, loaded first when it is deferred: getEntry's errors,
  // then loadFace's.
  [[nodiscard]] Result<Face*> getFace(Index index) noexcept;
  // Makes a deferred entry (or the one an alias stands for) a loaded one:
  // its font at the load options' size with its variations, then re-sized
  // by its adjustment scale unless that is exactly 1. The scale is kept
  // once computed, also when a later step fails; then the entry stays
  // deferred, and a later call tries again. DeferredLoadingUnavailable
  // without load options; the errors of making the face.
  [[nodiscard]] Result<Face*> loadFace(Entry& entry) noexcept;

  // A face that slants the base entry's glyphs by 15 degrees, at the load
  // options' size. DeferredLoadingUnavailable without load options;
  // loadFace's errors; OutOfMemory.
  [[nodiscard]] Result<Face> synthesizeItalic(Entry& base) noexcept;
  // A face that draws the base entry's glyphs emboldened by a stroke of
  // points / 14, at least 1 pixel. The same errors.
  [[nodiscard]] Result<Face> synthesizeBold(Entry& base) noexcept;

  // The factor that makes a face with these metrics match the primary face
  // in the adjustment's measure: 1 for none, when the primary face cannot
  // be had, or when the factor is not a finite number above 0 (a broken
  // font's zero measure). The primary face's metrics are kept from the
  // first call that has them.
  double sizeAdjustmentScale(const FaceMetrics& metrics, SizeAdjustment adjustment) noexcept;

  std::size_t count(Style style) const noexcept { return lists_[std::size_t(style)].size(); }
  const std::optional<LoadOptions>& loadOptions() const noexcept { return load_options_; }
  const std::optional<FaceMetrics>& primaryMetrics() const noexcept { return primary_metrics_; }

 private:
  using List = SegmentedList<Entry, Index::max_entries>;

  [[nodiscard]] Result<Index> append(Style style, Entry&& entry) noexcept;
  bool isPrimary(const Entry& entry) noexcept;
  // The base entry's face copied at its size; the errors of both.
  [[nodiscard]] Result<Face> copyOf(Entry& base, double shear) noexcept;

  std::optional<LoadOptions> load_options_;
  std::optional<FaceMetrics> primary_metrics_;
  std::array<List, 4> lists_;
};

}  // namespace nimbrel::font
