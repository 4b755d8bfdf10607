#pragma once

// What the "Project Settings" window edits: the settings of one project,
// read from it once when the window opens. Nothing reaches the store until
// save, which writes every field back, so a value changed elsewhere while
// the window is open is put back. The Xcode fields also carry what
// inspecting the project's Xcode bundle found. Main thread.

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/MainQueue.h"
#include "base/Published.h"
#include "base/Task.h"
#include "base/UUID.h"
#include "projects/XcodeProjectInspector.h"
#include "terminal/windows/TerminalProject.h"

namespace vorlix {

class ProjectStore;

class ProjectSettingsEditorModel {
 public:
  explicit ProjectSettingsEditorModel(const TerminalProject& project,
                                      XcodeProjectInspector& inspector = XcodeProjectInspector::platform(),
                                      MainQueue& queue = MainQueue::shared());
  ProjectSettingsEditorModel(const ProjectSettingsEditorModel&) = delete;
  ProjectSettingsEditorModel& operator=(const ProjectSettingsEditorModel&) = delete;

  const UUID projectId;
  // The project was detected as an Xcode project when the window opened.
  const bool isXcodeKind;

  // As typed; an absent value shows as empty text.
  Published<std::string> name;
  Published<std::string> folderPath;
  Published<std::string> iconPath;
  Published<std::string> colorHex;
  Published<std::string> defaultShell;
  Published<std::string> startupCommand;
  Published<std::string> envFilePath;
  Published<std::string> theme;
  Published<std::string> fontSizeText;
  Published<std::string> browserDefaultURL;
  // One address per line.
  Published<std::string> browserAdditionalURLsText;
  Published<std::string> xcodeScheme;
  Published<std::string> xcodeConfiguration;
  Published<std::string> xcodeDestination;

  // The text fields above by their names, in order, for tools that read
  // or fill the form.
  using TextField = Published<std::string> ProjectSettingsEditorModel::*;
  static std::span<const std::pair<std::string_view, TextField>> textFields();

  // What the last inspection found; never saved.
  Published<std::vector<std::string>> availableSchemes;
  Published<std::vector<std::string>> availableConfigurations;
  Published<std::vector<std::string>> xcodeInspectOtherBundles;
  Published<bool> isInspectingXcode{false};
  Published<std::optional<std::string>> xcodeInspectError;

  // Inspects the folder as typed, replacing a running inspection; nothing
  // unless the project is of the Xcode kind and the folder is not empty.
  void startXcodeInspection();
  // Forgets the last outcome first.
  void restartXcodeInspection();
  const std::optional<TaskHandle<void>>& currentInspect() const { return current_inspect_; }

  // A picked icon file becomes the icon only when an image can be decoded
  // from it (off the main thread); otherwise it beeps and the icon stays.
  TaskHandle<void> applyPickedIcon(std::string path);
  void clearIcon() { iconPath.set(""); }

  // Writes the fields into the project, when the store still has it.
  void save(ProjectStore& store) const;

  // A positive number and nothing else, blanks around it aside; none
  // otherwise.
  static std::optional<double> parseFontSize(std::string_view text);
  // The non-blank lines, trimmed, in order; none without any.
  static std::optional<std::vector<std::string>> parseAdditionalURLs(std::string_view text);

 private:
  XcodeProjectInspector& inspector_;
  MainQueue& queue_;
  std::optional<TaskHandle<void>> current_inspect_;
  // Running tasks hold it weakly, so that a closed window drops their ends.
  std::shared_ptr<ProjectSettingsEditorModel*> alive_;
};

}  // namespace vorlix
