/*
 * Looks up a face's facts in an array sorted by (file, index) and, on a miss, opens the face,
 * copies what is needed and inserts it. The font is open only while its table prefixes and axes
 * are read; style and traits come from the pattern. The array holds pointers to separate heap
 * entries, so inserting shifts the pointers and leaves the facts already handed out where they
 * are.
 */
#include "platform/fonts/FontFacts.h"

#include <algorithm>
#include <cstring>
#include <tuple>

namespace nimbrel::platform::fonts {

namespace {

constexpr std::uint32_t tag_head = 0x68656164;  // "head"
constexpr std::uint32_t tag_os2 = 0x4F532F32;   // "OS/2"
constexpr std::size_t max_axes = 64;
// The size is of no matter to anything read here.
constexpr double any_pixels = 12;

template <std::size_t N>
Result<std::optional<TablePrefix<N>>> readPrefix(const Font& font, std::uint32_t tag) {
  const std::optional<FontTable> table = TRY(font.copyTable(tag, heapAllocator()));
  // A font without the table is no error: the result succeeds and holds nothing.
  if (!table) return std::optional<TablePrefix<N>>();
  TablePrefix<N> prefix;
  // With N = 54, a table of 200 bytes keeps 54 and one of 30 keeps 30, the rest staying zero.
  prefix.length = std::min(N, table->bytes().size());
  std::memcpy(prefix.data.data(), table->bytes().data(), prefix.length);
  return std::optional(prefix);
}

}  // namespace

FontFactsCache::~FontFactsCache() {
  for (Entry* entry : entries_) {
    entry->facts.axes.release(heapAllocator());
    heapAllocator().destroy(entry);
  }
  entries_.release(heapAllocator());
}

Result<const FontFacts*> FontFactsCache::get(const FontPattern& pattern) noexcept {
  const auto key = std::tuple(pattern.file(), pattern.index());
  const auto before = [](const Entry* entry, const auto& key) {
    return std::tuple(entry->file.view(), entry->index) < key;
  };
  // Held through the opening of the face too, so two threads that miss on one face open it once.
  const std::lock_guard lock(mutex_);
  Entry** const place = std::lower_bound(entries_.begin(), entries_.end(), key, before);
  if (place != entries_.end() && std::tuple((*place)->file.view(), (*place)->index) == key) {
    return &(*place)->facts;
  }
  // Kept as an index because reserving may move the array and leave the iterator dangling.
  const std::size_t position = std::size_t(place - entries_.begin());
  TRY(entries_.reserve(heapAllocator(), entries_.size() + 1));
  Entry* const entry = TRY(read(pattern));
  // Room was made above, so this cannot fail; then the entry moves into place.
  (void)entries_.append(heapAllocator(), entry);
  // Position 1 in [a, c, d, b] turns it into [a, b, c, d], which keeps the order the binary search
  // relies on.
  std::rotate(entries_.begin() + position, entries_.end() - 1, entries_.end());
  return &entry->facts;
}

Result<FontFactsCache::Entry*> FontFactsCache::read(const FontPattern& pattern) noexcept {
  const Font font = TRY(Font::open(*system_, pattern.file(), pattern.index(), any_pixels));
  FontFacts facts{
      .glyph_count = font.glyphCount(),
      .head = TRY(readPrefix<54>(font, tag_head)),
      .os2 = TRY(readPrefix<100>(font, tag_os2)),
      .traits = pattern.traits(),
  };
  const std::string_view style = pattern.style();
  if (style.size() <= FontFacts::max_style_bytes) {
    std::copy(style.begin(), style.end(), facts.style_bytes.begin());
    facts.style_length = style.size();
  }
  Entry* const entry = TRY(heapAllocator().create<Entry>(
      Entry{TRY(AllocatedText::copy(heapAllocator(), pattern.file())), pattern.index(), std::move(facts)}));
  std::array<VariationAxis, max_axes> axes;
  // The count is capped so that the loop below stays inside the local array.
  const std::size_t count = std::min(font.variationAxes(axes), max_axes);
  if (!entry->facts.axes.reserve(heapAllocator(), count)) {
    heapAllocator().destroy(entry);
    return fail(Error::OutOfMemory);
  }
  for (std::size_t i = 0; i < count; ++i) {
    (void)entry->facts.axes.append(heapAllocator(), {axes[i].tag, axes[i].value});
  }
  return entry;
}

}  // namespace nimbrel::platform::fonts
