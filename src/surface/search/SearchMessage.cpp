/*
 * Builds the message that asks for a selection step, and frees the needle text that a message may
 * own.
 */
#include "surface/search/SearchMessage.h"

#include <cstring>

namespace nimbrel::surface::search {

SearchMessage SearchMessage::selectMatch(SelectDirection direction) noexcept {
  SearchMessage message;
  // Covers padding and unused payload bytes too.
  std::memset(&message, 0, sizeof message);
  message.tag = Tag::select;
  message.payload.select = direction;
  return message;
}

void dispose(const SearchMessage& message) noexcept {
  if (message.tag != SearchMessage::Tag::change_needle) return;
  const NeedleData& data = message.payload.change_needle;
  // Other kinds have nothing to free here.
  if (data.kind == NeedleData::Kind::alloc) {
    data.slice.allocator->free(const_cast<char*>(data.slice.data), data.slice.length, alignof(char));
  }
}

}  // namespace nimbrel::surface::search
