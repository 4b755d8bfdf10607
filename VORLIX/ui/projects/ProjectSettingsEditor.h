#pragma once

// Opens the "Project Settings" window of a project: a sheet on the window
// it is asked from (none: a window of its own), at most one per window and
// project. Save writes the window's fields into the store and closes it;
// Cancel and the close button drop them. Main thread.

#include <cstdint>
#include <memory>
#include <optional>

#include <QtCore/QSize>

#include "base/MainQueue.h"
#include "base/UUID.h"
#include "projects/ProjectStore.h"
#include "projects/XcodeProjectInspector.h"
#include "ui/kit/ModalSheet.h"
#include "ui/terminal/sidebar/ProjectIconCache.h"

class QWidget;

namespace vorlix::ui {

namespace ProjectSettingsEditor {

inline constexpr QSize size{480, 620};

// One settings window per host window (by its identity alone, which keeps
// it no longer alive) and project.
struct PresentationKey {
  std::optional<std::uintptr_t> hostPointer;
  UUID projectId;

  friend auto operator<=>(const PresentationKey&, const PresentationKey&) = default;
};

// Brings forward the settings window of the project that is visible for the
// host's window, else opens a new one with the project's values as stored
// now; nothing for a project the store does not have.
std::weak_ptr<ModalSheet> present(const UUID& projectId, QWidget* host, ProjectStore& store = ProjectStore::shared(),
                                  ProjectIconCache& icons = ProjectIconCache::shared(),
                                  XcodeProjectInspector& inspector = XcodeProjectInspector::platform(),
                                  MainQueue& queue = MainQueue::shared());

// The open window of the key, if any.
std::weak_ptr<ModalSheet> presented(const PresentationKey& key);

}  // namespace ProjectSettingsEditor

}  // namespace vorlix::ui
