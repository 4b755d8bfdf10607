/*
 * Checks request ids and moves them between response headers and error texts. Each id goes through
 * `validate`, whether it comes from a header, a caller or a text, so what `annotate` writes
 * `extractRequestID` can read back.
 */
#include "base/VorlixRequestID.h"

#include <algorithm>

#include "base/TrimmedText.h"

namespace vorlix {
namespace {

// There is no "]" among these, so an id cannot close its own line early.
constexpr std::string_view id_characters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-_";
constexpr std::size_t longest_id = 64;
constexpr std::string_view marker = "[vorlix request id: ";

}  // namespace

std::optional<std::string> VorlixRequestID::validate(std::string_view text) {
  std::optional<std::string> id = trimmedNonEmpty(text);
  if (!id || id->size() > longest_id) return std::nullopt;
  // The text is already trimmed, so any space found here is inside the id and rejects it.
  if (!std::ranges::all_of(*id, [](char c) { return id_characters.find(c) != std::string_view::npos; })) {
    return std::nullopt;
  }
  return id;
}

std::optional<std::string> VorlixRequestID::fromResponse(const std::optional<HttpHeaderFields>& headers) {
  if (!headers) return std::nullopt;
  const std::optional<std::string_view> value = headers->value(headerName);
  return value ? validate(*value) : std::nullopt;
}

std::string VorlixRequestID::annotate(std::string message, const std::optional<HttpHeaderFields>& headers) {
  const std::optional<std::string> id = fromResponse(headers);
  return id ? annotate(std::move(message), *id) : message;
}

std::string VorlixRequestID::annotate(std::string message, std::string_view id) {
  const std::optional<std::string> valid = validate(id);
  if (!valid) return message;
  return message + "\n" + std::string(marker) + *valid + "]";
}

std::optional<std::string> extractRequestID(std::string_view text) {
  // Only the last marker counts. If it has no "]" or its id is not valid, the result is none,
  // without a look at earlier ones.
  const std::size_t found = text.rfind(marker);
  if (found == std::string_view::npos) return std::nullopt;
  const std::string_view rest = text.substr(found + marker.size());
  const std::size_t close = rest.find(']');
  if (close == std::string_view::npos) return std::nullopt;
  return VorlixRequestID::validate(rest.substr(0, close));
}

}  // namespace vorlix
