/*
 * Fills callbacks of ProjectPresenters with lambdas that open this module's sheets, so whoever
 * calls them needs none of the sheets' headers. Each lambda casts the PlatformWindow to the
 * QWidget the sheet attaches to; the cast gives null for a null window or one that is no widget.
 * What the sheets' present functions return is dropped.
 */
#include "ui/projects/ProjectSheetPresenters.h"

#include <utility>

#include "platform/WindowSystem.h"
#include "terminal/sidebar/ProjectPresenters.h"
#include "ui/projects/LinkGitHubView.h"
#include "ui/projects/NewProjectCreateView.h"
#include "ui/projects/ProjectOrderView.h"
#include "ui/projects/ProjectSettingsEditor.h"

namespace vorlix::ui {

namespace {

// The application's windows are widgets; a sheet needs one to attach to.
QWidget* widgetOf(PlatformWindow* window) { return dynamic_cast<QWidget*>(window); }

}  // namespace

void registerProjectSheets(ProjectPresenters& presenters) {
  presenters.newProject = [](PlatformWindow* window, std::function<void(NewProjectChoice)> done) {
    static_cast<void>(presentNewProjectSheet(widgetOf(window), std::move(done)));
  };
  presenters.linkGitHub = [](PlatformWindow* window, std::function<void(std::string, std::string)> done) {
    static_cast<void>(presentLinkGitHubSheet(widgetOf(window), [done = std::move(done)](std::string folder,
                                                                                       std::string name) {
      // The sheet reports folder, then name; the presenter's callback takes name, then folder.
      // Both are strings, so swapped arguments would still compile.
      done(std::move(name), std::move(folder));
    }));
  };
  presenters.projectOrder = [](PlatformWindow* window) {
    static_cast<void>(ProjectOrderView::present(widgetOf(window)));
  };
  presenters.projectSettings = [](const UUID& projectId, PlatformWindow* window) {
    static_cast<void>(ProjectSettingsEditor::present(projectId, widgetOf(window)));
  };
}

}  // namespace vorlix::ui
