/*
 * Turns a project's settings into editable text and back. The constructor copies the project into
 * published fields, with absent values as empty text, and save trims and parses that text and
 * writes it through ProjectStore::updateProject. Xcode inspection and icon probing run as tasks on
 * the model's queue; they reach the model through a weak pointer to alive_, so a task that ends
 * after the model is gone changes nothing. A newer inspection cancels the one before it, and a
 * cancelled inspection does not touch the fields.
 */
#include "projects/ProjectSettingsEditorModel.h"

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <utility>

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <locale.h>

#include "base/AwaitBlocking.h"
#include "base/TrimmedText.h"
#include "platform/ImageFileProbe.h"
#include "platform/SystemSound.h"
#include "projects/ProjectStore.h"

namespace vorlix {

namespace {

// Undone by trimmedNonEmpty in save, which turns empty text back into an absent value.
std::string orEmpty(const std::optional<std::string>& value) { return value.value_or(""); }

// Whole sizes show without a fraction: 13.0 gives "13" and 12.5 gives "12.5".
std::string formattedFontSize(const std::optional<double>& size) {
  // As C's "%g" writes it, whatever the process locale.
  return size ? fmt::format("{:g}", *size) : "";
}

// parseAdditionalURLs splits at the same line feed, so an unedited list of trimmed, non-blank
// addresses comes back equal.
std::string joinedLines(const std::optional<std::vector<std::string>>& lines) {
  if (!lines) return "";
  return fmt::format("{}", fmt::join(*lines, "\n"));
}

// The length of the line break `text` starts with; 0 when it starts with
// none. CR LF is one break.
std::size_t lineBreakLength(std::string_view text) {
  // CR LF must stand before the lone CR, or it would count as two breaks. The last three entries
  // take several bytes each in UTF-8, so the length returned is in bytes, not characters.
  static constexpr std::string_view breaks[] = {"\r\n", "\n", "\v", "\f", "\r", "\u0085", "\u2028", "\u2029"};
  for (const std::string_view line_break : breaks) {
    if (text.starts_with(line_break)) return line_break.size();
  }
  return 0;
}

// Always returns at least one line, and a trailing break yields an empty last one: "a\r\nb\n"
// gives "a", "b" and "". The views point into `text`, which must outlive them.
std::vector<std::string_view> splitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  for (std::size_t at = 0; at < text.size();) {
    if (const std::size_t length = lineBreakLength(text.substr(at)); length > 0) {
      lines.push_back(text.substr(start, at - start));
      at += length;
      start = at;
    } else {
      ++at;
    }
  }
  lines.push_back(text.substr(start));
  return lines;
}

// The project's own folder follows the primary workspace only while that
// workspace is the active one.
void applyFolder(TerminalProject& project, const std::optional<std::string>& folder) {
  // Without workspaces the typed folder is the project's folder, and a blank one clears it.
  if (!project.workspaces || project.workspaces->empty()) {
    project.folderPath = folder;
    return;
  }
  std::vector<ProjectWorkspace>& workspaces = *project.workspaces;
  const auto primary = std::ranges::find_if(workspaces, &ProjectWorkspace::isPrimary);
  // A blank folder does not clear the primary workspace's own path, though it may still clear the
  // project's folder below.
  if (primary != workspaces.end() && folder) primary->folderPath = *folder;
  // No active id counts as the primary being active. An id that matches another workspace, or none
  // at all, leaves the project's folder alone.
  const bool primaryActive = !project.activeWorkspaceId ||
                             (primary != workspaces.end() && *project.activeWorkspaceId == primary->id);
  if (primaryActive) project.folderPath = folder;
}

void showInspection(ProjectSettingsEditorModel& model, const XcodeInspectOutcome& outcome) {
  if (outcome) {
    model.availableSchemes.set(outcome->schemes);
    model.availableConfigurations.set(outcome->configurations);
    model.xcodeInspectOtherBundles.set(outcome->otherBundles);
    model.isInspectingXcode.set(false);
    model.xcodeInspectError.set(std::nullopt);
    return;
  }
  // A failure empties the lists of an earlier success, so the choices offered never belong to
  // another folder. The chosen scheme and configuration are separate fields and stay.
  model.availableSchemes.set({});
  model.availableConfigurations.set({});
  model.xcodeInspectOtherBundles.set({});
  model.xcodeInspectError.set(outcome.error().description());
  model.isInspectingXcode.set(false);
}

// The inspector is held by reference across the await, so it must outlive the task.
Task<void> inspectFolder(std::weak_ptr<ProjectSettingsEditorModel*> model, XcodeProjectInspector& inspector,
                         std::string folder) {
  const XcodeInspectOutcome outcome = co_await inspector.inspect(std::move(folder));
  // Checked after the await because a replacement may have started meanwhile; the fields, the
  // running flag included, then belong to the newer inspection.
  if (TaskContext::current().isCancelled()) co_return;
  const std::shared_ptr<ProjectSettingsEditorModel*> alive = model.lock();
  if (alive) showInspection(**alive, outcome);
}

Task<void> probeIcon(std::weak_ptr<ProjectSettingsEditorModel*> model, std::string path) {
  const ImageFileProbe* const probe = ImageFileProbe::installed();
  // Capturing the path by reference works because it lives in this coroutine's frame, which stays
  // suspended until the blocking call returns. With no probe installed, no file counts as an
  // image.
  const bool image = co_await awaitBlocking(Qos::userInitiated, [probe, &path] {
    return probe != nullptr && probe->canDecode(path);
  });
  // Locked before the beep, so a pick whose window has closed makes no sound either.
  const std::shared_ptr<ProjectSettingsEditorModel*> alive = model.lock();
  if (!alive) co_return;
  if (!image) {
    SystemSound::playBeep();
    co_return;
  }
  (*alive)->iconPath.set(std::move(path));
}

}  // namespace

