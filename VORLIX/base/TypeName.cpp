/*
 * Shortens type names for display. unqualifiedTypeName demangles a run-time type and drops the
 * scopes in front of it, while withoutOwnNamespace removes the application's prefix wherever it
 * begins a name, inside template arguments too.
 */
#include "base/TypeName.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace vorlix {

namespace {

bool continuesTypeIdentifier(char c) {
  return c == '_' || (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

}  // namespace

std::string unqualifiedTypeName(const std::type_info& type) {
  int status = 0;
  // The demangler allocates its result with malloc, hence std::free. The name below may point into
  // this buffer, so the function returns a copy.
  const std::unique_ptr<char, decltype(&std::free)> demangled(
      abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), &std::free);
  const std::string_view name = status == 0 ? std::string_view(demangled.get()) : std::string_view(type.name());
  // The last "::" outside template arguments ends the qualification.
  std::size_t start = 0;
  int depth = 0;
  for (std::size_t at = 0; at < name.size(); ++at) {
    if (name[at] == '<') ++depth;
    if (name[at] == '>') --depth;
    // For "a::B<c::D>" the first separator sets start to 3, and the second, at depth 1, leaves it
    // there.
    if (depth == 0 && name.substr(at).starts_with("::")) start = at + 2;
  }
  return std::string(name.substr(start));
}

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
