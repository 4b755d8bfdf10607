/*
 * Holds the fields of a new project and turns them into a `NewProjectChoice`. The user's edits
 * mark the name or the address as theirs, and `applyPickedFolder` fills only the fields without
 * that mark. Texts are kept as typed and trimmed when they are read; "~" is expanded only for
 * looking at the disk, so `create` hands it on unexpanded. A refused `create` leaves an error that
 * the next folder edit clears.
 */
#include "projects/NewProjectCreateModel.h"

#include <filesystem>
#include <system_error>
#include <utility>

#include "base/HomeRelativePath.h"
#include "base/TrimmedText.h"
#include "projects/ProjectKindDetection.h"

namespace vorlix {

namespace {

namespace fs = std::filesystem;

// "a/b/" and "a/b" both end in "b".
std::string lastComponent(const std::string& path) {
  // A path ending in a separator has an empty `filename()`, so the parent is asked instead: "a/b/"
  // gives "a/b", then "b". An empty path and "/" both end as "".
  fs::path component = fs::path(path).filename();
  if (component.empty()) component = fs::path(path).parent_path().filename();
  return component.string();
}

}  // namespace

NewProjectCreateModel::NewProjectCreateModel(const Environment& environment) : environment_(environment) {}

void NewProjectCreateModel::editFolder(std::string text) {
  folderPath.set(std::move(text));
  folderError.set(std::nullopt);
}

void NewProjectCreateModel::editName(std::string text) {
  name_manually_edited_ = true;
  name.set(std::move(text));
}

void NewProjectCreateModel::editURL(std::string text) {
  url_manually_edited_ = true;
  defaultURL.set(std::move(text));
}

void NewProjectCreateModel::applyPickedFolder(const std::string& path) {
  editFolder(path);
  // Sets the field directly, because `editName` would mark it as the user's and later picks would
  // leave it alone.
  if (!name_manually_edited_) name.set(lastComponent(path));
  // A kind without a development server clears an earlier pre-fill.
  if (!url_manually_edited_) defaultURL.set(defaultBrowserURL(detectProjectKind(path, environment_)).value_or(""));
}

bool NewProjectCreateModel::isFolderValid() const {
  const std::optional<std::string> folder = trimmedNonEmpty(folderPath.get());
  // With an error code to fill, a lookup that fails counts as no directory instead of throwing.
  std::error_code ignored;
  return folder && fs::is_directory(expandingTilde(*folder, environment_), ignored);
}

std::string NewProjectCreateModel::effectiveName() const {
  // A name of blanks alone counts as not typed.
  if (std::optional<std::string> typed = trimmedNonEmpty(name.get())) return *typed;
  return lastComponent(trimmedNonEmpty(folderPath.get()).value_or(""));
}

std::string NewProjectCreateModel::namePlaceholder() const {
  const std::string component = lastComponent(trimmedNonEmpty(folderPath.get()).value_or(""));
  return component.empty() ? "My Project" : component;
}

std::optional<NewProjectChoice> NewProjectCreateModel::create() {
  if (!isFolderValid()) {
    folderError.set("Folder doesn't exist or isn't a directory.");
    return std::nullopt;
  }
  // The check above already ruled out a blank folder, so the "" fallback is not reached.
  return NewProjectChoice{.name = effectiveName(),
                          .folder = trimmedNonEmpty(folderPath.get()).value_or(""),
                          .browserURL = trimmedNonEmpty(defaultURL.get())};
}

}  // namespace vorlix