// The inspector and the queue are kept by reference and must outlive the model. alive_ holds this
// object's address, which stays right because the model cannot be copied.
ProjectSettingsEditorModel::ProjectSettingsEditorModel(const TerminalProject& project, XcodeProjectInspector& inspector,
                                                       MainQueue& queue)
    : projectId(project.id),
      isXcodeKind(project.detectedKind == ProjectKind::xcode),
      name(project.name),
      folderPath(orEmpty(project.folderPath)),
      iconPath(orEmpty(project.iconPath)),
      colorHex(orEmpty(project.colorHex)),
      defaultShell(orEmpty(project.defaultShell)),
      startupCommand(orEmpty(project.startupCommand)),
      envFilePath(orEmpty(project.envFilePath)),
      theme(orEmpty(project.theme)),
      fontSizeText(formattedFontSize(project.fontSize)),
      browserDefaultURL(orEmpty(project.browserDefaultURL)),
      browserAdditionalURLsText(joinedLines(project.browserAdditionalURLs)),
      xcodeScheme(orEmpty(project.xcodeScheme)),
      xcodeConfiguration(orEmpty(project.xcodeConfiguration)),
      xcodeDestination(orEmpty(project.xcodeDestination)),
      inspector_(inspector),
      queue_(queue),
      alive_(std::make_shared<ProjectSettingsEditorModel*>(this)) {}

std::span<const std::pair<std::string_view, ProjectSettingsEditorModel::TextField>>
ProjectSettingsEditorModel::textFields() {
  using Model = ProjectSettingsEditorModel;
  // Static, so the returned span stays valid without any model. Each entry points to a member and
  // is applied to a model to reach its text; a new text field needs a row here, and a line in save
  // to be stored.
  static constexpr std::pair<std::string_view, TextField> fields[] = {
      {"name", &Model::name},
      {"folderPath", &Model::folderPath},
      {"iconPath", &Model::iconPath},
      {"colorHex", &Model::colorHex},
      {"defaultShell", &Model::defaultShell},
      {"startupCommand", &Model::startupCommand},
      {"envFilePath", &Model::envFilePath},
      {"theme", &Model::theme},
      {"fontSizeText", &Model::fontSizeText},
      {"browserDefaultURL", &Model::browserDefaultURL},
      {"browserAdditionalURLsText", &Model::browserAdditionalURLsText},
      {"xcodeScheme", &Model::xcodeScheme},
      {"xcodeConfiguration", &Model::xcodeConfiguration},
      {"xcodeDestination", &Model::xcodeDestination},
  };
  return fields;
}

