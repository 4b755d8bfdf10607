#pragma once

// The header fields of an HTTP request or response, in the order they were
// set or received. Names compare as HTTP compares them, without regard to
// letter case; a name set exactly as asked for is found first.

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlix {

class HttpHeaderFields {
 public:
  struct Field {
    std::string name;
    std::string value;

    friend bool operator==(const Field&, const Field&) = default;
  };

  HttpHeaderFields() = default;
  HttpHeaderFields(std::initializer_list<Field> fields) : fields_(fields) {}

  // Appends a field, even one whose name is there already.
  void add(std::string name, std::string value);
  // The one field of that name: replaces the first of that name in any
  // case and drops the others, or appends it.
  void set(std::string_view name, std::string value);

  // The value of the first field named exactly `name`, else of the first
  // whose name differs only in case.
  std::optional<std::string_view> value(std::string_view name) const;

  const std::vector<Field>& fields() const { return fields_; }

  friend bool operator==(const HttpHeaderFields&, const HttpHeaderFields&) = default;

 private:
  std::vector<Field> fields_;
};

}  // namespace vorlix
