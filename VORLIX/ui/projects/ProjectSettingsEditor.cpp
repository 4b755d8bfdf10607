/*
 * Opens the settings sheet of a project and keeps a registry of such sheets by host window and
 * project, so that asking again brings a visible one forward. present() builds a model from the
 * stored project, binds the actions to it and hands both to the view. The actions edit the model,
 * and the store is written when the user saves. When a sheet closes, forget() takes its entry out
 * of the registry, unless a newer sheet has taken that place.
 */
#include "ui/projects/ProjectSettingsEditor.h"

#include <map>
#include <utility>

#include <QtWidgets/QDialog>

#include "ui/projects/FilePick.h"
#include "ui/projects/FolderPick.h"
#include "ui/projects/ProjectSettingsEditorView.h"
#include "ui/projects/SheetText.h"

namespace vorlix::ui::ProjectSettingsEditor {
namespace {

// The entries are weak, so the registry keeps no sheet alive and an entry may have expired by the
// time it is read.
std::map<PresentationKey, std::weak_ptr<ModalSheet>>& registry() {
  static std::map<PresentationKey, std::weak_ptr<ModalSheet>> open;
  return open;
}

// The first filter joins the extensions that the others offer one format at a time, so a new
// format has to be added in both places.
const QStringList& iconFilters() {
  static const QStringList filters{
      QStringLiteral("Images (*.png *.jpg *.jpeg *.tif *.tiff *.heic *.heif *.gif *.bmp *.icns)"),
      QStringLiteral("PNG (*.png)"),
      QStringLiteral("JPEG (*.jpg *.jpeg)"),
      QStringLiteral("TIFF (*.tif *.tiff)"),
      QStringLiteral("HEIC (*.heic *.heif)"),
      QStringLiteral("GIF (*.gif)"),
      QStringLiteral("BMP (*.bmp)"),
      QStringLiteral("ICNS (*.icns)")};
  return filters;
}

// The actions of one window; the sheet arrives once the window is up.
ProjectSettingsEditorView::Actions actionsFor(ProjectSettingsEditorModel& model, ProjectStore& store,
                                              std::function<void()> dismiss,
                                              const std::shared_ptr<std::weak_ptr<ModalSheet>>& sheet) {
  // A panel only on a settings window still shown.
  const auto shownWindow = [sheet]() -> QWidget* {
    // Read at the moment of the click: present() fills the shared slot only after the window is
    // made, and until then lock() gives null and no panel opens.
    const std::shared_ptr<ModalSheet> open = sheet->lock();
    QDialog* const window = open != nullptr ? open->window() : nullptr;
    return window != nullptr && window->isVisible() ? window : nullptr;
  };
  // Points to the model itself, not to the unique_ptr holding it, so it stays valid when present()
  // moves that pointer into the view.
  ProjectSettingsEditorModel* const fields = &model;
  return {
      .onSave =
          [fields, &store, dismiss] {
            // Saves before dismissing, since closing the sheet can end the view that owns the
            // model.
            fields->save(store);
            dismiss();
          },
      .onCancel = dismiss,
      .onPickFolder =
          [fields, shownWindow] {
            // A picked folder goes into the model's field alone; the store sees it on save, so
            // cancelling drops it.
            if (QWidget* const window = shownWindow()) {
              pickFolder(window, sheetText("projects.settings.useFolder", "Use Folder"),
                         sheetText("projects.settings.chooseFolder", "Choose Folder"),
                         [fields](const QString& folder) { fields->folderPath.set(folder.toStdString()); });
            }
          },
      .onPickEnvFile =
          [fields, shownWindow] {
            if (QWidget* const window = shownWindow()) {
              pickFile(window, sheetText("projects.settings.chooseEnvFile", "Choose Env File"), {},
                       [fields](const QString& file) { fields->envFilePath.set(file.toStdString()); });
            }
          },
      .onPickIcon =
          [fields, shownWindow] {
            if (QWidget* const window = shownWindow()) {
              pickFile(window, sheetText("projects.settings.chooseIcon", "Choose Project Icon"), iconFilters(),
                       [fields](const QString& file) {
                         static_cast<void>(fields->applyPickedIcon(file.toStdString()));
                       });
            }
          },
      .onClearIcon = [fields] { fields->clearIcon(); },
  };
}

// Only the key's own window: one replaced while hidden closes later.
void forget(const PresentationKey& key, const std::weak_ptr<ModalSheet>& sheet) {
  const auto found = registry().find(key);
  if (found == registry().end()) return;
  // Neither pointer ordering before the other means that both share one owner. This still works
  // once both have expired, where comparing lock() results would find two nulls and take unrelated
  // sheets for the same one.
  const bool same = !found->second.owner_before(sheet) && !sheet.owner_before(found->second);
  if (same) registry().erase(found);
}

}  // namespace

// The sheet returned may have expired or be hidden, so the caller has to lock it and look at its
// window; present() does that check for itself.
std::weak_ptr<ModalSheet> presented(const PresentationKey& key) {
  const auto found = registry().find(key);
  return found != registry().end() ? found->second : std::weak_ptr<ModalSheet>();
}

std::weak_ptr<ModalSheet> present(const UUID& projectId, QWidget* host, ProjectStore& store, ProjectIconCache& icons,
                                  XcodeProjectInspector& inspector, MainQueue& queue) {
  const std::optional<TerminalProject> project = store.project(projectId);
  // An unknown project opens nothing and gives an empty pointer.
  if (!project) return {};
  QWidget* const anchor = host != nullptr ? host->window() : nullptr;
  // The host's address serves as a number to compare and is not dereferenced. Sheets without a
  // host share one empty value, so there is a single entry for each project among them.
  const PresentationKey key{.hostPointer = anchor != nullptr ? std::optional(std::uintptr_t(anchor)) : std::nullopt,
                            .projectId = projectId};
  if (const auto found = registry().find(key); found != registry().end()) {
    const std::shared_ptr<ModalSheet> open = found->second.lock();
    if (open != nullptr && open->window() != nullptr && open->window()->isVisible()) {
      QWidget* const front = anchor != nullptr ? anchor : open->window();
      front->raise();
      front->activateWindow();
      return open;
    }
    // The entry has expired or its window is hidden, so a new sheet takes its place.
    registry().erase(found);
  }
  // A slot shared by the actions and the closing callback, both of which are made before the sheet
  // they need to refer to exists.
  auto sheet = std::make_shared<std::weak_ptr<ModalSheet>>();
  // The factory takes this function's locals by reference, so it has to run before present()
  // returns. The slot is copied because the actions keep using it afterwards.
  std::weak_ptr<ModalSheet> shown = ModalSheet::present(
      [&, sheet](std::function<void()> dismiss) -> std::unique_ptr<QWidget> {
        auto model = std::make_unique<ProjectSettingsEditorModel>(*project, inspector, queue);
        // The actions are made while `model` still holds the object; the next line moves it away
        // and leaves `model` null.
        ProjectSettingsEditorView::Actions actions = actionsFor(*model, store, std::move(dismiss), sheet);
        return std::make_unique<ProjectSettingsEditorView>(std::move(model), store, icons, std::move(actions));
      },
      anchor, sheetText("projects.settings.title", "Project Settings"), size, [key, sheet] { forget(key, *sheet); });
  *sheet = shown;
  // The slot and the registry now share one owner, which is what forget() compares when this sheet
  // closes.
  registry()[key] = shown;
  return shown;
}

}  // namespace vorlix::ui::ProjectSettingsEditor
