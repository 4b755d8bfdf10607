#include <cstdlib>
#include <filesystem>
#include <memory>
#include <utility>

#include "base/AsciiText.h"
#include "base/Interaction.h"
#include "base/Logger.h"
#include "base/Utf8.h"
#include "bridge/OpenURL.h"
#include "shell/AppDelegate.h"
#include "shell/OpenedItems.h"
#include "terminal/windows/TerminalController.h"

namespace vorlix {

namespace {

constexpr Logger opening_log{"AppDelegate"};

// One item after the other, so that two scripts never ask at once; the
// delegate may go while one asks.
Task<void> openEach(std::weak_ptr<AppDelegate> weak, std::vector<std::string> items, std::string workingDirectory) {
  for (const std::string& item : items) {
    const std::optional<OpenedItem> opened = openedItem(item, workingDirectory);
    const std::shared_ptr<AppDelegate> delegate = weak.lock();
    if (delegate == nullptr) co_return;
    if (!opened) continue;
    if (const auto* url = std::get_if<OpenedURL>(&*opened)) {
      const std::vector<std::string> urls{url->url};
      delegate->handleOpenURLs(urls);
      continue;
    }
    co_await delegate->openFile(std::get<OpenedPath>(*opened).path);
  }
}

}  // namespace

Task<bool> AppDelegate::openFile(std::string path) {
  if (!isValidUtf8(path)) {
    opening_log.notice("cannot open a path that is not valid UTF-8");
    co_return false;
  }
  std::error_code error;
  const std::filesystem::file_status status = std::filesystem::status(path, error);
  if (error || !std::filesystem::exists(status)) {
    opening_log.notice("cannot open {}: it does not exist", path);
    co_return false;
  }
  const bool folder = std::filesystem::is_directory(status);
  const SurfaceConfiguration configuration = openedPathConfiguration(path, folder);
  const std::weak_ptr<AppDelegate> weak = weak_from_this();
  if (!folder) {
    const bool allowed = co_await confirmExecute(path);
    if (!allowed || weak.expired()) co_return false;
  }
  const bool ownWindow = currentConfig().macosDockDropBehavior() == Config::MacDockDropBehavior::newWindow;
  if (ownWindow || TerminalController::newTab(nimbrel, nullptr, configuration) == nullptr) {
    TerminalController::newWindow(nimbrel, configuration);
  }
  co_return true;
}

Task<bool> AppDelegate::confirmExecute(std::string path) {
  std::string message = "Allow VORLIX to execute \"" + path + "\"?";
  std::string informative;
  std::vector<std::string> buttons{"Allow", "Cancel"};
  const int chosen =
      co_await Interaction::shared().confirm(std::move(message), std::move(informative), std::move(buttons));
  co_return chosen == 0;
}

void AppDelegate::handleOpenURLs(const std::vector<std::string>& urls) {
  for (const std::string& url : urls) {
    if (asciiLowercased(schemeOf(url)) != "vorlix") {
      opening_log.notice("Ignoring URL with unexpected scheme: {}", url);
      continue;
    }
    const std::optional<std::string> host = urlHost(url);
    if (host == "vesk") {
      static_cast<void>(spawn(VeskCallbackHandler::shared().handleCallback(url), TaskContext(nimbrel->queue())));
    } else if (host == "workflow") {
      static_cast<void>(
          spawn(WorkflowURLHandler::shared().handleWorkflowURL(url), TaskContext(nimbrel->queue())));
    } else {
      opening_log.notice("Ignoring vorlix URL with unknown host: {}", url);
    }
  }
}

void AppDelegate::openItems(std::vector<std::string> items, std::string workingDirectory,
                            std::optional<LaunchAction> action) {
  if (action == LaunchAction::newWindow) newWindow();
  if (action == LaunchAction::newTab) newTab();
  if (items.empty()) return;
  static_cast<void>(
      spawn(openEach(weak_from_this(), std::move(items), std::move(workingDirectory)), TaskContext(nimbrel->queue())));
}

void AppDelegate::handleHandover(HandoverRequest request) {
  // Where the desktop's activation protocol looks for the token when the
  // window asks to be activated.
  if (request.xdgActivationToken) ::setenv("XDG_ACTIVATION_TOKEN", request.xdgActivationToken->c_str(), 1);
  activation_.reopen(request.open.empty() && !request.action);
  if (request.desktopStartupId) windows().endStartupNotification(*request.desktopStartupId);
  openItems(std::move(request.open), std::move(request.workingDirectory), request.action);
}

void AppDelegate::openLaunchItems() {
  openItems(launch_record_.open, launch_record_.workingDirectory, launch_record_.action);
}

}  // namespace vorlix
