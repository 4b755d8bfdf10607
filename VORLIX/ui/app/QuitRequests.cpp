#include "ui/app/QuitRequests.h"

#include <signal.h>

#include <QtGui/QSessionManager>
#include <QtWidgets/QApplication>

#include "base/Logger.h"
#include "platform/SignalWatch.h"
#include "shell/AppDelegate.h"

namespace vorlix::ui {
namespace {

constexpr Logger quit_log{"AppDelegate"};

constexpr int quit_signals[] = {SIGTERM, SIGINT, SIGHUP};

// Nobody is there to answer a dialog.
void terminateUnattended(const std::weak_ptr<AppDelegate>& delegate) {
  if (const std::shared_ptr<AppDelegate> alive = delegate.lock()) alive->terminate(false);
}

}  // namespace

QuitRequests::QuitRequests(QApplication& application, std::weak_ptr<AppDelegate> delegate) {
  // The delegate decides whether the last window ends the application.
  QApplication::setQuitOnLastWindowClosed(false);
  QObject::connect(&application, &QGuiApplication::lastWindowClosed, &application, [delegate] {
    const std::shared_ptr<AppDelegate> alive = delegate.lock();
    if (alive && alive->applicationShouldTerminateAfterLastWindowClosed()) alive->terminate();
  });
  QObject::connect(&application, &QGuiApplication::commitDataRequest, &application,
                   [delegate](QSessionManager&) { terminateUnattended(delegate); });
  for (const int signal : quit_signals) {
    auto watch = SignalWatch::watch(signal, [delegate] { terminateUnattended(delegate); });
    if (!watch) {
      quit_log.error("cannot quit on signal {}: {}", signal, watch.error());
      continue;
    }
    signals_.push_back(std::move(*watch));
  }
}

QuitRequests::~QuitRequests() = default;

}  // namespace vorlix::ui
