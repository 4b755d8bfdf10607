/*
 * Keeps header fields in a plain vector, so order and repeated names survive, and finds them by
 * linear search. Adding always appends, while setting leaves one field per name at the place of
 * the first. Reading prefers an exact spelling over a case-insensitive one.
 */
#include "base/HttpHeaderFields.h"

#include <algorithm>
#include <iterator>

#include "base/AsciiText.h"

namespace vorlix {
namespace {

bool sameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && asciiLowercased(a) == asciiLowercased(b);
}

}  // namespace

void HttpHeaderFields::add(std::string name, std::string value) {
  fields_.push_back({std::move(name), std::move(value)});
}

void HttpHeaderFields::set(std::string_view name, std::string value) {
  const auto first = std::ranges::find_if(fields_, [&](const Field& field) { return sameName(field.name, name); });
  if (first == fields_.end()) {
    add(std::string(name), std::move(value));
    return;
  }
  *first = {std::string(name), std::move(value)};
  // Starts after the replaced field, which also matches the name and would otherwise be erased
  // with the rest.
  const auto later = std::remove_if(std::next(first), fields_.end(),
                                    [&](const Field& field) { return sameName(field.name, name); });
  fields_.erase(later, fields_.end());
}

std::optional<std::string_view> HttpHeaderFields::value(std::string_view name) const {
  // Two passes: with "etag" before "ETag", asking for "ETag" returns the second field's value.
  auto found = std::ranges::find_if(fields_, [&](const Field& field) { return field.name == name; });
  if (found == fields_.end()) {
    found = std::ranges::find_if(fields_, [&](const Field& field) { return sameName(field.name, name); });
  }
  if (found == fields_.end()) return std::nullopt;
  // The view points into the stored string, so it holds only until the fields change.
  return found->value;
}

}  // namespace vorlix
