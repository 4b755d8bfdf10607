/*
 * Ties window restoration to the running application. The restoration is given callbacks that pass
 * its coder on to a window's terminal controller or to the application delegate, and a sleep
 * callback saves at once. The restoration is installed globally by the constructor and taken out
 * by the destructor, so state is saved through it only while this object lives.
 */
#include "ui/app/SessionRestoration.h"

#include <QtGui/QGuiApplication>

#include "base/NotificationCenter.h"
#include "shell/AppDelegate.h"
#include "terminal/session/SessionStore.h"
#include "terminal/session/TerminalWindowRestoration.h"
#include "terminal/windows/TerminalController.h"

namespace vorlix::ui {

namespace {

// A window without a controller, or with one of another kind, adds nothing to the coder.
void encodeTerminalWindow(PlatformWindow& window, nlohmann::json& coder) {
  if (auto* const controller = dynamic_cast<TerminalController*>(BaseTerminalController::controllerOf(window))) {
    controller->windowWillEncodeRestorableState(coder);
  }
}

// The compositor places a Wayland window and tells nobody where.
bool compositorPlacesWindows() { return QGuiApplication::platformName() == QLatin1String("wayland"); }

}  // namespace

// The QGuiApplication must exist by now, since the platform name is read here. restoration_ is
// declared before sleep_save_, so it is there before the sleep callback can run and is destroyed
// after it.
SessionRestoration::SessionRestoration(std::weak_ptr<AppDelegate> delegate)
    : restoration_(
          {.encodeWindow = encodeTerminalWindow,
           .encodeApplication =
               [delegate](nlohmann::json& coder) {
                 // The delegate is held weakly: once it is gone the coder is left as it is.
                 if (const auto app = delegate.lock()) app->applicationWillEncodeRestorableState(coder);
               },
           .decodeApplication =
               [delegate](const nlohmann::json& coder) {
                 if (const auto app = delegate.lock()) app->applicationDidDecodeRestorableState(coder);
               }},
          compositorPlacesWindows()),
      sleep_save_(QDBusConnection::systemBus(), [this] { saveBeforeSleep(); }) {
  // Installed by address, so the object must stay where it is until the destructor has run.
  WindowRestoration::install(&restoration_);
  TerminalWindowRestoration::install(restoration_);
}

// Undoes the two installs in reverse order. Members are destroyed after this body, so nobody is
// left with a pointer to a dead restoration_.
SessionRestoration::~SessionRestoration() {
  TerminalWindowRestoration::uninstall();
  WindowRestoration::install(nullptr);
}

// The sleep waits for the inhibitor: the writes land before it.
void SessionRestoration::saveBeforeSleep() {
  // The post comes before the sync so that work its observers put on the queue is waited for too.
  NotificationCenter::shared().post(SessionStore::willSleepNotification);
  SessionStore::shared().persistQueue().sync();
  restoration_.flush();
}

}  // namespace vorlix::ui
