#pragma once

// The name of a type as the compiler prints it, for log lines, without the
// application's own namespace and default template arguments:
// typeName<std::vector<vorlix::Profile>>() is "std::vector<Profile>".

#include <string>
#include <string_view>
#include <typeinfo>

namespace vorlix {

// `name` without any "vorlix::", which one compiler prints and another not.
std::string withoutOwnNamespace(std::string_view name);

// The name of the type without any namespace or enclosing class, as a
// diagnostic names an object's dynamic type: "NotesSidebarViewModel" for a
// vorlix::notes::NotesSidebarViewModel. Template arguments keep theirs.
std::string unqualifiedTypeName(const std::type_info& type);

template <class T>
std::string typeName() {
  // g++: "... typeName() [with T = <name>; std::string = ...]";
  // clang: "... typeName() [T = <name>]".
  const std::string_view signature = __PRETTY_FUNCTION__;
  constexpr std::string_view marker = "T = ";
  const auto start = signature.find(marker, signature.rfind('[')) + marker.size();
  const auto semicolon = signature.find(';', start);
  const auto end = semicolon != std::string_view::npos ? semicolon : signature.rfind(']');
  return withoutOwnNamespace(signature.substr(start, end - start));
}

}  // namespace vorlix
