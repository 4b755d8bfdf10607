/*
 * Looks up bare names in the fixed lists by linear search; only file extensions are folded to
 * lower case first.
 */
#include "base/SourceFileSets.h"

#include <algorithm>
#include <string>

namespace vorlix {

bool isSourceFile(std::string_view name) {
  const auto dot = name.rfind('.');
  if (dot == std::string_view::npos) return false;
  std::string extension(name.substr(dot + 1));
  // Folds ASCII letters alone, so the process's locale has no influence.
  std::ranges::transform(extension, extension.begin(),
                         [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
  return std::ranges::find(sourceCodeExtensions, extension) != sourceCodeExtensions.end();
}

bool isSkippedDirectory(std::string_view name) {
  return std::ranges::find(skippedDirectoryNames, name) != skippedDirectoryNames.end();
}

}  // namespace vorlix
