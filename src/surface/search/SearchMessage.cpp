#include "surface/search/SearchMessage.h"

#include <algorithm>
#include <cstring>

namespace nimbrel::surface::search {

Result<SearchMessage> SearchMessage::needle(Allocator& allocator, std::string_view needle) noexcept {
  SearchMessage message;
  std::memset(&message, 0, sizeof message);
  message.tag = Tag::change_needle;
  NeedleData& data = message.payload.change_needle;
  if (needle.size() < 256) {
    data.kind = NeedleData::Kind::small;
    std::ranges::copy(needle, data.small.bytes.begin());
    data.small.length = std::uint8_t(needle.size());
    return message;
  }
  const std::span<char> copy = TRY(allocator.allocArray<char>(needle.size()));
  std::ranges::copy(needle, copy.begin());
  data.kind = NeedleData::Kind::alloc;
  data.slice = {copy.data(), copy.size(), &allocator};
  return message;
}

SearchMessage SearchMessage::selectMatch(SelectDirection direction) noexcept {
  SearchMessage message;
  std::memset(&message, 0, sizeof message);
  message.tag = Tag::select;
  message.payload.select = direction;
  return message;
}

void dispose(const SearchMessage& message) noexcept {
  if (message.tag != SearchMessage::Tag::change_needle) return;
  const NeedleData& data = message.payload.change_needle;
  if (data.kind == NeedleData::Kind::alloc) {
    data.slice.allocator->free(const_cast<char*>(data.slice.data), data.slice.length, alignof(char));
  }
}

}  // namespace nimbrel::surface::search
