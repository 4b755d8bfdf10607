// The application-wide menu commands the delegate performs itself.

#include <filesystem>
#include <system_error>
#include <utility>
#include <vector>

#include "base/CrashReporter.h"
#include "base/Defaults.h"
#include "base/UserFolders.h"
#include "bridge/OpenURL.h"
#include "platform/FileManager.h"
#include "platform/WindowSystem.h"
#include "shell/AppDelegate.h"
#include "shell/menu/FocusedTextUndo.h"
#include "terminal/windows/TerminalController.h"

namespace vorlix {
namespace {

constexpr std::string_view built_in_docs_url = "https://vorlix.app/docs";

void openWithDefaultHandler(const std::string& url) {
  if (URLOpener* const opener = URLOpener::installed()) opener->openWithDefaultHandler(url);
}

}  // namespace

void AppDelegate::newWindow() { TerminalController::newWindow(nimbrel); }

void AppDelegate::newTab() {
  const TerminalController* const parent = TerminalController::preferredParent();
  if (parent != nullptr && TerminalController::newTab(nimbrel, parent->window())) return;
  newWindow();
}

void AppDelegate::undo() { stepHistory(false); }

void AppDelegate::redo() { stepHistory(true); }

// A text object keeps its steps to itself: with nothing of its own to undo
// it does nothing, rather than undoing the application's step.
void AppDelegate::stepHistory(bool redo) {
  if (TextUndoTarget* const text = focusedTextUndo()) {
    if (redo && text->canRedo()) text->redo();
    if (!redo && text->canUndo()) text->undo();
    return;
  }
  if (redo) {
    undoManager().redo();
  } else {
    undoManager().undo();
  }
}

// In one request to the file manager; without one, the first folder opens
// in the desktop's default handler.
void AppDelegate::revealLogsInFinder() {
  std::vector<std::filesystem::path> folders;
  if (std::optional<std::filesystem::path> logs = CrashReporter::logsDirectory(environment_)) {
    folders.push_back(std::move(*logs));
  }
  if (const std::optional<std::filesystem::path> home = homeFolder(environment_)) {
    std::filesystem::path crashes = CrashReporter::coreCrashDirectory(environment_, *home);
    std::error_code error;
    if (std::filesystem::exists(crashes, error)) folders.push_back(std::move(crashes));
  }
  if (folders.empty()) return;
  std::vector<std::string> uris;
  for (const std::filesystem::path& folder : folders) uris.push_back(fileURL(folder));
  if (!FileManager::shared().showItems(uris)) openWithDefaultHandler(uris.front());
}

void AppDelegate::showHelp() {
  const std::string address = defaults_.stringValue(helpDocsURLKey).value_or(std::string(built_in_docs_url));
  if (schemeOf(address).empty()) return;
  openWithDefaultHandler(address);
}

void AppDelegate::floatOnTop(MenuItem& sender) {
  sender.state = sender.state == MenuItemState::on ? MenuItemState::off : MenuItemState::on;
  if (PlatformWindow* const key = WindowSystem::shared().keyWindow()) {
    key->setLevel(sender.state == MenuItemState::on ? WindowLevel::floating : WindowLevel::normal);
  }
  menuDidChange();
}

void AppDelegate::useAsDefault() {
  if (menuFloatOnTop != nullptr && menuFloatOnTop->state == MenuItemState::on) {
    defaults_.set(std::string(terminalDefaultLevelKey), DefaultsValue(floatingWindowLevel));
  } else {
    defaults_.remove(terminalDefaultLevelKey);
  }
}

void AppDelegate::syncFloatOnTopMenuState(const PlatformWindow* window) {
  if (window == nullptr) window = WindowSystem::shared().keyWindow();
  if (menuFloatOnTop == nullptr) return;
  const bool terminal = window != nullptr && dynamic_cast<TerminalController*>(BaseTerminalController::controllerOf(*window));
  const MenuItemState state =
      terminal && window->level() == WindowLevel::floating ? MenuItemState::on : MenuItemState::off;
  // Every change of key window asks; the bars are shown anew only for a new mark.
  if (std::exchange(menuFloatOnTop->state, state) != state) menuDidChange();
}

}  // namespace vorlix
