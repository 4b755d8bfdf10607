#include "base/TypeName.h"

namespace vorlix {

namespace {

bool continuesTypeIdentifier(char c) {
  return c == '_' || (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

}  // namespace

std::string withoutOwnNamespace(std::string_view name) {
  constexpr std::string_view own = "vorlix::";
  std::string text;
  for (std::size_t at = 0; at < name.size();) {
    // Not the tail of a longer name ("notvorlix::").
    if (name.substr(at).starts_with(own) && (at == 0 || !continuesTypeIdentifier(name[at - 1]))) {
      at += own.size();
    } else {
      text += name[at++];
    }
  }
  return text;
}

}  // namespace vorlix
