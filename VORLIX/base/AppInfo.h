#pragma once

// The application's info table: its identifier, names and versions, compiled
// in from resources/app-info.json. A key with no value here reads as nothing.

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace vorlix {

class InfoTable {
 public:
  // A table that is not a JSON object reads as empty.
  explicit InfoTable(std::string_view json);
  // The application's own, read once.
  static const InfoTable& main();

  // A non-empty string value.
  std::optional<std::string> string(std::string_view key) const;
  // A Boolean as it is, a number by whether it is 0, a string by its
  // leading "Y", "y", "T", "t" or digit 1 to 9 (after white space and a sign).
  std::optional<bool> truth(std::string_view key) const;

 private:
  nlohmann::json values_;
};

std::optional<std::string> infoPlistString(std::string_view key);
// Whether update checks start on by default; nothing when the table is silent.
std::optional<bool> automaticUpdateChecksDefault();

}  // namespace vorlix
