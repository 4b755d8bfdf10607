#pragma once

// The user information of a notification: values of any type under text keys.
// A value read as another type than it was stored with reads as nothing.

#include <any>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vorlix {

class UserInfo {
 public:
  UserInfo() = default;
  UserInfo(std::initializer_list<std::pair<const std::string, std::any>> values) : values_(values) {}

  template <class T>
  std::optional<T> get(std::string_view key) const {
    const auto found = values_.find(key);
    if (found == values_.end()) return std::nullopt;
    if (const T* value = std::any_cast<T>(&found->second)) return *value;
    return std::nullopt;
  }

  void set(std::string key, std::any value) { values_.insert_or_assign(std::move(key), std::move(value)); }
  bool contains(std::string_view key) const { return values_.find(key) != values_.end(); }
  // In key order.
  std::vector<std::string> keys() const {
    std::vector<std::string> names;
    for (const auto& [key, value] : values_) names.push_back(key);
    return names;
  }

 private:
  std::map<std::string, std::any, std::less<>> values_;
};

}  // namespace vorlix
