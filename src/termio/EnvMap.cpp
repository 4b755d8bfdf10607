/*
 * Stores the variables as a plain list searched from the front, where each entry owns two separate
 * zero-terminated allocations. Writes go through putJoined, which builds the new value first and
 * touches the list only once nothing it still needs can fail.
 */
#include "termio/EnvMap.h"

#include <algorithm>
#include <utility>

#include "base/Arena.h"

namespace nimbrel::termio {

EnvMap::~EnvMap() {
  for (const Entry& entry : entries_) {
    release(entry.name);
    release(entry.value);
  }
  entries_.release(*allocator_);
}

void EnvMap::release(std::string_view text) noexcept {
  // The views leave out the terminator, so the size passed back adds it: an empty value still owns
  // one byte.
  allocator_->free(const_cast<char*>(text.data()), text.size() + 1, 1);
}

EnvMap::Entry* EnvMap::find(std::string_view name) noexcept {
  Entry* const found = std::ranges::find(entries_, name, &Entry::name);
  return found == entries_.end() ? nullptr : found;
}

std::optional<std::string_view> EnvMap::get(std::string_view name) const noexcept {
  const auto found = std::ranges::find(entries_, name, &Entry::name);
  if (found == entries_.end()) return std::nullopt;
  return found->value;
}

Result<std::string_view> EnvMap::join(std::initializer_list<std::string_view> pieces) noexcept {
  std::size_t size = 0;
  for (const std::string_view piece : pieces) size += piece.size();
  // For "a", ":" and "b" this takes 4 bytes, and the view returned covers 3.
  const std::span<char> text = TRY(allocator_->allocArray<char>(size + 1));
  char* next = text.data();
  for (const std::string_view piece : pieces) next += piece.copy(next, piece.size());
  *next = '\0';
  return std::string_view(text.data(), size);
}

Result<void> EnvMap::putJoined(std::string_view name, std::initializer_list<std::string_view> pieces) noexcept {
  // The copy comes first: a piece may be the value it replaces.
  const std::string_view copied_value = TRY(join(pieces));
  if (Entry* const known = find(name)) {
    release(std::exchange(known->value, copied_value));
    return {};
  }
  // A new name needs two more allocations at most. If either fails, the copies made so far are
  // freed and the list has not changed.
  const Result<std::string_view> copied_name = config::copyText(*allocator_, name);
  if (copied_name) {
    if (entries_.append(*allocator_, Entry{*copied_name, copied_value})) return {};
    release(*copied_name);
  }
  release(copied_value);
  return fail(Error::OutOfMemory);
}

void EnvMap::remove(std::string_view name) noexcept {
  Entry* const found = find(name);
  if (found == nullptr) return;
  // The strings go first, while found still points at this entry.
  release(found->name);
  release(found->value);
  entries_.removeAt(std::size_t(found - entries_.begin()));
}

}  // namespace nimbrel::termio
