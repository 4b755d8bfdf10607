/*
 * Reads typed values out of a JSON object, turning a missing key or an unsuitable type into
 * nullopt instead of an error. The free functions go through main(), whose table is parsed at its
 * first use.
 */
#include "base/AppInfo.h"

namespace vorlix {

namespace {

// The included text is the initializer itself, so it must be a constant expression that converts
// to a string_view.
constexpr std::string_view compiled_table =
#include "base/AppInfoTable.inc"
    ;

bool stringTruth(std::string_view text) {
  std::size_t at = text.find_first_not_of(" \t\n\r\f\v");
  if (at == std::string_view::npos) return false;
  if (text[at] == '+' || text[at] == '-') ++at;
  // A sign with nothing after it, as in "+", is false.
  if (at >= text.size()) return false;
  const char c = text[at];
  // Only this one character decides: "-1" is true, "0001" is false because its first digit is 0.
  return c == 'Y' || c == 'y' || c == 'T' || c == 't' || (c >= '1' && c <= '9');
}

}  // namespace

InfoTable::InfoTable(std::string_view json) {
  // With exceptions off, bad JSON yields a discarded value, which is no object and so becomes {}
  // on the next line.
  values_ = nlohmann::json::parse(json, nullptr, false);
  if (!values_.is_object()) values_ = nlohmann::json::object();
}

const InfoTable& InfoTable::main() {
  static const InfoTable table(compiled_table);
  return table;
}

std::optional<std::string> InfoTable::string(std::string_view key) const {
  const auto found = values_.find(key);
  if (found == values_.end() || !found->is_string() || found->get_ref<const std::string&>().empty()) {
    return std::nullopt;
  }
  return found->get<std::string>();
}

std::optional<bool> InfoTable::truth(std::string_view key) const {
  const auto found = values_.find(key);
  if (found == values_.end()) return std::nullopt;
  if (found->is_boolean()) return found->get<bool>();
  if (found->is_number()) return found->get<double>() != 0;
  if (found->is_string()) return stringTruth(found->get_ref<const std::string&>());
  return std::nullopt;
}

std::optional<std::string> infoPlistString(std::string_view key) { return InfoTable::main().string(key); }

std::optional<bool> automaticUpdateChecksDefault() { return InfoTable::main().truth("SUEnableAutomaticChecks"); }

}  // namespace vorlix
