// The core's requests that leave the terminal for the desktop: a program's
// desktop notification, a finished command, and links and the
// configuration file to open.

#include <nimbrel/nimbrel.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include "bridge/ActionDispatchHandlers.h"
#include "bridge/ActionNames.h"
#include "bridge/App.h"
#include "bridge/CommandFinished.h"
#include "bridge/Config.h"
#include "bridge/OpenURL.h"
#include "bridge/SurfaceViewModel.h"

namespace vorlix::action_dispatch {

namespace {

// The shell did not report the exit code.
constexpr std::int16_t unknown_exit_code = -1;

// Whether the configuration asks to tell of this finished command.
bool tellsOfFinishedCommand(const Config& config, const SurfaceViewModel& pane, std::chrono::nanoseconds duration) {
  // The focus rule is settled first; the modes that get past it share the duration threshold
  // below.
  switch (config.notifyOnCommandFinish()) {
    case Config::NotifyOnCommandFinish::never:
      return false;
    case Config::NotifyOnCommandFinish::unfocused:
      if (pane.focused) return false;
      break;
    case Config::NotifyOnCommandFinish::always:
      break;
  }
  // Inclusive: with a threshold of 5 s, a command of exactly 5 s is told of and one a nanosecond
  // shorter is not.
  return duration >= config.notifyOnCommandFinishAfter();
}

}  // namespace

bool desktopNotification(const ActionRequest& request) {
  std::optional<std::string> title = utf8Text(request.payload.desktop_notification.title);
  std::optional<std::string> body = utf8Text(request.payload.desktop_notification.body);
  // Both texts are needed, so one bad text drops the whole notification, but the action still
  // counts as handled.
  if (!title || !body) return true;
  // The last argument travels in the notification's user info as requireFocus: true for a
  // program's notification, false for a finished command's.
  request.model->postUserNotification(std::move(*title), std::move(*body), true);
  return true;
}

bool commandFinished(const ActionRequest& request) {
  const nimbrel_action_command_finished_s& finished = request.payload.command_finished;
  const std::chrono::nanoseconds duration{static_cast<std::int64_t>(finished.duration)};
  UserInfo info;
  info.set(std::string(UserInfoKeys::exitCode), static_cast<int>(finished.exit_code));
  info.set(std::string(UserInfoKeys::durationNs), finished.duration);
  // Posted before the configuration is looked at, so observers hear of the command even when the
  // user is told nothing. The exit code goes out raw, -1 included.
  postFrom(*request.model, Notifications::commandFinished, info);
  const App* const app = appOf(request.app);
  // Holding the shared pointer keeps this configuration alive until the handler returns.
  const std::shared_ptr<const Config> config = app != nullptr ? app->config.get() : nullptr;
  if (config == nullptr || !tellsOfFinishedCommand(*config, *request.model, duration)) return true;
  // Bell and notification are separate bits, so either, both or neither can be asked for.
  const std::uint32_t actions = config->notifyOnCommandFinishAction().rawValue;
  if ((actions & Config::NotifyOnCommandFinishAction::bell) != 0) postFrom(*request.model, Notifications::bellDidRing);
  if ((actions & Config::NotifyOnCommandFinishAction::notify) == 0) return true;
  // With -1 turned into no value, the text reads "Command Finished" and names no code, instead of
  // reporting a failure with code -1.
  const std::optional<std::int32_t> exitCode =
      finished.exit_code == unknown_exit_code ? std::nullopt : std::optional<std::int32_t>(finished.exit_code);
  CommandFinishedText text = commandFinishedText(exitCode, duration);
  request.model->postUserNotification(std::move(text.title), std::move(text.body), false);
  return true;
}

bool openUrl(const ActionRequest& request) {
  const nimbrel_action_open_url_s& link = request.payload.open_url;
  // The link comes with its length, so its bytes need no terminating null.
  openURL(utf8Text(link.url, link.len).value_or(""), link.kind);
  return true;
}

bool openConfig(const ActionRequest& request) {
  openConfigFile(appOf(request.app));
  return true;
}

}  // namespace vorlix::action_dispatch
