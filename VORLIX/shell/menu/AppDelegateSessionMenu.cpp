// The File menu's saved sessions: saving the open layout under a name,
// restoring the previous run's automatic session and reopening a named one
// from the Reopen Session submenu.

#include <algorithm>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "base/Interaction.h"
#include "base/SharedDateFormats.h"
#include "base/TrimmedText.h"
#include "platform/WindowSystem.h"
#include "shell/AppDelegate.h"
#include "terminal/session/SessionStore.h"
#include "terminal/windows/TerminalController.h"

namespace vorlix {
namespace {

// installSessionMenuItems() finds its place and detects an earlier run by these two names;
// validateMenuItem() spells the same strings in its table.
constexpr std::string_view save_action = "saveSession:";
constexpr std::string_view restore_action = "restorePreviousSession:";

// Matches the title exactly. Null without such an item, or when it has no submenu.
Menu* fileMenu(Menu& root) {
  const auto holder = std::ranges::find(root.items, std::string_view("File"),
                                        [](const std::shared_ptr<MenuItem>& item) { return std::string_view(item->title); });
  return holder == root.items.end() ? nullptr : (*holder)->submenu.get();
}

// Gives the id instead of the pointer, so a caller may hold it while a dialog is open without
// relying on the window object.
std::optional<WindowId> keyWindowId() {
  const PlatformWindow* const key = WindowSystem::shared().keyWindow();
  return key != nullptr ? std::optional(key->id()) : std::nullopt;
}

// Why the session was not saved, or none once it is.
std::optional<std::string> saveNamed(SessionStore& sessions, std::string_view text) {
  // The name is saved trimmed: "  work\n" becomes "work", and "   " counts as empty.
  const std::optional<std::string> name = trimmedNonEmpty(text);
  if (!name) return "Session name can't be empty.";
  if (!sessions.saveNamedSession(*name)) return "No open windows to capture.";
  return std::nullopt;
}

// As a sheet of the key window, or a window of its own without one. The
// delegate is not kept while the user answers.
Task<void> askAndSaveSession(std::weak_ptr<AppDelegate> weak, std::string proposed) {
  std::string message = "Save Session";
  std::string informative = "Capture every open window, tab, and split so you can reopen this exact layout later.";
  std::string placeholder = "Session name";
  std::vector<std::string> buttons{"Save", "Cancel"};
  PromptLook look;
  look.style = SheetStyle::informational;
  look.fieldWidth = 260;
  look.fieldHeight = 24;
  // Read before the wait, so the prompt belongs to the window that was key when the command ran.
  const std::optional<WindowId> sheetOn = keyWindowId();
  const PromptAnswer answer =
      co_await Interaction::shared().prompt(std::move(message), std::move(informative), std::move(proposed),
                                            std::move(placeholder), std::move(buttons), sheetOn, std::move(look));
  // The number is the position in `buttons`: 0 is Save, and other answers end here without saving.
  if (answer.button != 0) co_return;
  std::optional<std::string> failure;
  // Locked after the answer and just for the save. If the delegate has gone meanwhile, `failure`
  // stays empty, so nothing is saved and no message appears.
  if (const std::shared_ptr<AppDelegate> delegate = weak.lock()) {
    failure = saveNamed(delegate->sessions(), answer.text);
  }
  if (!failure) co_return;
  std::string title = "Couldn't save session";
  // The key window is looked up again, since it may have changed or closed while the user was
  // typing.
  co_await Interaction::shared().warning(std::move(title), std::move(*failure), keyWindowId());
}

}  // namespace

// Places Save before and Reopen after the restore item. Without that item there is no anchor and
// nothing is added; a save item already present means an earlier run, so a second call changes
// nothing.
void AppDelegate::installSessionMenuItems() {
  Menu* const file = fileMenu(mainMenu().root());
  if (file == nullptr) return;
  // Searches afresh at each call, because an insertion may invalidate earlier iterators.
  const auto sends = [file](std::string_view action) {
    return std::ranges::find_if(file->items, [action](const auto& item) { return item->action == action; });
  };
  if (sends(restore_action) == file->items.end() || sends(save_action) != file->items.end()) return;
  // linuxShortcut() turns shift+command+S into control+option+shift+S here.
  std::shared_ptr<MenuItem> save = MenuItem::make({.title = "Save Session…",
                                                   .action = std::string(save_action),
                                                   .keyEquivalent = linuxShortcut(KeyboardShortcut{
                                                       KeyEquivalent("s"), {.shift = true, .command = true}}),
                                                   .symbolName = "square.and.arrow.down.on.square",
                                                   .target = MenuItemTarget::delegate});
  auto submenu = std::make_shared<Menu>(Menu{.title = "Reopen Session"});
  // The submenu starts empty and is filled whenever it is about to show. The callback holds a
  // plain `this`, so it must not run once the delegate is gone.
  submenu->menuNeedsUpdate = [this](Menu& menu) { sessionReopenMenuDelegate.menuNeedsUpdate(menu); };
  std::shared_ptr<MenuItem> reopen =
      MenuItem::make({.title = "Reopen Session", .submenu = std::move(submenu), .symbolName = "clock.arrow.circlepath"});
  // Inserting moves the restore item on, hence the second search: with restore at 8, save takes 8,
  // restore becomes 9 and reopen goes in at 10.
  file->items.insert(sends(restore_action), std::move(save));
  file->items.insert(std::next(sends(restore_action)), std::move(reopen));
}

void AppDelegate::saveSession() {
  // The date is taken when the command is chosen, not when the user presses Save.
  const std::string proposed = "Session " + formatDate(SharedDateFormat::mediumDateShortTime, Date::now());
  // The task gets a weak pointer, so an open dialog does not keep the delegate alive. Nobody waits
  // for the result; failures are shown by the task itself.
  static_cast<void>(spawn(askAndSaveSession(weak_from_this(), proposed), TaskContext(nimbrel->queue())));
}

void AppDelegate::restorePreviousSession() { sessions_.restoreAutoSnapshot(); }

void AppDelegate::reopenNamedSession(const MenuItem& sender) {
  // The menu item carries the session's id, not the session; an item carrying another kind of
  // value is ignored.
  const UUID* const id = std::get_if<UUID>(&sender.representedObject);
  if (id == nullptr) return;
  const std::vector<TerminalSession>& named = sessions_.named.get();
  const auto session = std::ranges::find(named, *id, &TerminalSession::id);
  // Gone since the submenu was made.
  if (session == named.end()) return;
  // Restoring adds windows, which may change the list.
  const TerminalSession chosen = *session;
  // `named` and `session` refer into the store's list, so the copy is what gets restored.
  sessions_.restore(chosen);
}

// One visible window is enough. Controllers may have no window, so that is checked before asking
// for its visibility.
bool AppDelegate::canSaveSession() {
  return std::ranges::any_of(TerminalController::all(), [](TerminalController* controller) {
    return controller->window() != nullptr && controller->window()->isVisible();
  });
}

// A snapshot without windows counts as none, since restoring it would open nothing.
bool AppDelegate::canRestorePreviousSession() const {
  const std::optional<TerminalSession>& snapshot = sessions_.autoSnapshot.get();
  return snapshot && !snapshot->windows.empty();
}

}  // namespace vorlix
