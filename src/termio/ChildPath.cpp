/*
 * Joins path pieces in a fixed buffer and cuts a path down to its folder, neither with a heap
 * allocation. What build returns is a view of the object's own bytes, so the next build on that
 * object overwrites it.
 */
#include "termio/ChildPath.h"

namespace nimbrel::termio {

Result<std::string_view> ChildPath::build(std::initializer_list<std::string_view> pieces) noexcept {
  std::size_t length = 0;
  for (const std::string_view piece : pieces) {
    // Length never passes the capacity, so the subtraction cannot wrap, as adding the sizes could.
    if (piece.size() > capacity - length) return fail(Error::NoSpaceLeft);
    piece.copy(bytes_.data() + length, piece.size());
    length += piece.size();
  }
  return std::string_view(bytes_.data(), length);
}

std::optional<std::string_view> parentDir(std::string_view path) noexcept {
  while (path.ends_with('/')) path.remove_suffix(1);
  const std::size_t slash = path.rfind('/');
  if (path.empty() || slash == std::string_view::npos) return std::nullopt;
  return slash == 0 ? path.substr(0, 1) : path.substr(0, slash);
}

}  // namespace nimbrel::termio
