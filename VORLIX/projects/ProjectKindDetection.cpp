/*
 * Tells a project's kind by listing its folder once into a set of lower-cased names and testing
 * that set for markers, most specific first. The first match wins, so the order of the tests is
 * the order of precedence: frameworks that usually come with a package.json are asked for before
 * plain node. Beyond the list, only the src-tauri configuration and the text of a pubspec are
 * looked up on disk. File system errors are taken as absence, not thrown.
 */
#include "projects/ProjectKindDetection.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <system_error>

#include "base/AsciiText.h"
#include "base/Utf8.h"
#include "base/HomeRelativePath.h"

namespace vorlix {
namespace {

namespace fs = std::filesystem;

using Names = std::set<std::string, std::less<>>;

// The folder's entries, lower-cased; none when it cannot be listed.
Names lowercasedEntries(const fs::path& folder) {
  Names names;
  std::error_code error;
  // An error while stepping ends the loop and keeps the names gathered so far.
  for (fs::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error)) {
    // Cargo.toml is stored as cargo.toml, so the markers compared with these names must be written
    // in lower case.
    names.insert(asciiLowercased(entry->path().filename().string()));
  }
  return names;
}

bool holdsAny(const Names& names, std::initializer_list<std::string_view> markers) {
  return std::ranges::any_of(markers, [&](std::string_view marker) { return names.contains(marker); });
}

bool pathExists(const fs::path& path) {
  std::error_code error;
  return fs::exists(path, error);
}

bool declaresFlutter(const fs::path& pubspec) {
  std::ifstream file(pubspec, std::ios::binary);
  if (!file) return false;
  const std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  // A file that fails while being read, or is not UTF-8, counts as not Flutter.
  if (file.bad() || !isValidUtf8(text)) return false;
  // A plain text search, not a YAML parse: the key is accepted with one space after the colon or
  // none.
  return text.find("sdk: flutter") != std::string::npos || text.find("sdk:flutter") != std::string::npos;
}

bool holdsXcodeBundle(const Names& names) {
  // The names are already lower-cased, so APP.XCODEPROJ matches as well.
  return std::ranges::any_of(
      names, [](const std::string& name) { return name.ends_with(".xcworkspace") || name.ends_with(".xcodeproj"); });
}

}  // namespace

ProjectKind detectProjectKind(std::string_view path, const Environment& environment) {
  if (path.empty()) return ProjectKind::generic;
  const fs::path folder = expandingTilde(path, environment);
  std::error_code error;
  // Also false for a missing path and for a plain file.
  if (!fs::is_directory(folder, error)) return ProjectKind::generic;
  const Names names = lowercasedEntries(folder);
  if (holdsAny(names, {"capacitor.config.json", "capacitor.config.ts", "capacitor.config.js"})) {
    return ProjectKind::capacitor;
  }
  // Looked for even when the folder cannot be listed but can be entered.
  if (pathExists(folder / "src-tauri" / "tauri.conf.json")) return ProjectKind::tauri;
  if (names.contains("tauri.conf.json")) return ProjectKind::tauri;
  if (holdsAny(names, {"react-native.config.js", "metro.config.js", "metro.config.ts"})) {
    return ProjectKind::reactNative;
  }
  // A pubspec without Flutter decides nothing and the later tests go on: beside a Gemfile it ends
  // as ruby.
  if (names.contains("pubspec.yaml") && declaresFlutter(folder / "pubspec.yaml")) return ProjectKind::flutter;
  if (holdsXcodeBundle(names)) return ProjectKind::xcode;
  // Asked before cargo.toml, so a folder holding both is node.
  if (names.contains("package.json")) return ProjectKind::node;
  if (names.contains("cargo.toml")) return ProjectKind::rust;
  if (holdsAny(names, {"pyproject.toml", "setup.py", "requirements.txt", "setup.cfg"})) return ProjectKind::python;
  if (names.contains("go.mod")) return ProjectKind::go;
  if (names.contains("gemfile")) return ProjectKind::ruby;
  return ProjectKind::generic;
}

std::optional<std::string> defaultBrowserURL(ProjectKind kind) {
  switch (kind) {
    case ProjectKind::capacitor:
    case ProjectKind::reactNative:
    case ProjectKind::node:
      return "http://localhost:3000";
    case ProjectKind::tauri:
      return "http://localhost:1420";
    case ProjectKind::flutter:
      return "http://localhost:8080";
    case ProjectKind::generic:
    case ProjectKind::xcode:
    case ProjectKind::rust:
    case ProjectKind::python:
    case ProjectKind::go:
    case ProjectKind::ruby:
      return std::nullopt;
  }
  // Reached only by a value that is none of the kinds listed above.
  return std::nullopt;
}

}  // namespace vorlix
