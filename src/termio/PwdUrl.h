#pragma once

// The URLs in which a shell reports its working directory, taken apart in
// place: every part is a slice of the input, nothing is copied or decoded.

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "base/Error.h"

namespace nimbrel::termio {

struct Url {
  std::string_view scheme;
  // Still percent-encoded; none when the URL has no authority, an empty one,
  // or only user information.
  std::optional<std::string_view> host;
  std::optional<std::uint16_t> port;
  // Up to the query or fragment, still percent-encoded.
  std::string_view path;
  // Everything after the authority (after the scheme's colon when there is
  // none), query and fragment included.
  std::string_view after_authority;
};

// InvalidFormat, UnexpectedCharacter (a byte in the scheme that cannot be
// one) or InvalidPort (a port that is empty or not a number up to 65535).
[[nodiscard]] Result<Url> parseUrl(std::string_view url) noexcept;

// Replaces every '%' and two hexadecimal digits by the byte they spell; a
// '%' without them stays as it is. The result may hold any byte, NUL
// included. NoSpaceLeft when it would not fit `out`.
[[nodiscard]] Result<std::string_view> percentDecode(std::string_view text, std::span<char> out) noexcept;

}  // namespace nimbrel::termio
