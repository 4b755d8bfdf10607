#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "base/AsciiText.h"
#include "base/Interaction.h"
#include "base/process/ProcessRunner.h"
#include "shell/AppDelegate.h"

namespace vorlix {

namespace {

// What a file manager hands a terminal; it runs other executables itself.
constexpr const char* shell_script_type = "application/x-shellscript";

// `ran` is told when xdg-mime ended, whatever it answered.
Task<void> becomeDefaultTerminal(std::weak_ptr<AppDelegate> weak, std::function<void()> ran) {
  ProcessRunner::Spec spec;
  // Through env, so that the desktop's own xdg-mime on PATH is the one run.
  spec.launchPath = "/usr/bin/env";
  spec.arguments = {"xdg-mime", "default", std::string(desktopEntryName), shell_script_type};
  spec.timeout = 10;
  spec.outputCap = 64 * 1024;
  auto cancel = std::make_shared<ProcessRunner::CancelHandle>();
  const ProcessRunner::Result result =
      co_await ProcessRunner::runAsync(std::move(spec), ProcessRunner::OutputHandling::collect(), std::move(cancel));
  if (weak.expired()) co_return;
  ran();
  if (result.exitCode == 0 && !result.timedOut) co_return;
  std::string reason(trimmedWhiteSpace(result.stderrOutput));
  if (result.startFailed) reason = "xdg-mime could not be started";
  if (result.timedOut) reason = "xdg-mime did not finish within 10 seconds";
  std::string message = "Failed to Set Default Terminal";
  std::string informative = "VORLIX could not be set as the default terminal application.\n\nError: " + reason;
  co_await Interaction::shared().alert(std::move(message), std::move(informative));
}

}  // namespace

void AppDelegate::setAsDefaultTerminal() {
  // The item's answer follows what the desktop now holds.
  auto ran = [weak = weak_from_this()] {
    if (const std::shared_ptr<AppDelegate> delegate = weak.lock()) delegate->default_terminal_.refresh();
  };
  static_cast<void>(spawn(becomeDefaultTerminal(weak_from_this(), std::move(ran)), TaskContext(nimbrel->queue())));
}

}  // namespace vorlix
