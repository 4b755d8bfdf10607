#pragma once

// What the "New Project" sheet shows and does: the folder a project is made
// from, its display name and the address its in-app browser opens, which a
// picked folder pre-fills from its kind until the user edits the field. It
// writes nothing. Main thread.

#include <optional>
#include <string>

#include "base/Environment.h"
#include "base/Published.h"
#include "terminal/sidebar/ProjectPresenters.h"

namespace vorlix {

class NewProjectCreateModel {
 public:
  explicit NewProjectCreateModel(const Environment& environment = Environment::process());
  NewProjectCreateModel(const NewProjectCreateModel&) = delete;
  NewProjectCreateModel& operator=(const NewProjectCreateModel&) = delete;

  // As typed or picked; "~" stays until the project is added.
  Published<std::string> folderPath;
  // Blank: the folder's name.
  Published<std::string> name;
  // Blank: none.
  Published<std::string> defaultURL;
  // Shown under the folder in place of its help; an edit of the folder
  // takes it away.
  Published<std::optional<std::string>> folderError;

  // The user's own edits, which a folder pick leaves alone after.
  void editFolder(std::string text);
  void editName(std::string text);
  void editURL(std::string text);
  bool nameManuallyEdited() const { return name_manually_edited_; }
  bool urlManuallyEdited() const { return url_manually_edited_; }

  // A folder from the folder panel: its path, and the name and address it
  // proposes for the fields the user has not edited.
  void applyPickedFolder(const std::string& path);

  // The folder, "~" expanded, is an existing directory.
  bool isFolderValid() const;
  std::string effectiveName() const;
  std::string namePlaceholder() const;

  // "Create": what the project is made with, or none (with `folderError`
  // set) when the folder is not a directory now.
  std::optional<NewProjectChoice> create();

 private:
  const Environment& environment_;
  bool name_manually_edited_ = false;
  bool url_manually_edited_ = false;
};

}  // namespace vorlix
