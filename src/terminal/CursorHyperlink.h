#pragma once

// The hyperlink a screen's cursor prints with (OSC 8), owned by the cursor:
// copies of its URI and id, so it can be registered again in whatever page
// the cursor moves to.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <variant>

#include "base/Allocator.h"

namespace nimbrel::terminal {

// A hyperlink's id: the `id` parameter a program gave (explicit), or a
// number the screen hands out to a link without one (implicit).
using HyperlinkId = std::variant<std::string_view, std::uint32_t>;

class CursorHyperlink {
 public:
  // Copies the URI and an explicit id's text. OutOfMemory when they cannot be had.
  [[nodiscard]] static Result<CursorHyperlink> copy(Allocator& allocator, std::string_view uri,
                                                    const HyperlinkId& id) noexcept;

  CursorHyperlink(CursorHyperlink&& other) noexcept;
  CursorHyperlink& operator=(CursorHyperlink&& other) noexcept;
  ~CursorHyperlink();

  std::string_view uri() const noexcept { return {bytes_, uri_len_}; }
  // An explicit id refers to this record's own copy.
  HyperlinkId id() const noexcept;

 private:
  CursorHyperlink(Allocator& allocator, char* bytes, std::size_t uri_len, std::size_t id_len,
                  std::uint32_t implicit_id, bool is_explicit) noexcept
      : allocator_(&allocator),
        bytes_(bytes),
        uri_len_(uri_len),
        id_len_(id_len),
        implicit_id_(implicit_id),
        explicit_(is_explicit) {}
  void release() noexcept;

  Allocator* allocator_;
  char* bytes_;  // the URI, then an explicit id; null when both are empty
  std::size_t uri_len_;
  std::size_t id_len_;
  std::uint32_t implicit_id_;
  bool explicit_;
};

}  // namespace nimbrel::terminal
