#include "platform/XkbLayoutNames.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <iterator>

namespace vorlix {

namespace {

// The `index`th comma-separated entry of `list`, or empty.
std::string_view listEntry(std::string_view list, std::size_t index) {
  for (std::size_t at = 0; at < index; ++at) {
    const std::size_t comma = list.find(',');
    if (comma == std::string_view::npos) return {};
    list.remove_prefix(comma + 1);
  }
  return list.substr(0, list.find(','));
}

std::size_t listLength(std::string_view list) { return static_cast<std::size_t>(std::ranges::count(list, ',')) + 1; }

// A value of a shell assignment: quotes around it dropped.
std::string unquoted(std::string_view value) {
  while (!value.empty() && (value.back() == ' ' || value.back() == '\t' || value.back() == '\r')) value.remove_suffix(1);
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
    value = value.substr(1, value.size() - 2);
  }
  return std::string(value);
}

}  // namespace

std::optional<XkbLayoutNames::Group> XkbLayoutNames::group(std::size_t group) const {
  if (layout.empty() || group >= listLength(layout)) return std::nullopt;
  const std::string_view name = listEntry(layout, group);
  if (name.empty()) return std::nullopt;
  return Group{std::string(name), std::string(listEntry(variant, group))};
}

std::optional<std::string> XkbLayoutNames::groupName(std::size_t index) const {
  const std::optional<Group> named = group(index);
  if (!named) return std::nullopt;
  if (named->variant.empty()) return named->layout;
  return named->layout + "(" + named->variant + ")";
}

std::optional<XkbLayoutNames> layoutNamesFromRulesProperty(std::string_view bytes) {
  std::array<std::string, 5> fields;
  for (std::string& field : fields) {
    const std::size_t end = bytes.find('\0');
    field = std::string(bytes.substr(0, end));
    bytes.remove_prefix(end == std::string_view::npos ? bytes.size() : end + 1);
  }
  XkbLayoutNames names{fields[0], fields[1], fields[2], fields[3], fields[4]};
  if (names.layout.empty()) return std::nullopt;
  return names;
}

std::optional<XkbLayoutNames> layoutNamesFromEnvironment(const Environment& environment) {
  const auto read = [&](std::string_view name) { return std::string(environment.variable(name).value_or("")); };
  XkbLayoutNames names{read("XKB_DEFAULT_RULES"), read("XKB_DEFAULT_MODEL"), read("XKB_DEFAULT_LAYOUT"),
                       read("XKB_DEFAULT_VARIANT"), read("XKB_DEFAULT_OPTIONS")};
  if (names.layout.empty()) return std::nullopt;
  return names;
}

std::optional<XkbLayoutNames> layoutNamesFromKeyboardDefaults(std::string_view text) {
  XkbLayoutNames names;
  const std::array<std::pair<std::string_view, std::string*>, 4> assignments = {{
      {"XKBMODEL=", &names.model},
      {"XKBLAYOUT=", &names.layout},
      {"XKBVARIANT=", &names.variant},
      {"XKBOPTIONS=", &names.options},
  }};
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
    for (const auto& [prefix, field] : assignments) {
      if (line.starts_with(prefix)) *field = unquoted(line.substr(prefix.size()));
    }
  }
  if (names.layout.empty()) return std::nullopt;
  return names;
}

XkbLayoutNames sessionLayoutNames(const Environment& environment, const std::filesystem::path& keyboardDefaults) {
  if (std::optional<XkbLayoutNames> names = layoutNamesFromEnvironment(environment)) return *names;
  std::ifstream file(keyboardDefaults);
  const std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  if (std::optional<XkbLayoutNames> names = layoutNamesFromKeyboardDefaults(text)) return *names;
  return XkbLayoutNames{.layout = "us"};
}

}  // namespace vorlix
