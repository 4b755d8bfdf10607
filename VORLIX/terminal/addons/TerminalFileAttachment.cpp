/*
 * Lets the user choose files and types their paths into a pane. attachFilesFromPaneWindow finds
 * the starting folder and hands over to attachFilesToTerminalPane, which turns a read-only pane
 * away or spawns chooseAndType. Once the chooser has answered, attachmentText builds the text and
 * the pane's surface model receives it. The pane is held only weakly during that wait, so it may
 * go away while the chooser is open.
 */
#include "terminal/addons/TerminalFileAttachment.h"

#include <memory>
#include <utility>

#include "base/Interaction.h"
#include "base/Logger.h"
#include "base/Task.h"
#include "base/Utf8.h"
#include "bridge/DropText.h"
#include "bridge/Surface.h"
#include "bridge/SurfaceCommands.h"
#include "bridge/SurfaceViewModel.h"
#include "platform/SystemSound.h"
#include "terminal/windows/BaseTerminalController.h"

namespace vorlix {
namespace {

const Logger attach_log{"TerminalFileAttachment"};

// Both arguments are taken by value: the coroutine is suspended while the chooser is up, and a
// reference to the caller's data could dangle by then.
Task<void> chooseAndType(std::weak_ptr<SurfaceViewModel> weak, std::optional<std::string> folder) {
  ChooserOptions options;
  // The desktop's chooser shows no message of its own: it is its title too.
  options.title = "Choose files to reference in this terminal pane.";
  options.message = options.title;
  options.prompt = "Attach";
  options.directory = folder.value_or(std::string());
  const std::vector<std::string> paths = co_await Interaction::shared().chooseFiles(std::move(options));
  // Locked only after the wait, so an open chooser does not keep the pane alive; from here on the
  // pane stays until the text is sent.
  const std::shared_ptr<SurfaceViewModel> pane = weak.lock();
  if (paths.empty() || pane == nullptr) co_return;
  const AttachmentText typed = attachmentText(paths, isAgentPane(*pane));
  if (typed.dropped > 0) attach_log.error("dropped {} path(s) containing control characters", typed.dropped);
  // Some path was chosen, so no text means that all of them were dropped. When only some were, the
  // rest is still typed.
  if (!typed.text) {
    attach_log.error("refusing to insert path(s) containing control characters");
    SystemSound::playBeep();
    co_return;
  }
  if (pane->surfaceModel != nullptr) pane->surfaceModel->sendText(*typed.text);
}

}  // namespace

// For a shell pane, {"/tmp/a\nb", "/tmp/ok"} gives the text "/tmp/ok " and dropped = 1.
AttachmentText attachmentText(const std::vector<std::string>& paths, bool agentPane) {
  AttachmentText result;
  std::string text;
  for (const std::string& path : paths) {
    if (containsControlCharacter(path)) {
      ++result.dropped;
      continue;
    }
    text += agentPane ? agentFileReference(path) : shellEscaped(path);
    text += ' ';
  }
  if (!text.empty()) result.text = std::move(text);
  return result;
}

void attachFilesToTerminalPane(SurfaceViewModel& pane, std::optional<std::string> folder) {
  if (pane.readonly.get()) {
    attach_log.info("target pane is read-only; attach not started");
    SystemSound::playBeep();
    return;
  }
  static_cast<void>(spawn(chooseAndType(pane.weak_from_this(), std::move(folder))));
}

void attachFilesFromPaneWindow(SurfaceViewModel& pane) {
  const std::shared_ptr<BaseTerminalController> controller = BaseTerminalController::controllerForView(pane);
  // Without a controller or window there is no starting folder, and the chooser gets an empty
  // directory.
  const PlatformWindow* const window = controller != nullptr ? controller->window() : nullptr;
  attachFilesToTerminalPane(pane, window != nullptr ? BaseTerminalController::focusedSurfaceWithProject(*window)
                                                    : std::nullopt);
}

}  // namespace vorlix
