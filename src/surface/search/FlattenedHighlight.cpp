/*
 * Stores the chunks of all matches back to back in one array, with an entry per match that says
 * where its run starts and how long it is; reading a match builds a view into that array.
 */
#include "surface/search/FlattenedHighlight.h"

#include <algorithm>

namespace nimbrel::surface::search {

bool FlattenedHighlight::operator==(const FlattenedHighlight& other) const noexcept {
  return top_x == other.top_x && bot_x == other.bot_x && std::ranges::equal(chunks, other.chunks);
}

FlattenedHighlight MatchList::operator[](std::size_t index) const noexcept {
  const Entry& entry = matches_[index];
  return {chunks_.items().subspan(entry.first_chunk, entry.chunk_count), entry.top_x, entry.bot_x};
}

Result<void> MatchList::append(const FlattenedHighlight& match) noexcept {
  const std::size_t first = chunks_.size();
  // Everything that can fail comes before the first chunk is stored, so the appends below have
  // their room already.
  TRY(chunks_.reserve(*allocator_, first + match.chunks.size()));
  TRY(matches_.append(*allocator_, Entry{std::uint32_t(first), std::uint32_t(match.chunks.size()), match.top_x,
                                         match.bot_x}));
  for (const HighlightChunk& chunk : match.chunks) (void)chunks_.append(*allocator_, chunk);
  return {};
}

void MatchList::truncate(std::size_t count) noexcept {
  if (count >= matches_.size()) return;
  // Runs lie in match order: with runs of 2, 1 and 3 chunks, truncate(1) cuts at the second run's
  // start and keeps 2 chunks.
  chunks_.truncate(matches_[count].first_chunk);
  matches_.truncate(count);
}

void MatchList::release() noexcept {
  chunks_.release(*allocator_);
  matches_.release(*allocator_);
}

bool MatchList::operator==(const MatchList& other) const noexcept {
  if (size() != other.size()) return false;
  for (std::size_t i = 0; i < size(); ++i) {
    if (!((*this)[i] == other[i])) return false;
  }
  return true;
}

}  // namespace nimbrel::surface::search
