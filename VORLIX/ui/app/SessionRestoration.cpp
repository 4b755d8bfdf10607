#include "ui/app/SessionRestoration.h"

#include <QtGui/QGuiApplication>

#include "shell/AppDelegate.h"
#include "terminal/windows/TerminalController.h"

namespace vorlix::ui {

namespace {

void encodeTerminalWindow(PlatformWindow& window, nlohmann::json& coder) {
  if (auto* const controller = dynamic_cast<TerminalController*>(BaseTerminalController::controllerOf(window))) {
    controller->windowWillEncodeRestorableState(coder);
  }
}

// The compositor places a Wayland window and tells nobody where.
bool compositorPlacesWindows() { return QGuiApplication::platformName() == QLatin1String("wayland"); }

}  // namespace

SessionRestoration::SessionRestoration(std::weak_ptr<AppDelegate> delegate)
    : restoration_(
          {.encodeWindow = encodeTerminalWindow,
           .encodeApplication =
               [delegate](nlohmann::json& coder) {
                 if (const auto app = delegate.lock()) app->applicationWillEncodeRestorableState(coder);
               },
           .decodeApplication =
               [delegate](const nlohmann::json& coder) {
                 if (const auto app = delegate.lock()) app->applicationDidDecodeRestorableState(coder);
               }},
          compositorPlacesWindows()),
      sleep_save_(QDBusConnection::systemBus(), [this] { restoration_.flush(); }) {
  WindowRestoration::install(&restoration_);
}

SessionRestoration::~SessionRestoration() { WindowRestoration::install(nullptr); }

}  // namespace vorlix::ui
