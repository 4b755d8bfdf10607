#include "ui/app/QuitRequests.h"

#include <signal.h>

#include <algorithm>

#include <QtGui/QSessionManager>
#include <QtGui/QWindow>
#include <QtWidgets/QApplication>

#include "base/Logger.h"
#include "base/MainQueue.h"
#include "base/NotificationCenter.h"
#include "platform/WindowSystem.h"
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

void terminateAfterLastWindow(const std::weak_ptr<AppDelegate>& delegate) {
  const std::shared_ptr<AppDelegate> alive = delegate.lock();
  if (alive && alive->applicationShouldTerminateAfterLastWindowClosed()) alive->terminate();
}

bool anyWindowShown() {
  const QWindowList windows = QGuiApplication::topLevelWindows();
  return std::any_of(windows.begin(), windows.end(), [](const QWindow* window) { return window->isVisible(); });
}

}  // namespace

QuitRequests::QuitRequests(QApplication& application, std::weak_ptr<AppDelegate> delegate) {
  // The delegate decides whether the last window ends the application.
  QApplication::setQuitOnLastWindowClosed(false);
  QObject::connect(&application, &QGuiApplication::lastWindowClosed, &application,
                   [delegate] { terminateAfterLastWindow(delegate); });
  // A window closed before it was ever shown (its command ended at once) is
  // no last window to Qt: every window's close is followed by the same check
  // once the window has gone.
  window_closed_ = NotificationCenter::shared().addObserver(
      WindowSystem::windowWillClose, nullptr, [delegate](const Notification&) {
        MainQueue::shared().post([delegate] {
          if (!anyWindowShown()) terminateAfterLastWindow(delegate);
        });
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

QuitRequests::~QuitRequests() { NotificationCenter::shared().removeObserver(window_closed_); }

}  // namespace vorlix::ui