void ProjectSettingsEditorModel::startXcodeInspection() {
  if (!isXcodeKind || folderPath.get().empty()) return;
  if (current_inspect_) current_inspect_->cancel();
  // Set before the task is spawned, so that the task's outcome has the last word on the flag.
  isInspectingXcode.set(true);
  current_inspect_ = spawn(inspectFolder(alive_, inspector_, folderPath.get()), TaskContext(queue_));
}

void ProjectSettingsEditorModel::restartXcodeInspection() {
  // Cancelled here as well, since startXcodeInspection returns before its own cancel when the
  // folder is now empty.
  if (current_inspect_) current_inspect_->cancel();
  // Dropped so that currentInspect is empty, rather than a cancelled task, when no new inspection
  // starts.
  current_inspect_.reset();
  availableSchemes.set({});
  availableConfigurations.set({});
  xcodeInspectOtherBundles.set({});
  xcodeInspectError.set(std::nullopt);
  isInspectingXcode.set(false);
  startXcodeInspection();
}

TaskHandle<void> ProjectSettingsEditorModel::applyPickedIcon(std::string path) {
  return spawn(probeIcon(alive_, std::move(path)), TaskContext(queue_));
}

void ProjectSettingsEditorModel::save(ProjectStore& store) const {
  const std::optional<std::string> typed_name = trimmedNonEmpty(name.get());
  const std::optional<std::string> folder = trimmedNonEmpty(folderPath.get());
  // Text that is no valid size gives none, so saving "12pt" clears the stored size instead of
  // keeping the old one.
  const std::optional<double> font_size = parseFontSize(fontSizeText.get());
  const std::optional<std::vector<std::string>> additional_urls = parseAdditionalURLs(browserAdditionalURLsText.get());
  // The window has no fields for the emoji and the environment overlay,
  // which therefore keep their stored values.
  store.updateProject(projectId, [&](TerminalProject& project) {
    // The name is the one field here that blank text cannot clear.
    if (typed_name) project.name = *typed_name;
    applyFolder(project, folder);
    project.colorHex = trimmedNonEmpty(colorHex.get());
    project.defaultShell = trimmedNonEmpty(defaultShell.get());
    project.startupCommand = trimmedNonEmpty(startupCommand.get());
    project.envFilePath = trimmedNonEmpty(envFilePath.get());
    project.theme = trimmedNonEmpty(theme.get());
    project.browserDefaultURL = trimmedNonEmpty(browserDefaultURL.get());
    project.fontSize = font_size;
    project.browserAdditionalURLs = additional_urls;
  });
  store.updateProject(projectId,
                      [&](TerminalProject& project) { project.iconPath = trimmedNonEmpty(iconPath.get()); });
  store.updateProject(projectId, [&](TerminalProject& project) {
    project.xcodeScheme = trimmedNonEmpty(xcodeScheme.get());
    project.xcodeConfiguration = trimmedNonEmpty(xcodeConfiguration.get());
    project.xcodeDestination = trimmedNonEmpty(xcodeDestination.get());
  });
}

std::optional<double> ProjectSettingsEditorModel::parseFontSize(std::string_view text) {
  const std::string number(trimmingBlanks(text));
  // strtod would skip a leading line break.
  if (number.empty() || lineBreakLength(number) > 0) return std::nullopt;
  // Created once and reused. The C locale fixes the decimal point, so "12.5" parses the same under
  // any process locale.
  static const locale_t c_locale = newlocale(LC_ALL_MASK, "C", locale_t{});
  char* end = nullptr;
  const double value = strtod_l(number.c_str(), &end, c_locale);
  // The whole text must be consumed: "12pt" stops at the "p" and "12,5" at the comma, so both are
  // refused, while "1e1" is read to its end as 10.
  if (end != number.c_str() + number.size()) return std::nullopt;
  // An infinite size cannot be stored: JSON has no such number.
  if (!std::isfinite(value) || value <= 0) return std::nullopt;
  return value;
}

std::optional<std::vector<std::string>> ProjectSettingsEditorModel::parseAdditionalURLs(std::string_view text) {
  std::vector<std::string> urls;
  for (const std::string_view line : splitLines(text)) {
    // Blanks inside a line stay, and the text is not checked to be an address.
    if (std::optional<std::string> url = trimmedNonEmpty(line)) urls.push_back(std::move(*url));
  }
  // None rather than an empty list, so that clearing the text stores the same value as a project
  // that never had addresses.
  if (urls.empty()) return std::nullopt;
  return urls;
}

}  // namespace vorlix
