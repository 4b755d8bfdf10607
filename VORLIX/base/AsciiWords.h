#pragma once

// ASCII work on UTF-8 text eight bytes at a time, for the hot loops that
// see mostly ASCII: where the first other byte is, and lowering A-Z.

#include <cstddef>
#include <string_view>

namespace vorlix {

// The offset of the first byte from `from` on that is not ASCII, or the size.
std::size_t firstNonAscii(std::string_view text, std::size_t from = 0);

// `from`'s bytes into `to` (room for as many), A-Z lowered and every other
// byte as it is; `to` may be `from`'s own storage.
void lowerAscii(std::string_view from, char* to);

}  // namespace vorlix
