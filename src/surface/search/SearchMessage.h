#pragma once

// What other threads ask of the search thread through its mailbox: a new
// needle, or a move of the selection. 272 bytes, copied by value.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "base/Allocator.h"
#include "base/Error.h"
#include "surface/search/ScreenSearch.h"

namespace nimbrel::surface::search {

// A needle: up to 255 bytes inline, a borrowed slice that outlives the
// message, or a copy the message owns.
struct NeedleData {
  enum class Kind : std::uint8_t { small = 0, stable = 1, alloc = 2 };

  struct Small {
    std::array<char, 255> bytes;
    std::uint8_t length;
  };
  struct Slice {
    const char* data;
    std::size_t length;
    Allocator* allocator;  // alloc: frees the bytes after handling
  };

  union {
    Small small;
    Slice slice;
  };
  Kind kind;

  std::string_view view() const noexcept {
    return kind == Kind::small ? std::string_view(small.bytes.data(), small.length)
                               : std::string_view(slice.data, slice.length);
  }
};
static_assert(sizeof(NeedleData) == 264);

struct SearchMessage {
  enum class Tag : std::uint8_t { change_needle = 0, select = 1 };

  union Payload {
    NeedleData change_needle;
    SelectDirection select;
  };

  Payload payload;
  Tag tag;

  // A change of needle is made by SearchThread::needleMessage.
  static SearchMessage selectMatch(SelectDirection direction) noexcept;
};
static_assert(sizeof(SearchMessage) == 272);

// Frees what the message owns.
void dispose(const SearchMessage& message) noexcept;

}  // namespace nimbrel::surface::search
