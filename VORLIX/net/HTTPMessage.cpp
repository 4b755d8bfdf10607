/*
 * Reduces a response's Content-Type header to its bare media type.
 */
#include "net/HTTPMessage.h"

#include "base/AsciiText.h"

namespace vorlix {

std::optional<std::string> HTTPResponse::mimeType() const {
  const std::optional<std::string_view> type = headers.value("Content-Type");
  if (!type) return std::nullopt;
  // Without a ';' find gives npos and substr keeps the whole value. " Text/Plain ;x=1" becomes "
  // Text/Plain ", then "text/plain".
  std::string_view bare = type->substr(0, type->find(';'));
  const auto first = bare.find_first_not_of(" \t");
  if (first == std::string_view::npos) return std::nullopt;
  bare = bare.substr(first, bare.find_last_not_of(" \t") - first + 1);
  return asciiLowercased(bare);
}

}  // namespace vorlix
